// The motor files of the flight simulators: the RASP .eng text, written to
// the strictest of its readers' rules, and RockSim's .rse XML. Both carry the
// same motor data and the same points; this module only renders them.
#pragma once

#include <string>
#include <vector>

#include "export/estatisticas.h"
#include "export/pontos.h"

/// What the files say of the motor besides its curve.
struct MotorExportado {
  std::string designacao;       ///< "H127"
  double diametro = 0;          ///< mm
  double comprimento = 0;       ///< mm
  std::string atrasos;          ///< "P", "5-10-15"
  double massa_propelente = 0;  ///< kg, the loaded mass
  double massa_vazia = 0;       ///< kg, the hardware
  double rho_p = 0;             ///< kg/m3, turns the burnt volume into mass
  std::string fabricante;
  /// Throat and exit diameters of a described motor, mm, for the .rse's
  /// throatDia and exitDia; 0: not written (the exit also when it has none).
  double garganta = 0;
  double saida = 0;
  std::vector<std::string> comentarios;  ///< printable ASCII lines, without the ';'
  EstatisticasEmpuxo estatisticas;       ///< of the full history's curve
};

/// The .eng text, records ending in CR LF: the comment lines, the header of
/// seven fields separated by one blank (the diameter and the length in whole
/// millimetres, at least 1), one "time thrust" line per point, and a line
/// holding ';' alone.
std::string texto_eng(const MotorExportado& motor, const std::vector<PontoEng>& pontos);

/// The .rse text: <engine-database><engine-list><engine ...> with the motor
/// data as attributes, the comments, and the points after one at t = 0, each
/// with the motor's mass at t in grams (hardware and the propellant not yet
/// burnt) and its centre of gravity at half the length.
std::string texto_rse(const MotorExportado& motor, const std::vector<PontoEng>& pontos);

/// Propellant plus hardware, kg.
inline double massa_total(const MotorExportado& motor) {
  return motor.massa_propelente + motor.massa_vazia;
}

/// Mass of the motor at a point, kg: hardware plus the propellant the grain
/// model has not yet burnt, never below the hardware nor above the total.
double massa_no_ponto(const MotorExportado& motor, const PontoEng& ponto);
