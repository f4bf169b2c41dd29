// The time-step loop: the burn phase, with the chamber pressure of every step
// solved by a relaxed secant-type iteration on the gas-mass balance, and the
// tail-off at constant volume until the thrust has fallen to 0.3 N.
#pragma once

#include <cstdint>

#include "ballistics/bocal.h"
#include "grain/grao.h"
#include "input/parametros.h"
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
  double residuo = 0;      ///< last start residual computed (kept when M is NaN)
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
};

enum class FimQueima {
  sem_passos,       ///< max_passos < 1: no step ran
  queimou,          ///< burn-out test after a step
  frente_esgotada,  ///< type 4 front exhausted (no row for that step)
  limite_passos,    ///< step limit reached
};

/// Chamber start state: P and P_prev at p_atm.
EstadoCamara estado_inicial(const Parametros& parametros);

/// Burn phase, steps 1 .. max_passos. `tabela` is null unless tab_pq is 1;
/// when it is given, every step looks up a and n at the previous pressure
/// and writes them into parametros.
FimQueima simular_queima(Parametros& parametros, const TabelaPQ* tabela,
                         EstadoGrao& grao, EstadoCamara& camara,
                         TotaisSimulacao& totais, Saida& historico, Saida& console);

/// Whether the tail-off runs after a burn phase that ended this way.
bool havera_despressurizacao(const Parametros& parametros, FimQueima fim,
                             const EstadoCamara& camara);

/// Tail-off from the state of the last burning step, at the constant volume
/// grao.Vc_ant, until F <= 0.3 N or the step limit.
void simular_despressurizacao(Parametros& parametros, const TabelaPQ* tabela,
                              const EstadoGrao& grao, EstadoCamara& camara,
                              TotaisSimulacao& totais, Saida& historico);

/// Result of one pressure iteration.
struct ResultadoIteracao {
  double p;
  std::int32_t iteracoes;
  double dp;
};
