// Cost of the gas-property evaluation, which runs at every trial pressure of
// every step, and of the two SLEEF kernels that could serve potencia: the
// SSE2 one the program uses and the portable scalar one.
#include <cstddef>

#include <benchmark/benchmark.h>
#include <emmintrin.h>
#include <sleef.h>

#include "propellant/matematica.h"
#include "propellant/propriedades.h"

namespace {

// Pressures spread over a run (ambient to some 10 MPa), so that no call sees
// the same argument twice in a row.
constexpr std::size_t kPressoes = 64;

struct Pressoes {
  double p[kPressoes];
  Pressoes() {
    for (std::size_t i = 0; i < kPressoes; ++i)
      p[i] = 101325.0 + static_cast<double>(i) * 156000.0;
  }
};

const Pressoes kP;

void BM_propriedades_gas(benchmark::State& state) {
  const auto prop = static_cast<std::int32_t>(state.range(0));
  std::size_t i = 0;
  for (auto _ : state) {
    PropriedadesGas g = propriedades_gas(prop, kP.p[i]);
    benchmark::DoNotOptimize(g);
    i = (i + 1) % kPressoes;
  }
}
BENCHMARK(BM_propriedades_gas)->Arg(0)->Arg(1);

// The burn-rate power P^n and the expansion power q^((k-1)/k).
void BM_potencia_sse2(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    double v = potencia(kP.p[i], 0.32);
    benchmark::DoNotOptimize(v);
    i = (i + 1) % kPressoes;
  }
}
BENCHMARK(BM_potencia_sse2);

void BM_potencia_purec(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    double v = Sleef_powd1_u10purec(kP.p[i], 0.32);
    benchmark::DoNotOptimize(v);
    i = (i + 1) % kPressoes;
  }
}
BENCHMARK(BM_potencia_purec);

void BM_log_decimal_sse2(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    double v = log_decimal(kP.p[i]);
    benchmark::DoNotOptimize(v);
    i = (i + 1) % kPressoes;
  }
}
BENCHMARK(BM_log_decimal_sse2);

}  // namespace
