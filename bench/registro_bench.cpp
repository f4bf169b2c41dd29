// Cost of one time-history row (2 int(8) and 13 sci(15,4) fields, 211
// columns) against the bare std::to_chars calls for its 13 reals.
#include <benchmark/benchmark.h>

#include <charconv>
#include <string>

#include "text/registro.h"

namespace {

constexpr ItemRegistro kLinha[] = {
    inteiro(8), sci(15, 4), sci(15, 4), sci(15, 4), sci(15, 4), sci(15, 4), sci(15, 4),
    sci(15, 4), sci(15, 4), sci(15, 4), sci(15, 4), sci(15, 4), inteiro(8), sci(15, 4), sci(15, 4)};

const double kReais[13] = {1.234e-3, 152.37, 12.5, 45.678, 79.5, 8.123, 1021.7,
                           3.14e-1, 1.4, 147.2, 1.25e-2, 1.0e-4, 0.32};

void BM_LinhaHistorico(benchmark::State& estado) {
  std::string destino;
  destino.reserve(1 << 16);
  std::int32_t i = 0;
  for (auto _ : estado) {
    const ValorRegistro v[] = {++i, kReais[0], kReais[1], kReais[2], kReais[3], kReais[4],
                               kReais[5], kReais[6], kReais[7], kReais[8], kReais[9],
                               kReais[10], 7, kReais[11], kReais[12]};
    anexar_registro(destino, kLinha, v);
    if (destino.size() > 60000) destino.clear();
    benchmark::DoNotOptimize(destino.data());
  }
}
BENCHMARK(BM_LinhaHistorico);

void BM_ToCharsDos13Reais(benchmark::State& estado) {
  char buffer[64];
  for (auto _ : estado) {
    for (double x : kReais) {
      auto r = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 4);
      benchmark::DoNotOptimize(r.ptr);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ToCharsDos13Reais);

}  // namespace
