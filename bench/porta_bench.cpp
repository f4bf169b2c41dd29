// Shaped ports: building a segment's map and tables (the finocyl of the
// peer's n2950 static test at mapDim 750, and the round core at several map
// sizes with its errors against the BATES closed form as counters), a
// burning step of a finocyl against one of a BATES segment of the same
// size, and the whole n2950 motor's run, set-up included, with its tables
// built afresh and shared.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "ballistics/simulacao.h"
#include "grain/forma_porta.h"
#include "grain/grao.h"
#include "grain/mapa_porta.h"
#include "grain/segmentos.h"
#include "input/motor.h"
#include "input/ric.h"
#include "propellant/constantes.h"

namespace {

Segmento finocyl_n2950() {
  Segmento s;
  s.tipo = TipoSegmento::finocyl;
  s.d_externo = 0.0831;
  s.d_alma = 0.0254;
  s.comprimento = 0.2;
  s.porta.aletas = 6;
  s.porta.largura_aleta = 0.00476;
  s.porta.comprimento_aleta = 0.0127;
  return s;
}

void BM_MapaETabelas(benchmark::State& state) {
  const FormaPorta f = forma_da_porta(finocyl_n2950());
  const auto n = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    const TabelaPorta t = tabela_da_forma(f, n);
    benchmark::DoNotOptimize(t.area.data());
  }
}
BENCHMARK(BM_MapaETabelas)->Arg(250)->Arg(500)->Arg(750)->Arg(1000)->Unit(benchmark::kMillisecond);

// The convergence of the map: a round core (D 75 mm, core 25 mm) against the
// BATES closed form, the largest relative errors of the port area, the
// perimeter and the propellant burnt over the web but its last 4 cells.
void BM_ConvergenciaAlmaRedonda(benchmark::State& state) {
  Segmento s;
  s.tipo = TipoSegmento::lua;
  s.d_externo = 0.075;
  s.d_alma = 0.025;
  s.comprimento = 0.1;
  s.inibidas = FacesInibidas::ambas;
  const auto n = static_cast<std::int32_t>(state.range(0));
  TabelaPorta t;
  for (auto _ : state) {
    t = tabela_da_forma(forma_da_porta(s), n);
    benchmark::DoNotOptimize(t.area.data());
  }
  const double h = s.d_externo / n;
  const double ri = 0.0125, fim = 0.025 - 4 * h;
  double ea = 0, ep = 0, ev = 0;
  const double a0 = porta_em(t, 0).area;
  for (int k = 0; k <= 2000; ++k) {
    const double x = fim * k / 2000;
    const PortaEm p = porta_em(t, x);
    const double r = ri + x;
    ea = std::max(ea, std::fabs(p.area / (kPi * r * r) - 1));
    ep = std::max(ep, std::fabs(p.perimetro / (2 * kPi * r) - 1));
    if (k > 0) ev = std::max(ev, std::fabs((p.area - a0) / (kPi * (r * r - ri * ri)) - 1));
  }
  state.counters["erro_area_pct"] = 100 * ea;
  state.counters["erro_perimetro_pct"] = 100 * ep;
  state.counters["erro_queimado_pct"] = 100 * ev;
}
BENCHMARK(BM_ConvergenciaAlmaRedonda)
    ->Arg(250)->Arg(500)->Arg(750)->Arg(1000)->Arg(1500)->Unit(benchmark::kMillisecond);

/// The geometry of one burning step of a motor of four equal segments.
void passo(benchmark::State& state, const Segmento& s) {
  DescricaoMotor m;
  m.segmentos = {s, s, s, s};
  EstadoGrao g;
  preparar_segmentos(m, 0.02, g);
  double x = 0;
  for (auto _ : state) {
    g.x = x;
    avancar_segmentos(g, m, 1e-6);
    benchmark::DoNotOptimize(g.Vc);
    x = x < 0.015 ? x + 1e-6 : 0;
  }
}

void BM_PassoBates(benchmark::State& state) {
  Segmento s = finocyl_n2950();
  s.tipo = TipoSegmento::bates;
  passo(state, s);
}
BENCHMARK(BM_PassoBates);

void BM_PassoFinocyl(benchmark::State& state) { passo(state, finocyl_n2950()); }
BENCHMARK(BM_PassoFinocyl);

/// The peer's n2950 static test (four finocyl segments), from its .ric: the
/// whole run, and the time of a step with the set-up (the map) left out,
/// against the same motor with BATES segments of the same core.
DescricaoMotor n2950(bool bates) {
  DescricaoMotor m =
      ler_ric_arquivo(std::string(MOTOR_SIM_FONTE) + "/tests/dados/motores/n2950.ric");
  if (bates)
    for (Segmento& s : m.segmentos) s.tipo = TipoSegmento::bates;
  return m;
}

void BM_MotorN2950(benchmark::State& state) {
  const Motor parametros{.tipo = n2950(false)};
  for (auto _ : state) {
    Simulacao s;
    simular_em_memoria(parametros, nullptr, s, {});
    benchmark::DoNotOptimize(s.totais.impulso_total);
  }
}
BENCHMARK(BM_MotorN2950)->Unit(benchmark::kMillisecond);

/// The same run as a process's first of that motor: each iteration widens
/// the grains by one bit of their diameter, so that no table this process
/// has built serves, and the maps are drawn again (the single run's case;
/// BM_MotorN2950 is a sweep's or a repeated run's, with the tables shared).
void BM_MotorN2950SemTabelas(benchmark::State& state) {
  static DescricaoMotor motor = n2950(false);  // kept widening over the repetitions
  for (auto _ : state) {
    for (Segmento& s : motor.segmentos) s.d_externo = std::nextafter(s.d_externo, 1.0);
    const Motor parametros{.tipo = motor};
    Simulacao s;
    simular_em_memoria(parametros, nullptr, s, {});
    benchmark::DoNotOptimize(s.totais.impulso_total);
  }
}
BENCHMARK(BM_MotorN2950SemTabelas)->Unit(benchmark::kMillisecond);

void passos_n2950(benchmark::State& state, bool bates) {
  const Motor parametros{.tipo = n2950(bates)};
  Saida console = Saida::nula();
  std::int64_t passos = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Simulacao s;
    preparar_simulacao(parametros, nullptr, s, console);
    state.ResumeTiming();
    simular_queima(parametros, nullptr, s, {}, console);
    passos += s.camara.i;
    benchmark::DoNotOptimize(s.totais.impulso_total);
  }
  state.counters["s_por_passo"] = benchmark::Counter(
      static_cast<double>(passos), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
void BM_PassosN2950Finocyl(benchmark::State& state) { passos_n2950(state, false); }
void BM_PassosN2950Bates(benchmark::State& state) { passos_n2950(state, true); }
BENCHMARK(BM_PassosN2950Finocyl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassosN2950Bates)->Unit(benchmark::kMillisecond);

}  // namespace
