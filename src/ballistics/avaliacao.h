// The nozzle and the burn-rate powers at the pressures of a step, two or
// four powers to every SLEEF call, and the memory of the last pressure
// evaluated, so that a step's final evaluation and the next step's start take
// what a trial or the step before already computed at the same pressure.
#pragma once

#include <cstdint>

#include "ballistics/bocal.h"

/// What the nozzle at a pressure depends on besides the pressure; fixed for
/// a run.
struct CondicoesBocal {
  std::int32_t prop = 0;
  double Et = 0;
  double p_atm = 0;  ///< Pa
  double Cd = 0;
  double At = 0;     ///< throat area, m2
  /// A described motor's own propellant: the gas of the step's band, fixed
  /// over the step, in place of the fits of `prop`.
  bool gas_fixo = false;
  PropriedadesGas gas;  ///< T with Et, when gas_fixo
};

/// Which Mach number the flow is computed with: the expansion's own (start
/// and final evaluations of a step) or mach_tentativa's (trial pressures).
enum class RegraMach { como_vem, tentativa };

/// The last nozzle evaluated with the expansion's own Mach number. A trial
/// whose Mach number mach_tentativa replaces is not kept, so that what is
/// kept serves both rules.
struct MemoriaBocal {
  CondicoesBocal condicoes;
  bool guardado = false;
  EstadoBocal ultimo;
};

/// Sets the conditions of the phase about to run; what is kept stays only
/// when they are the same to the bit as those it was computed under.
void preparar_memoria(MemoriaBocal& memoria, const CondicoesBocal& condicoes);

/// The nozzle at p: what the memory holds when its pressure has the same
/// bits as p, else the Mach power and the choked-flow power in one call (and
/// the unchoked power after it, below Mach 1, since its base needs M).
EstadoBocal avaliar_bocal(MemoriaBocal& memoria, double p, RegraMach regra);

/// A burning pressure: the nozzle and P^n, P^(n+1).
struct AvaliacaoQueima {
  EstadoBocal bocal;
  PotenciasQueima potencias;
};

/// The nozzle at p and the burn-rate powers with exponent n. From the memory
/// the two powers take one call; otherwise the Mach power, the choked-flow
/// power, P^n and P^(n+1) take one four-power call (and the unchoked power
/// one more, below Mach 1).
AvaliacaoQueima avaliar_queima(MemoriaBocal& memoria, double p, double n, RegraMach regra);

/// The same two with the gas of the conditions (gas_fixo) in place of the fits.
EstadoBocal avaliar_bocal_gas_fixo(MemoriaBocal& memoria, double p, RegraMach regra);
AvaliacaoQueima avaliar_queima_gas_fixo(MemoriaBocal& memoria, double p, double n,
                                        RegraMach regra);
