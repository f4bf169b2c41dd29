// The nozzle of a described motor: an exit of fixed area, whose flow leaves
// at the exit Mach number of the area ratio (the supersonic root of the
// isentropic area relation) and the exit pressure that goes with it, and the
// losses motor builders apply to the ideal thrust coefficient: divergence
// (1 + cos a)/2, throat length 0.99 - 0.0333 Lt/Dt (0.95 past Lt/Dt = 0.45),
// the efficiency, and the skin factor 0.99 Cf + 0.01.
#pragma once

#include <cstdint>

#include "ballistics/bocal.h"
#include "input/motor.h"

/// What the thrust of a described motor depends on besides the step.
struct SaidaBocal {
  bool com_saida = false;   ///< an exit area; otherwise the ideal expansion to p_atm
  double Ae = 0;            ///< exit area, m2
  double razao_areas = 1;   ///< Ae / At
  bool com_perdas = false;
  double fator_perdas = 1;  ///< divergence x throat length x efficiency
  double p_atm = 0;         ///< Pa
  /// Whether a step whose exit pressure falls below kRazaoSeparacao p_atm
  /// thrusts as a nozzle cut where the flow leaves the wall.
  bool separacao = false;
};

/// The flow leaves the wall of an over-expanded nozzle where its pressure
/// falls to this fraction of the ambient (Summerfield's criterion).
inline constexpr double kRazaoSeparacao = 0.4;

/// The ideal thrust of a choked step whose flow separates at the pressure
/// p_sep (below the exit pressure the full nozzle would give): the flow
/// expands to the section where its pressure is p_sep, past which the wall
/// sees about p_atm, so the nozzle thrusts as one cut there. A section
/// past the throat only: when p_sep lies above the throat's pressure the
/// flow leaves at the throat. `fluxo` in kg/s, p and p_sep in Pa, At in m2.
double empuxo_separado(double fluxo, double p, double p_sep, double p_atm, double At,
                       const PropriedadesGas& gas);

/// `d_garganta` is the run's throat (a sweep's throat solve sets it), in
/// place of the description's.
SaidaBocal saida_bocal(const BocalMotor& bocal, double d_garganta, double p_atm);

/// The throat-length loss factor of a nozzle whose throat is Lt long and Dt
/// wide.
double perda_garganta(double Lt, double Dt);

/// The supersonic Mach number whose isentropic area ratio A/A* is
/// `razao_areas` (1 or more); 1 for a ratio of 1.
double mach_da_razao_areas(double razao_areas, double k);

/// The isentropic area ratio A/A* at Mach M.
double razao_areas_do_mach(double M, double k);

/// The last exit Mach number solved, kept for the next step with the same k.
struct MemoriaSaida {
  std::uint64_t k_bits = 0;
  bool guardado = false;
  double Me = 0;
};

/// Thrust and what follows from it at a step's final pressure, from the
/// nozzle evaluated there. `pe` gets the exit pressure (p_atm when the flow
/// is not choked).
DesempenhoBocal desempenho_com_saida(const EstadoBocal& bocal, double Ab, double At,
                                     double fluxo_anterior, const SaidaBocal& saida,
                                     MemoriaSaida& memoria, double& pe);
