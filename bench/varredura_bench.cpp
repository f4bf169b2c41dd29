// Sweeps of the shipped tubular example. The grid: 10 000 cases (throat,
// length and burn-rate exponent), run on every core, and beside it, in the
// same run, every 19th case of the same grid on one thread (19 shares no
// factor with the sizes of the axes, so the sample takes every value of each
// in equal shares; every 20th would take one exponent n only); the counters are
// the two rates and their ratio to cores times the single-thread rate. The
// throat solve: simulations per case of a peak-pressure target over the
// default interval.
#include <benchmark/benchmark.h>

#include <chrono>

#include "input/parametros.h"
#include "platform/processador.h"
#include "sweep/arquivo_varredura.h"
#include "sweep/caso.h"
#include "sweep/varredura.h"
#include "text/saida.h"

namespace {

Parametros motor() {
  return ler_parametros(MOTOR_SIM_FONTE "/examples/knsu_tubular/entrada.txt");
}

const char* const kGrade =
    "d_garganta = 0.008:0.012:25\n"
    "comprimento = 0.08:0.12:20\n"
    "n = 0.30:0.34:20\n";

/// Cases per second of the part, on `processos` threads.
double taxa(const Motor& base, const Varredura& v, const CasosDaParte& casos,
            int processos) {
  Saida nada = Saida::criar("/dev/null");
  const auto inicio = std::chrono::steady_clock::now();
  rodar_varredura(base, nullptr, v, casos, processos, nada, EscritaVarredura{});
  nada.fechar();
  const double s =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  return static_cast<double>(casos.quantos) / s;
}

void BM_GradeTodosOsNucleosContraUm(benchmark::State& state) {
  const Motor base = motor_da_entrada(motor());
  const Varredura v = ler_varredura("grade", kGrade);
  const int nucleos = nucleos_disponiveis();
  double um = 0, todos = 0;
  for (auto _ : state) {
    um = taxa(base, v, casos_da_parte(v.casos, 1, 19), 1);
    todos = taxa(base, v, casos_da_parte(v.casos, 1, 1), nucleos);
  }
  state.counters["casos"] = static_cast<double>(v.casos);
  state.counters["nucleos"] = nucleos;
  state.counters["casos_s_1_thread"] = um;
  state.counters["casos_s_todos"] = todos;
  state.counters["razao_ao_ideal"] = todos / (nucleos * um);
  // The tool users run one motor at a time with, about 3 runs a second.
  state.counters["vezes_3_corridas_s"] = todos / 3;
}
BENCHMARK(BM_GradeTodosOsNucleosContraUm)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_SimulacoesPorAlvo(benchmark::State& state) {
  const Motor base = motor_da_entrada(motor());
  // 20 lengths, each solved for three peaks: 20, 40 and 80 bar.
  const char* const alvos[] = {"alvo p_max = 2e6\ncomprimento = 0.06:0.14:20\n",
                               "alvo p_max = 4e6\ncomprimento = 0.06:0.14:20\n",
                               "alvo p_max = 8e6\ncomprimento = 0.06:0.14:20\n"};
  std::int64_t casos = 0, simulacoes = 0, maximo = 0, falhas = 0;
  TrabalhoCaso trabalho;
  for (auto _ : state) {
    for (const char* texto : alvos) {
      const Varredura v = ler_varredura("alvo", texto);
      for (std::int64_t c = 1; c <= v.casos; ++c) {
        const ResultadoCaso r =
            executar_caso(motor_do_caso(base, v, c), nullptr, v, trabalho);
        ++casos;
        simulacoes += r.simulacoes;
        if (r.simulacoes > maximo) maximo = r.simulacoes;
        if (!r.alertas.empty()) ++falhas;
      }
    }
  }
  state.counters["simulacoes_por_caso"] =
      static_cast<double>(simulacoes) / static_cast<double>(casos);
  state.counters["maximo_por_caso"] = static_cast<double>(maximo);
  state.counters["alvos_nao_atingidos"] = static_cast<double>(falhas);
}
BENCHMARK(BM_SimulacoesPorAlvo)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
