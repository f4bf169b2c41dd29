// The simulation of one motor, shared by the single run and every case of a
// sweep: the set-up of the grain and of the chamber, the burn phase, with the
// chamber pressure of every step solved by a relaxed secant-type iteration on
// the gas-mass balance, and the tail-off at constant volume until the thrust
// has fallen to 0.3 N. Every row goes to the destinations the caller lists;
// the motor is read only, and all of the state lives in the caller's
// Simulacao, so that cases run side by side in threads on one motor.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "ballistics/avaliacao.h"
#include "ballistics/bocal.h"
#include "ballistics/garganta.h"
#include "ballistics/linhas.h"
#include "ballistics/mistura_camara.h"
#include "ballistics/passo.h"
#include "ballistics/saida_bocal.h"
#include "grain/grao.h"
#include "motor/motor.h"
#include "input/tabela_pq.h"
#include "text/saida.h"

/// State carried from step to step.
struct EstadoCamara {
  std::int32_t i = 1;      ///< step number, 1 for the first step
  double tempo = 0;        ///< i dt, s
  double p = 0;            ///< chamber pressure, Pa
  double p_anterior = 0;   ///< result of the previous step, Pa
  double r = 0;            ///< burn rate of the step, m/s
  double fluxo_massa = 0;  ///< mass flow of the last finished step, kg/s
  double dp = 0;           ///< size of the last step of the iteration, Pa
  std::int32_t iteracoes = 0;
  /// Last residual computed, at a start pressure or a trial; a step whose
  /// start Mach number is not a number starts its iteration from it.
  double residuo = 0;
  /// The last nozzle evaluated: a step's final pressure is often its last
  /// trial, and the next step starts from it.
  MemoriaBocal bocal;
};

/// Run totals read by the report.
struct TotaisSimulacao {
  double impulso_total = 0;     ///< N s, every row
  double soma_fluxo_massa = 0;  ///< kg/s summed over every row
  double integral_pressao = 0;  ///< Pa s, burning rows with P > p_atm
  double empuxo_maximo = 0;     ///< N, burning rows
  double pressao_maxima = 0;    ///< Pa, burning rows
  double tempo_final = 0;       ///< s, t of the last step begun
  double tempo_fim_queima = 0;  ///< s, t of the last burning step (0 if none)
  /// Burning steps taken at p_atm because their iteration did not converge
  /// (the limit, no trial at all, or a NaN trial), and the first of them.
  std::int32_t passos_em_patm = 0;
  std::int32_t primeiro_passo_em_patm = 0;
  double tempo_primeiro_em_patm = 0;  ///< s
  /// Tail-off steps whose pressure came from the bisection (their iteration
  /// ended without converging).
  std::int32_t passos_bissecados = 0;
  double empuxo_ultima_linha = 0;  ///< N, the thrust of the last row (0 with none)
  /// kg, each row's mass flow times its step: the gas ejected, as the report
  /// gives it under the error-controlled step (the fixed step's is dt times
  /// soma_fluxo_massa, formed so).
  double massa_ejetada = 0;

  // Described motors only.
  /// Burning steps whose iteration did not converge, solved by bisection.
  std::int32_t passos_queima_bissecados = 0;
  /// Burning steps whose exit pressure fell below 0.4 p_atm (the flow
  /// separates in the nozzle), the first of them and their largest thrust.
  std::int32_t passos_separados = 0;
  double tempo_primeiro_separado = 0;  ///< s
  double empuxo_maximo_separado = 0;   ///< N
  /// Steps whose pressure lay outside every band of the propellant, and the
  /// first such pressure; below the lowest band, neither the filling before
  /// the pressure first reaches a band nor the tail-off counts, since the
  /// lowest band's bound and the ambient pressure are one to a builder.
  std::int32_t passos_fora_faixas = 0;
  double pressao_primeira_fora = 0;  ///< Pa
  /// Whether a step has started inside a band; until one does, the steps of
  /// the filling below the lowest band are kept apart, and told only when
  /// the pressure never reaches a band.
  bool entrou_em_faixa = false;
  std::int32_t passos_abaixo_antes_das_faixas = 0;
  double pressao_primeira_abaixo = 0;  ///< Pa
  /// Largest mass flux through a core, kg/(m2 s), at a burning step's start.
  double fluxo_massa_maximo = 0;
  /// With erosive burning: the burning steps with a slice faster than the
  /// propellant, and the largest enhancement of a slice's rate (r/r0 - 1).
  std::int32_t passos_erosivos = 0;
  double aumento_erosivo_maximo = 0;
  /// With erosive burning, per segment (head end first; empty without):
  /// the largest mass flux over its slices, kg/(m2 s), and the largest
  /// rate of a slice over the propellant's, of every burning step.
  std::vector<double> fluxo_maximo_segmentos;
  std::vector<double> fator_maximo_segmentos;
};

