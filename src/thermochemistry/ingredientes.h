// The ingredients a recipe may name, with the published values behind each
// one, and a recipe read from its text ("KNO3 65, sorbitol 35": mass parts,
// normalised) into the elements and enthalpy of one kilogram of mixture.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "thermochemistry/equilibrio.h"
#include "thermochemistry/termo.h"

struct Ingrediente {
  const char* nome;       ///< the name a recipe uses (case ignored)
  const char* outro_nome; ///< a second accepted name, "" if none
  bool oxidante;          ///< a nitrate or a perchlorate: what a recipe cannot lack
  std::array<double, kNumElementos> atomos;  ///< per formula unit
  double h_formacao;      ///< J/mol at 298.15 K
  double densidade;       ///< kg/m3
  const char* fonte;      ///< where the enthalpy and the density come from
};

/// The table, in the order `motor_sim --ajuda` lists it.
const std::vector<Ingrediente>& tabela_ingredientes();

/// g/mol of one formula unit.
double massa_molar(const Ingrediente& ingrediente);

struct ParcelaReceita {
  const Ingrediente* ingrediente;
  double fracao;  ///< mass fraction, the parts normalised to a sum of 1
};

struct Receita {
  std::vector<ParcelaReceita> parcelas;
  ElementosMistura elementos;  ///< per kilogram of the mixture
  double densidade = 0;        ///< kg/m3 of the mixture without voids
};

/// Reads "NAME PARTS, NAME PARTS, ...". An unknown name, a part that is not
/// a number or is negative, a name given twice, or parts that do not sum to
/// a positive number throw ErroES naming `arquivo`, `linha` and the text.
Receita ler_receita(std::string_view texto, const std::string& arquivo, int linha);

/// The recipe as the program writes it back: "KNO3 65%, sorbitol 35%" with
/// the normalised fractions.
std::string texto_receita(const Receita& receita);
