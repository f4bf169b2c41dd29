// The points of the motor files chosen from the rows of a run: which rows may
// be points, where the last one goes, and which rows a short file keeps.
#include "export/pontos.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apoio.h"

namespace {

/// A curve of rows i dt, i = 1..n, with thrust f(t).
template <class F>
CurvaEmpuxo curva_de(double dt, int n, F f) {
  CurvaEmpuxo c;
  for (int i = 1; i <= n; ++i) {
    const double t = i * dt;
    c.tempo.push_back(t);
    c.empuxo.push_back(f(t));
    c.volume_queimado.push_back(t * 1e-6);
  }
  return c;
}

CurvaEmpuxo curva_de(const std::vector<double>& t, const std::vector<double>& F) {
  return {t, F, std::vector<double>(t.size(), 0.0)};
}

std::vector<std::pair<double, double>> tf(const std::vector<PontoEng>& p) {
  std::vector<std::pair<double, double>> r;
  for (const PontoEng& x : p) r.push_back({x.t, x.F});
  return r;
}

// Short curves keep every row that may be a point, and end at thrust 0.
TEST(PontosEng, CurvasCurtas) {
  using P = std::vector<std::pair<double, double>>;
  struct Caso {
    const char* nome;
    CurvaEmpuxo curva;
    P esperado;
  } casos[] = {
      {"last row above 0: one step after it",
       curva_de({0.001, 0.002, 0.003}, {10, 20, 0.25}),
       P{{0.001, 10}, {0.002, 20}, {0.003, 0.25}, {0.004, 0}}},
      {"last row exactly 0: the row itself",
       curva_de({0.001, 0.002, 0.003}, {10, 20, 0}), P{{0.001, 10}, {0.002, 20}, {0.003, 0}}},
      {"last row tiny: left out, the end one step after it",
       curva_de({0.001, 0.002, 0.003}, {10, 20, 0.0004}), P{{0.001, 10}, {0.002, 20}, {0.004, 0}}},
      {"leading rows at no thrust: time counted from the last of them",
       curva_de({0.001, 0.002, 0.003, 0.004}, {0, 0.0005, 30, 0.1}),
       P{{0.001, 30}, {0.002, 0.1}, {0.003, 0}}},
      {"rows at or below 0.0005 N inside the burn are no points",
       curva_de({0.001, 0.002, 0.003, 0.004}, {10, -1, 0.0005, 20}),
       P{{0.001, 10}, {0.004, 20}, {0.005, 0}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const P p = tf(pontos_eng(c.curva, 0.001, 100));
    ASSERT_EQ(p.size(), c.esperado.size());
    for (std::size_t k = 0; k < p.size(); ++k) {
      EXPECT_NEAR(p[k].first, c.esperado[k].first, 1e-12) << k;
      EXPECT_EQ(p[k].second, c.esperado[k].second) << k;
    }
  }
}

TEST(PontosEng, SemEmpuxoNaoHaPontos) {
  const CurvaEmpuxo casos[] = {
      {},
      curva_de({0.001, 0.002}, {0, 0.0005}),
      curva_de({0.001, 0.002}, {NAN, -3}),
  };
  for (const CurvaEmpuxo& c : casos) EXPECT_TRUE(pontos_eng(c, 0.001, 100).empty());
}

// With steps of 0.1 ms the points stay 0.5 ms apart and at least 0.5 ms
// after the start, and the peak is among them.
TEST(PontosEng, PassoCurtoRespeitaIntervaloMinimo) {
  const CurvaEmpuxo c = curva_de(0.0001, 3000, [](double t) {
    return t < 0.1503 ? 100 + t : (t < 0.15031 ? 500 : 50);
  });
  const std::vector<PontoEng> p = pontos_eng(c, 0.0001, 1000);
  ASSERT_GE(p.size(), 3u);
  EXPECT_GE(p.front().t, 0.0005 - 1e-12);
  bool pico = false;
  for (std::size_t k = 0; k < p.size(); ++k) {
    if (k > 0) {
      EXPECT_GE(p[k].t - p[k - 1].t, 0.0005 - 1e-9) << k;
    }
    // Times sit on the 10 us grid the files print.
    EXPECT_NEAR(p[k].t * 1e5, std::round(p[k].t * 1e5), 1e-6) << k;
    pico = pico || p[k].F == 500;
  }
  EXPECT_TRUE(pico);
  EXPECT_EQ(p.back().F, 0);
}

// A regressive burn with a sharp burn-out: a file of a few points keeps the
// first row, the peak, the knees where the burn-out and the tail-off begin,
// and the end, and its impulse stays close to the history's.
TEST(PontosEng, PoucosPontosGuardamAFormaDaCurva) {
  const double dt = 0.001;
  // Peak 300 N at 0.05 s, a fall to 200 N at 1 s, the burn-out knee at 1 s,
  // a fast fall to 20 N at 1.05 s (the tail-off knee), then a slow tail.
  const auto F = [](double t) {
    if (t <= 0.05) return 300 * t / 0.05;
    if (t <= 1.0) return 300 - 100 * (t - 0.05) / 0.95;
    if (t <= 1.05) return 200 - 180 * (t - 1.0) / 0.05;
    return std::max(0.0, 20 - 20 * (t - 1.05) / 0.5);
  };
  const CurvaEmpuxo c = curva_de(dt, 1600, F);
  double I = 0, t0 = 0, f0 = 0;
  for (std::size_t k = 0; k < c.tempo.size(); ++k) {
    I += (c.tempo[k] - t0) * (f0 + c.empuxo[k]) / 2;
    t0 = c.tempo[k];
    f0 = c.empuxo[k];
  }
  const std::vector<PontoEng> p = pontos_eng(c, dt, 6);
  ASSERT_EQ(p.size(), 6u);
  const auto tem = [&](double t) {
    for (const PontoEng& x : p)
      if (std::abs(x.t - t) < 1e-9) return true;
    return false;
  };
  EXPECT_TRUE(tem(0.001));  // first row
  EXPECT_TRUE(tem(0.05));   // peak
  EXPECT_TRUE(tem(1.0));    // burn-out knee
  EXPECT_TRUE(tem(1.05));   // tail-off knee
  EXPECT_EQ(p.back().F, 0);
  EXPECT_NEAR(apoio::impulso_trapezio(tf(p)), I, 0.005 * I);
  // The burnt volume travels with its row.
  for (const PontoEng& x : p)
    if (x.F > 0) {
      EXPECT_NEAR(x.volume_queimado, x.t * 1e-6, 1e-12);
    }
}

}  // namespace