/// One field of the totals by its name, a real or a count.
struct CampoTotais {
  std::string_view nome;
  double TotaisSimulacao::*real = nullptr;
  std::int32_t TotaisSimulacao::*inteiro = nullptr;
};

/// Every field of TotaisSimulacao, in its order: the one list that the
/// Python module's `totais` reads (a field added above goes here too).
inline constexpr CampoTotais kCamposTotais[] = {
    {"impulso_total", &TotaisSimulacao::impulso_total},
    {"soma_fluxo_massa", &TotaisSimulacao::soma_fluxo_massa},
    {"integral_pressao", &TotaisSimulacao::integral_pressao},
    {"empuxo_maximo", &TotaisSimulacao::empuxo_maximo},
    {"pressao_maxima", &TotaisSimulacao::pressao_maxima},
    {"tempo_final", &TotaisSimulacao::tempo_final},
    {"tempo_fim_queima", &TotaisSimulacao::tempo_fim_queima},
    {"passos_em_patm", nullptr, &TotaisSimulacao::passos_em_patm},
    {"primeiro_passo_em_patm", nullptr, &TotaisSimulacao::primeiro_passo_em_patm},
    {"tempo_primeiro_em_patm", &TotaisSimulacao::tempo_primeiro_em_patm},
    {"passos_bissecados", nullptr, &TotaisSimulacao::passos_bissecados},
    {"empuxo_ultima_linha", &TotaisSimulacao::empuxo_ultima_linha},
    {"passos_queima_bissecados", nullptr, &TotaisSimulacao::passos_queima_bissecados},
    {"passos_separados", nullptr, &TotaisSimulacao::passos_separados},
    {"tempo_primeiro_separado", &TotaisSimulacao::tempo_primeiro_separado},
    {"empuxo_maximo_separado", &TotaisSimulacao::empuxo_maximo_separado},
    {"passos_fora_faixas", nullptr, &TotaisSimulacao::passos_fora_faixas},
    {"pressao_primeira_fora", &TotaisSimulacao::pressao_primeira_fora},
    {"fluxo_massa_maximo", &TotaisSimulacao::fluxo_massa_maximo},
    {"massa_ejetada", &TotaisSimulacao::massa_ejetada},
};

enum class FimQueima {
  sem_passos,       ///< max_passos < 1: no step ran
  queimou,          ///< burn-out test after a step
  frente_esgotada,  ///< type 4 front exhausted (no row for that step)
  limite_passos,    ///< step limit reached
};

/// The tail-off ends at the first step whose thrust is at most this, N.
inline constexpr double kEmpuxoFimDespressurizacao = 0.3;

/// The state of one simulation, from the set-up to the end of the tail-off.
struct Simulacao {
  EstadoGrao grao;
  EstadoCamara camara;
  TotaisSimulacao totais;
  FimQueima fim = FimQueima::sem_passos;
  /// A described motor's nozzle exit and losses, and its last exit Mach number.
  SaidaBocal saida;
  MemoriaSaida memoria_saida;
  /// Described motors: the throat as slag and erosion change it.
  GargantaVariavel garganta;
  /// Described motors: the step's own columns of its row
  /// (ballistics/colunas_motor), sized in the set-up.
  std::vector<double> colunas_motor;
  /// Described motors whose segments burn different propellants: the
  /// groups; empty otherwise.
  EstadoMistura mistura;
  /// The error-controlled step (tol 0 under the fixed step) and what a
  /// rejected step restores of the slices.
  ControlePasso passo;
  CopiaFatias copia_fatias;
  /// The burn law of the step, r = a P^n: the motor's, or what the table
  /// or the band of the step's start pressure gives (for a mixed motor the
  /// first segment's propellant's); the rows show it.
  double a = 0;
  double n = 0;
};

/// Whether the run's steps are error-controlled: a tolerance above 0, on
/// any grain but the activation front, whose cells are dt long.
bool passo_adaptativo(const Motor& motor);

/// Chamber start state: P and P_prev at p_atm.
EstadoCamara estado_inicial(double p_atm);

/// The set-up before the first step: the grain (a type 4 grain prints
/// "delta_grao = " and "ativacao = " on `console`, and writes its frames
/// later only `com_quadros`), the chamber at p_atm, the totals at zero and
/// the step's a and n: the motor's, or with a table those at p_atm.
void preparar_simulacao(const Motor& motor, const TabelaPQ* tabela, Simulacao& s,
                        Saida& console, bool com_quadros = true);

