// Cost of one equilibrium: the chamber from the standard first guess (a
// recipe's first solve), the chamber from the previous pressure's state (a
// sweep over pressures), and a whole performance (chamber, throat, exit at
// an area ratio). bench/equilibrio_rocketcea.py times the same on rocketcea.
#include <benchmark/benchmark.h>

#include "thermochemistry/desempenho.h"
#include "thermochemistry/especies.h"
#include "thermochemistry/ingredientes.h"

namespace {

const char* const kReceitas[] = {"KNO3 65, sorbitol 35", "KNO3 75, carvao 15, enxofre 10",
                                 "AP 68, HTPB 14, Al 18"};

SistemaEquilibrio sistema(int k) {
  SistemaEquilibrio s;
  preparar_sistema(s, especies_embutidas(), ler_receita(kReceitas[k], "", 0).elementos);
  return s;
}

void BM_camara_partida_fria(benchmark::State& state) {
  SistemaEquilibrio s = sistema(static_cast<int>(state.range(0)));
  EstadoTermo e;
  for (auto _ : state) {
    s.iniciado = false;
    benchmark::DoNotOptimize(equilibrio_ph(s, 68.9476e5, e));
  }
  state.SetLabel(kReceitas[state.range(0)]);
}
BENCHMARK(BM_camara_partida_fria)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_camara_pressao_vizinha(benchmark::State& state) {
  SistemaEquilibrio s = sistema(static_cast<int>(state.range(0)));
  EstadoTermo e;
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(equilibrio_ph(s, (i % 2 ? 60e5 : 68.9476e5), e));
    ++i;
  }
  state.SetLabel(kReceitas[state.range(0)]);
}
BENCHMARK(BM_camara_pressao_vizinha)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_desempenho(benchmark::State& state) {
  SistemaEquilibrio s = sistema(static_cast<int>(state.range(0)));
  Desempenho d;
  for (auto _ : state) {
    s.iniciado = false;
    benchmark::DoNotOptimize(calcular_desempenho(s, 68.9476e5, Expansao{false, 8.0}, d));
  }
  state.SetLabel(kReceitas[state.range(0)]);
}
BENCHMARK(BM_desempenho)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
