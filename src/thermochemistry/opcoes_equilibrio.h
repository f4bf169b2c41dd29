// What `motor_sim --equilibrio` was asked: the recipe, the chamber
// pressures and the nozzle's expansion.
#pragma once

#include <string>
#include <vector>

#include "thermochemistry/desempenho.h"

struct OpcoesEquilibrio {
  std::string receita;  ///< as typed: "KNO3 65, sorbitol 35"
  /// Chamber pressures, Pa: one for the table, a range for the CSV.
  std::vector<double> pressoes{1000 * 6894.757293168361};  // 1000 psi
  Expansao expansao;  ///< to 1 atm unless --razao-areas or --pressao-saida
  bool csv = false;   ///< one CSV row per pressure on standard output
};
