// The warnings of a run that ended normally but whose figures a user should
// doubt: burning steps taken at p_atm for want of convergence, tail-off steps
// solved by bisection, a burn phase cut by max_passos before burn-out, and
// report figures that are not finite numbers.
#pragma once

#include "ballistics/simulacao.h"
#include "motor/motor.h"
#include "text/avisos.h"

/// Adds those warnings to `avisos`; nothing is printed. The figures are the
/// report's own (figuras_resultados), so the check sees what the report prints.
void avisos_da_simulacao(const Motor& motor, const TotaisSimulacao& totais,
                         FimQueima fim, Avisos& avisos);
