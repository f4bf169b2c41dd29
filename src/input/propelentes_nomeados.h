// The shipped table of named propellants: the presets builders use, each by
// pressure bands with the gas properties of its products and the source of
// its figures. A motor file names one in [propelente] (nome = KNSB Nakka);
// motor_sim --propelentes lists them as motor-file text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "input/motor.h"

/// One preset. The bands are in SI, as FaixaPropelente states them.
struct PropelenteNomeado {
  const char* nome;         ///< as a motor file names it: "KNSB Nakka"
  const char* nome_par;     ///< the peer's name of the same preset: "Nakka - KNSB"
  const char* fonte;        ///< where the figures come from
  double rho;               ///< kg/m3
  std::vector<FaixaPropelente> faixas;  ///< from the lowest pressure up
};

/// Every preset, in the order of the listing.
const std::vector<PropelenteNomeado>& propelentes_nomeados();

/// The preset of that name, or null. Either name of a preset is taken,
/// without regard to case, with any run of blanks as one blank.
const PropelenteNomeado* propelente_nomeado(std::string_view nome);

/// The listing of --propelentes: each preset as the [propelente] and [faixa]
/// sections of a motor file, its names and source as comments; ASCII, LF.
std::string texto_propelentes();
