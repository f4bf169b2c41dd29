// What the user asked the exports of a run to write, as the command line
// gives it (run/opcoes.cpp checks every value before a run starts).
#pragma once

#include <cstdint>
#include <string>

/// What the thrust-curve export writes besides the run's own files.
struct OpcoesExportacao {
  bool eng = false;  ///< ./output/<title>.eng and ./output/<title>.rse
  bool csv = false;  ///< ./output/<title>.csv
  bool ric = false;  ///< ./output/<title>.ric, the described motor for openMotor
  std::string fabricante = "motor_sim";  ///< one token of printable ASCII
  double massa_vazia = 0;        ///< hardware mass, kg
  std::string atrasos = "P";     ///< delays in s separated by '-'; P plugged
  /// Motor diameter and length in mm; 0 takes the grain's outer diameter and
  /// length in whole millimetres.
  double diametro_motor = 0;
  double comprimento_motor = 0;
  std::int32_t pontos = 100;     ///< most data points of the .eng, 3 or more
};
