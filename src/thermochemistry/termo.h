// NASA Glenn's thermodynamic records (the 9-coefficient polynomials of
// McBride, Zehe and Gordon) read from the thermo.inp format, and the
// dimensionless heat capacity, enthalpy and entropy of a species at a
// temperature. The reader keeps the records whose elements are all among
// the twelve the ingredients are made of; the others are skipped.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

/// The elements a species or an ingredient may contain, in this order.
enum Elemento : int { kC, kH, kO, kN, kK, kNa, kCl, kAl, kS, kFe, kMg, kCu, kNumElementos };

/// Symbol of an element as thermo.inp writes it ("C", "NA", "CL").
const char* simbolo_elemento(int elemento);
/// -1 when the symbol is not one of the twelve (case ignored).
int elemento_do_simbolo(std::string_view simbolo);
/// Standard atomic weight, g/mol (IUPAC, the values the records' molar
/// masses are computed with).
double massa_atomica(int elemento);

/// One temperature interval of a record: cp/R = a0 T^-2 + a1 T^-1 + a2 +
/// a3 T + a4 T^2 + a5 T^3 + a6 T^4; b0 and b1 are the integration constants
/// of the enthalpy and the entropy.
struct IntervaloTermo {
  double t_min = 0;
  double t_max = 0;
  std::array<double, 7> a{};
  double b0 = 0;
  double b1 = 0;
};

struct EspecieTermo {
  std::string nome;  ///< as the record writes it: "K2CO3(L)", "CO2"
  /// Atoms of each element in one formula unit (most are 0).
  std::array<double, kNumElementos> atomos{};
  bool condensada = false;  ///< phase flag not 0: solid or liquid
  double massa_molar = 0;   ///< g/mol
  double h_formacao = 0;    ///< J/mol at 298.15 K
  std::vector<IntervaloTermo> intervalos;  ///< in increasing temperature

  double t_min() const { return intervalos.front().t_min; }
  double t_max() const { return intervalos.back().t_max; }
};

/// The records of the text in thermo.inp's format, from its "thermo" line to
/// "END PRODUCTS" (or the end); records of reactants at one temperature (no
/// interval), ions and species of other elements are left out. Throws
/// ErroES naming `arquivo` and the line of a record it cannot read.
std::vector<EspecieTermo> ler_dados_termo(std::string_view texto, const std::string& arquivo);

/// Dimensionless properties of a species at T, from the interval holding T
/// (the nearest one outside the record's range, so that a phase can be
/// followed a little past its melting point).
struct PropriedadesTermo {
  double cp_R;  ///< cp/R
  double h_RT;  ///< H/(RT), H including the enthalpy of formation
  double s_R;   ///< S°/R at 1 bar
};

/// ln_T is log(T), passed in so that one logarithm serves every species.
PropriedadesTermo propriedades_termo(const EspecieTermo& especie, double T, double ln_T);
