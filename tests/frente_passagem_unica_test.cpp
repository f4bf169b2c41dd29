// The front update against the plain four scans it replaces (grow cells 1 ..
// i, clamp every cell at Re, sum the burning pairs, sum the squares of all
// pairs): the same radii, k_queimada, Ab and Vc to the bit at every step, for
// burn rates that stay >= 0 and for ones that do not (negative, zero, tiny
// against Re, NaN), and for cores already at or past the outer radius.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "grain/frente.h"
#include "grain/grao.h"

namespace {

constexpr double kPi = 3.141592653589793;

struct Referencia {
  std::vector<double> f;
  std::int64_t k_queimada = 0;
  double Ab = 0, Vc = 0;
};

/// The update as four independent scans, every cell every time.
void avancar_referencia(Referencia& g, double Re, double delta, std::int64_t passo, double ds) {
  const std::int64_t N = static_cast<std::int64_t>(g.f.size());
  auto f = [&g](std::int64_t k) -> double& { return g.f[static_cast<std::size_t>(k - 1)]; };
  const std::int64_t k0 = g.k_queimada;
  if (passo <= N) {
    for (std::int64_t k = 1; k <= passo; ++k) f(k) = f(k) + ds;
  } else {
    for (std::int64_t k = k0 + 1; k <= N; ++k) f(k) = f(k) + ds;
  }
  for (std::int64_t k = 1; k <= N; ++k) {
    if (f(k) > Re) {
      f(k) = Re;
      g.k_queimada = k;
    }
  }
  double S = 0;
  if (passo <= N && passo == 1) S = f(N) / 2;
  for (std::int64_t k = g.k_queimada + 2; k <= std::min(passo, N); ++k) S = S + (f(k - 1) + f(k)) / 2;
  if (g.k_queimada - k0 > 0) S = S + static_cast<double>(g.k_queimada - k0) * Re;
  double Q = 0;
  for (std::int64_t k = 1; k <= N - 1; ++k) {
    const double m = (f(k) + f(k + 1)) / 2;
    Q = Q + m * m;
  }
  g.Ab = 2 * kPi * delta * S;
  g.Vc = kPi * delta * Q;
}

bool mesmos_bits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

struct Caso {
  const char* nome;
  double Re, Ri;
  std::int32_t N;
  std::int32_t passos;
  /// ds of step i (from 1)
  double (*ds)(std::int32_t i);
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(FrentePassagemUnica, IgualAsQuatroVarreduras) {
  const Caso casos[] = {
      {"queima comum", 0.025, 0.01, 40, 90, [](std::int32_t) { return 7.3e-4; }},
      {"ds variavel", 0.025, 0.01, 37, 120,
       [](std::int32_t i) { return 1e-4 * (1 + 0.37 * std::sin(0.3 * i)); }},
      {"ds zero em alguns passos", 0.025, 0.01, 30, 80,
       [](std::int32_t i) { return i % 3 == 0 ? 0.0 : 5e-4; }},
      {"ds menor que meio ulp de Re", 0.025, 0.024999999999, 25, 60,
       [](std::int32_t i) { return i < 20 ? 4e-13 : 1e-19; }},
      {"ds negativo depois positivo", 0.025, 0.01, 30, 90,
       [](std::int32_t i) { return i == 12 ? -3e-3 : 6e-4; }},
      {"ds NaN em um passo", 0.025, 0.01, 20, 50,
       [](std::int32_t i) { return i == 7 ? kNaN : 6e-4; }},
      {"alma maior que o externo", 0.01, 0.02, 15, 30, [](std::int32_t) { return 1e-4; }},
      {"alma no externo", 0.02, 0.02, 15, 30, [](std::int32_t) { return 1e-4; }},
      {"uma celula", 0.025, 0.01, 1, 40, [](std::int32_t) { return 1e-3; }},
      {"duas celulas", 0.025, 0.01, 2, 40, [](std::int32_t) { return 1e-3; }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EstadoGrao g;
    g.Re = c.Re;
    g.Ri = c.Ri;
    g.ativacao = c.N;
    g.delta_grao = 0.1 / c.N;
    g.frente.assign(static_cast<std::size_t>(c.N), c.Ri);
    Referencia r;
    r.f = g.frente;
    for (std::int32_t i = 1; i <= c.passos; ++i) {
      const double ds = c.ds(i);
      const AvancoGrao a = avancar_frente(g, i, ds);
      avancar_referencia(r, c.Re, g.delta_grao, i, ds);
      ASSERT_EQ(g.k_queimada, r.k_queimada) << "step " << i;
      ASSERT_TRUE(mesmos_bits(g.Ab, r.Ab)) << "step " << i << ": " << g.Ab << " " << r.Ab;
      ASSERT_TRUE(mesmos_bits(g.Vc, r.Vc)) << "step " << i << ": " << g.Vc << " " << r.Vc;
      for (std::size_t k = 0; k < r.f.size(); ++k)
        ASSERT_TRUE(mesmos_bits(g.frente[k], r.f[k])) << "step " << i << " cell " << k + 1;
      if (a == AvancoGrao::frente_esgotada) break;
    }
  }
}

}  // namespace