/// Burn phase, steps 1 .. max_passos; sets s.fim. `tabela` is null unless
/// tab_pq is 1; when it is given, every step looks up a and n at the
/// previous pressure into s.a and s.n. A type 4 grain writes frame files
/// when `freq` is above 0; a type 6 grain prints its burn-out line on
/// `console`.
void simular_queima(const Motor& motor, const TabelaPQ* tabela, Simulacao& s,
                    DestinosLinhas destinos, Saida& console);

/// Whether the tail-off runs after the burn phase: not for grain type 4, and
/// only after a burn-out below the step limit.
bool havera_despressurizacao(const Motor& motor, const Simulacao& s);

/// Tail-off from the state of the last burning step, at the constant volume
/// s.grao.Vc_ant, until F <= kEmpuxoFimDespressurizacao or the step limit.
void simular_despressurizacao(const Motor& motor, const TabelaPQ* tabela, Simulacao& s,
                              DestinosLinhas destinos);

/// The whole simulation for a caller that opens no file between the set-up
/// and the burn (a sweep case, the Python module): the set-up, the burn
/// phase and the tail-off when it follows, with no console line and, for a
/// type 4 grain, no frame file. s.a and s.n end with the last lookup.
void simular_em_memoria(const Motor& motor, const TabelaPQ* tabela, Simulacao& s,
                        DestinosLinhas destinos);

/// The parameters that steer the pressure iteration.
struct ControleIteracao {
  std::int32_t max_iter;  ///< trial pressures per step; below 1 none
  double tol;             ///< convergence test on the step size, Pa
  double relax;           ///< relaxation factor
  double ho;              ///< first trial step, Pa
  double p_atm;           ///< lower clamp of the trials, Pa
};

/// Of either kind of motor (both hold the numerics under the same names).
template <class Tipo>
ControleIteracao controle_iteracao(const Tipo& motor) {
  return {motor.max_iter, motor.tol, motor.relax, motor.ho, motor.p_atm};
}

/// Trials are clamped below this pressure, Pa (halfway back from above it).
inline constexpr double kPressaoMaximaTentativa = 1e10;

/// How a pressure iteration ended.
enum class DesfechoIteracao {
  convergiu,         ///< a step smaller than tol
  limite,            ///< max_iter trials without converging
  sem_tentativas,    ///< max_iter < 1: no trial ran; p is the start pressure
  tentativa_nan,     ///< a trial pressure was NaN; p is then p_atm
};

/// Result of one pressure iteration.
struct ResultadoIteracao {
  double p;                ///< the last clamped trial (p_atm after a NaN trial)
  std::int32_t iteracoes;  ///< trial counter at the stop; 1 when no trial ran
  double dp;               ///< size of the last trial step
  double ultimo_residuo;   ///< residual of the last trial (f0 when none ran)
  DesfechoIteracao desfecho;
};

/// Relaxed secant-type iteration for the end-of-step pressure, from the
/// start pressure p0 with residual f0. `residuo(P)` returns the residual at a
/// trial pressure; the caller's callable applies the trial Mach rule. Each new
/// step takes the residual of the earlier of the last two points, not the
/// latest one: on a linear residual the errors obey
/// e(next) = e(last) - relax e(earlier). Convergence is judged on the size of
/// the step, in Pa. `dp_anterior` is returned unchanged when no trial runs.
template <class Residuo>
ResultadoIteracao iterar_pressao(double p0, double f0, double dp_anterior,
                                 const ControleIteracao& c, Residuo&& residuo) {
  if (c.max_iter < 1) return {p0, 1, dp_anterior, f0, DesfechoIteracao::sem_tentativas};
  // 64 bits: the counter reaches max_iter + 1, which does not fit in 32.
  std::int64_t j = 1;
  double h = c.ho;
  double base = p0;
  double p_e = p0;
  double f_e = f0;
  for (;;) {
    const double p_t = base + h;
    const double f_t = residuo(p_t);
    h = -c.relax * f_e * (p_t - p_e) / (f_t - f_e);
    const double d = std::abs(p_t - base);
    p_e = p_t;
    f_e = f_t;

    double p;
    if (p_t <= c.p_atm) {
      p = std::abs(p_t) + c.p_atm;
    } else if (p_t >= kPressaoMaximaTentativa) {
      p = (std::abs(p_t) + kPressaoMaximaTentativa) * 0.5;
    } else {
      p = p_t;
    }
    const auto contador = [](std::int64_t v) {
      // Only max_iter = 2^31 - 1 with no convergence reaches 2^31; the
      // row's 8 columns cannot show either value.
      return v > std::numeric_limits<std::int32_t>::max()
                 ? std::numeric_limits<std::int32_t>::max()
                 : static_cast<std::int32_t>(v);
    };
    if (std::isnan(p)) return {c.p_atm, contador(j), d, f_t, DesfechoIteracao::tentativa_nan};
    if (c.tol > d) return {p, contador(j), d, f_t, DesfechoIteracao::convergiu};
    ++j;
    if (j > c.max_iter) return {p, contador(j), d, f_t, DesfechoIteracao::limite};
    base = p;
  }
}

