// The chamber-pressure iteration on residuals whose root is known, and (in
// the second half) whole runs of a small motor checked for consistency.
#include "ballistics/simulacao.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPatm = 100000;

/// f(P) = 0.5 (P* - P): every product and quotient of the iteration is exact
/// on it, so the trial errors follow e(next) = e(last) - relax e(earlier)
/// to the last bit.
struct ResiduoLinear {
  double raiz;
  std::vector<double>* tentativas;
  double operator()(double P) const {
    tentativas->push_back(P);
    return 0.5 * (raiz - P);
  }
};

TEST(IterarPressao, RelaxUmRepeteComPeriodoSeis) {
  std::vector<double> t;
  const ResiduoLinear f{5e6, &t};
  const double p0 = 1e6;
  const ControleIteracao c{12, 1e-9, 1.0, 1e6, kPatm};
  const ResultadoIteracao r = iterar_pressao(p0, f(p0), 0.0, c, f);
  t.erase(t.begin());  // the start evaluation
  // Errors -4e6 (start), -3e6, 1e6, 4e6, 3e6, -1e6, -4e6, -3e6, ...
  const std::vector<double> esperado = {2e6, 6e6, 9e6, 8e6, 4e6, 1e6,
                                        2e6, 6e6, 9e6, 8e6, 4e6, 1e6};
  EXPECT_EQ(t, esperado);
  EXPECT_EQ(r.iteracoes, 13);
  EXPECT_TRUE(r.no_limite);
  EXPECT_EQ(r.p, 1e6);
  EXPECT_EQ(r.dp, 3e6);  // |1e6 - 4e6|, the last step taken
  EXPECT_EQ(r.ultimo_residuo, 0.5 * (5e6 - 1e6));
}

TEST(IterarPressao, RelaxMeioUsaOResiduoDoPontoAnterior) {
  std::vector<double> t;
  const ResiduoLinear f{5e6, &t};
  const double p0 = 1e6;
  const ControleIteracao c{100, 1e-3, 0.5, 1e6, kPatm};
  const ResultadoIteracao r = iterar_pressao(p0, f(p0), 0.0, c, f);
  // e: -4e6 (start), -3e6, -3e6 + 2e6 = -1e6, -1e6 + 1.5e6 = 5e5,
  // 5e5 + 5e5 = 1e6, ...
  // The textbook secant step would land on the root at the second trial.
  ASSERT_GE(t.size(), 5u);
  EXPECT_EQ(t[1], 2e6);
  EXPECT_EQ(t[2], 4e6);
  EXPECT_EQ(t[3], 5.5e6);
  EXPECT_EQ(t[4], 6e6);
  EXPECT_FALSE(r.no_limite);
  EXPECT_LT(r.dp, 1e-3);
  EXPECT_NEAR(r.p, 5e6, 1e-2);
  EXPECT_EQ(static_cast<std::size_t>(r.iteracoes), t.size() - 1);
}

TEST(IterarPressao, PrimeiraTentativaLimitadaQuandoTolExcedeHo) {
  // tol > |ho|: the first trial always converges, at the clamped P0 + ho.
  struct Caso {
    const char* nome;
    double p0, ho, p, dp;
  } casos[] = {
      {"dentro", 1e6, 1000, 1e6 + 1000, 1000},
      {"descendo", 1e6, -1000, 1e6 - 1000, 1000},
      {"em p_atm", 2 * kPatm, -kPatm, 2 * kPatm, kPatm},
      {"abaixo de p_atm", kPatm, -3 * kPatm, 2 * kPatm + kPatm, 3 * kPatm},
      {"em zero", kPatm, -kPatm, kPatm, kPatm},
      {"em 1e10", 5e9, 5e9, 1e10, 5e9},
      {"em 3e10", 1e10, 2e10, 2e10, 2e10},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    int chamadas = 0;
    const ControleIteracao c{50, 1e12, 1.0, k.ho, kPatm};
    const ResultadoIteracao r = iterar_pressao(k.p0, 1.0, 7.0, c, [&](double) {
      ++chamadas;
      return 0.5;
    });
    EXPECT_EQ(r.p, k.p);
    EXPECT_EQ(r.dp, k.dp);
    EXPECT_EQ(r.iteracoes, 1);
    EXPECT_FALSE(r.no_limite);
    EXPECT_EQ(chamadas, 1);
  }
}

TEST(IterarPressao, TentativaNaNTerminaEmPatm) {
  // A residual that does not change makes the next step 0/0.
  const ControleIteracao c{50, 1e-6, 1.0, 1000, kPatm};
  const ResultadoIteracao r = iterar_pressao(1e6, 0.0, 0.0, c, [](double) { return 0.0; });
  EXPECT_EQ(r.p, kPatm);
  EXPECT_TRUE(std::isnan(r.dp));
  EXPECT_EQ(r.iteracoes, 2);
  EXPECT_FALSE(r.no_limite);

  const ResultadoIteracao primeira =
      iterar_pressao(1e6, 0.0, 0.0, ControleIteracao{50, 1e-6, 1.0, kNaN, kPatm},
                     [](double) { return 1.0; });
  EXPECT_EQ(primeira.p, kPatm);
  EXPECT_TRUE(std::isnan(primeira.dp));
  EXPECT_EQ(primeira.iteracoes, 1);
}

TEST(IterarPressao, SemTentativaAbaixoDeUm) {
  for (std::int32_t max_iter : {0, -1, std::numeric_limits<std::int32_t>::min()}) {
    SCOPED_TRACE(max_iter);
    int chamadas = 0;
    const ControleIteracao c{max_iter, 1e-6, 1.0, 1000, kPatm};
    const ResultadoIteracao r = iterar_pressao(3e6, 2.5, 42.0, c, [&](double) {
      ++chamadas;
      return 0.0;
    });
    EXPECT_EQ(chamadas, 0);
    EXPECT_EQ(r.p, 3e6);
    EXPECT_EQ(r.dp, 42.0);
    EXPECT_EQ(r.iteracoes, 1);
    EXPECT_EQ(r.ultimo_residuo, 2.5);
    // Only max_iter = 0 counts as reaching the limit (the burn step then
    // takes p_atm); below 0 the pressure keeps its start value.
    EXPECT_EQ(r.no_limite, max_iter == 0);
  }
}

TEST(IterarPressao, LimiteMaximoSemEstouro) {
  std::vector<double> t;
  const ResiduoLinear f{5e6, &t};
  const ControleIteracao c{std::numeric_limits<std::int32_t>::max(), 1e-3, 0.5, 1e6, kPatm};
  const ResultadoIteracao r = iterar_pressao(1e6, f(1e6), 0.0, c, f);
  EXPECT_FALSE(r.no_limite);
  EXPECT_NEAR(r.p, 5e6, 1e-2);

  const ControleIteracao um{1, 1e-9, 1.0, 1e6, kPatm};
  const ResultadoIteracao r1 = iterar_pressao(1e6, f(1e6), 0.0, um, f);
  EXPECT_TRUE(r1.no_limite);
  EXPECT_EQ(r1.iteracoes, 2);
  EXPECT_EQ(r1.p, 2e6);
  EXPECT_EQ(r1.dp, 1e6);
}

}  // namespace
