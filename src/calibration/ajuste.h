// The fit of a described motor to a static test: the burn-rate law (a
// factor on the rate at a reference pressure, and the exponent n), a
// combustion efficiency on c* and the nozzle efficiency, chosen by the user,
// by least squares on the thrust and the pressure (when measured) through
// NLopt: SLSQP, with the gradient by central differences whose runs of the
// motor go side by side in threads, finds the basin; descents by Subplex,
// one a thread, settle on the lowest stair of the burn-out's staircase. The
// uncertainty is the formal one of least squares, s^2 (J^T J)^-1 at the
// optimum.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calibration/comparacao.h"
#include "calibration/ensaio.h"
#include "input/motor.h"
#include "input/parametros.h"

/// What a fit may move.
enum class ParametroAjuste : std::int32_t {
  a,      ///< the burn rate at the reference pressure, as a factor
  n,      ///< the burn-rate exponent, as a shift of every band's n
  cstar,  ///< combustion efficiency: c* times it (the flame temperature times its square)
  bocal,  ///< the nozzle efficiency
  erosao, ///< the erosive coefficient (a motor with erosive burning only)
};

const char* nome_parametro(ParametroAjuste p);

/// Reads "a,n,cstar,bocal,erosao" (any of them, each once); false on anything else.
bool ler_parametros_ajuste(const std::string& texto, std::vector<ParametroAjuste>& lista);

/// A point of the fit: one value a chosen parameter, in the order chosen.
/// a: the log of the factor on the rate; n: the shift; cstar: the
/// efficiency; bocal: the nozzle efficiency.
struct PontoAjuste {
  std::vector<ParametroAjuste> quais;
  std::vector<double> x;
};

/// `base` with the point's values: the bands' (or the built-in
/// propellant's) a and n so that the rate at `p_ref` is the base's times
/// exp(x_a) and n is the base's plus x_n, the flame temperatures (or Et)
/// times cstar squared, the nozzle's efficiency (and its losses).
DescricaoMotor motor_no_ponto(const DescricaoMotor& base, const PontoAjuste& ponto,
                              double p_ref);

struct ResultadoAjuste {
  PontoAjuste ponto;           ///< the optimum
  std::vector<double> sigma;   ///< the formal standard uncertainty of each x
  double p_ref = 0;            ///< Pa
  double soma_quadrados = 0;   ///< of the residuals at the optimum
  double soma_inicial = 0;     ///< at the start
  std::int32_t avaliacoes = 0; ///< points evaluated by the optimiser
  std::int32_t simulacoes = 0; ///< runs of the motor
  int codigo_slsqp = 0;        ///< NLopt's result code of the first stage
  int codigo_nlopt = 0;        ///< and of the descent kept
  DescricaoMotor motor;        ///< the motor at the optimum
};

/// Fits `quais` of `base` to `medida`, with at most `threads` runs at once.
/// The reference pressure is the mean measured pressure between 20 and 80 %
/// of the burn, or the base motor's own when none is measured.
ResultadoAjuste ajustar(const DescricaoMotor& base, ModeloCamara modelo,
                        const CurvaMedida& medida, const std::vector<ParametroAjuste>& quais,
                        int threads);