/// The error-controlled step's iteration for the same end pressure: the
/// secant through the last two trials, from the start pressure p0 with
/// residual f0 and a first trial at p0 + `primeiro`, each trial clamped as
/// above before its residual is taken. Its steps are many times the fixed
/// step's and move the pressure further, where the relaxed iteration above
/// needs fifteen trials to the secant's three or four; it stops on the same
/// test (a trial step smaller than tol) within max_iter trials, but never on
/// its first trial, which no residual has placed: with tol above ho the
/// relaxed iteration takes p0 + ho for the root.
template <class Residuo>
ResultadoIteracao iterar_secante(double p0, double f0, double primeiro, double dp_anterior,
                                 const ControleIteracao& c, Residuo&& residuo) {
  if (c.max_iter < 1) return {p0, 1, dp_anterior, f0, DesfechoIteracao::sem_tentativas};
  std::int64_t j = 1;
  const auto contador = [&] {
    return static_cast<std::int32_t>(std::min<std::int64_t>(j, std::numeric_limits<std::int32_t>::max()));
  };
  double base = p0;
  double f_base = f0;
  double h = primeiro;
  for (;;) {
    double p = base + h;
    if (p <= c.p_atm) {
      p = std::abs(p) + c.p_atm;
    } else if (p >= kPressaoMaximaTentativa) {
      p = (std::abs(p) + kPressaoMaximaTentativa) * 0.5;
    }
    if (std::isnan(p)) return {c.p_atm, contador(), std::abs(h), f_base, DesfechoIteracao::tentativa_nan};
    const double f = residuo(p);
    const double d = std::abs(p - base);
    if (j > 1 && c.tol > d) return {p, contador(), d, f, DesfechoIteracao::convergiu};
    if (++j > c.max_iter) return {p, contador(), d, f, DesfechoIteracao::limite};
    h = -f * (p - base) / (f - f_base);
    base = p;
    f_base = f;
  }
}

/// The two kinds of step whose unconverged iteration is solved by the one
/// bisection below.
enum class PassoBissecado {
  queima_descrito,   ///< a described motor's burning step
  despressurizacao,  ///< a tail-off step, of any motor
};

/// Whether an iteration that ended so is replaced by the bisection. They
/// differ on a NaN trial: a described motor's burning step bisects on any
/// outcome but convergence, since its relations (the bands, the exit) may
/// give a NaN trial far from the root while the root is there; a tail-off
/// step keeps the specified run's rule, which takes a NaN trial's step at
/// p_atm, and bisects only at the iteration limit or with no trial at all.
constexpr bool por_bissecao(PassoBissecado passo, DesfechoIteracao desfecho) {
  if (desfecho == DesfechoIteracao::convergiu) return false;
  return passo == PassoBissecado::queima_descrito ||
         desfecho == DesfechoIteracao::limite || desfecho == DesfechoIteracao::sem_tentativas;
}

/// Result of the bisection of an unconverged step.
struct ResultadoBissecao {
  double p;               ///< the last midpoint (p_atm when the bracket is empty)
  double dp;              ///< width of the bracket at the stop (0 when empty)
  bool avaliou;           ///< whether any residual was computed
  double ultimo_residuo;  ///< residual at the last midpoint, when avaliou
};

/// At most this many halvings of the bracket.
inline constexpr int kMaximoBissecoes = 200;

/// The pressure of a step whose iteration did not converge (por_bissecao),
/// as the root of the same residual between p_atm and an upper end: for a
/// tail-off step the pressure the step starts from, for a described motor's
/// burning step a pressure at which the outflow wins. At p_atm the store
/// shrinks (or the surface produces) while little flows out (residual > 0);
/// at the upper end gas flows out faster (residual < 0), so the root lies
/// between them and halving cannot bounce as the clamped trials near p_atm
/// do. `residuo(P)` is evaluated exactly as a trial. The one bisection of
/// both phases.
template <class Residuo>
ResultadoBissecao bissecar_despressurizacao(double p_atm, double p_anterior, double tol,
                                            Residuo&& residuo) {
  double lo = p_atm;
  double hi = p_anterior;
  // Written so that a NaN bound also gives the empty bracket.
  if (!(hi > lo)) return {p_atm, 0, false, 0};
  double m = lo;
  double f = 0;
  for (int k = 0; k < kMaximoBissecoes; ++k) {
    m = 0.5 * (lo + hi);
    f = residuo(m);
    if (f > 0) {
      lo = m;
    } else {
      hi = m;
    }
    if (hi - lo < tol) break;
  }
  return {m, hi - lo, true, f};
}
