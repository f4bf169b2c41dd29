// The two- and four-lane powers against the one-lane one: each lane of a
// kernel must give the bits that potencia gives for the same operands,
// whatever the other lanes hold, on every build; the four-lane call on both
// of its kernels.
#include "propellant/matematica.h"

#include "propellant/quatro_potencias.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }

struct Operandos {
  double base;
  double expoente;
};

// Operands of four kinds, so that every branch of the kernel meets a
// neighbour from another one in the other lane: the pressures and exponents
// of a run, any bit pattern at all, integer exponents of negative bases, and
// the special values.
std::vector<Operandos> operandos() {
  std::mt19937_64 gerador(20240611);
  const auto uniforme = [&](double lo, double hi) {
    return lo + (hi - lo) * (static_cast<double>(gerador() >> 11) * 0x1p-53);
  };
  std::vector<Operandos> v;
  for (int i = 0; i < 40000; ++i) {
    // A chamber pressure with a burn-rate exponent, P/p_atm with (k-1)/k, a
    // temperature ratio or (1 + k)/2 with -(k+1)/(k-1).
    v.push_back({uniforme(0, 2e7), uniforme(0, 1.5)});
    v.push_back({uniforme(0.5, 200), uniforme(0.05, 0.3)});
    v.push_back({uniforme(1, 1.3), uniforme(-25, -5)});
    v.push_back({std::bit_cast<double>(gerador()), std::bit_cast<double>(gerador())});
    v.push_back({uniforme(-10, 10), std::round(uniforme(-40, 40))});
  }
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kMinimo = std::numeric_limits<double>::denorm_min();
  const double especiais[] = {0.0, -0.0, 1.0, -1.0, 0.5, 2.0, kInf, -kInf, kNaN, kMinimo,
                              std::numeric_limits<double>::max(), 101325.0, 1e-300};
  for (double b : especiais) {
    for (double e : especiais) v.push_back({b, e});
  }
  return v;
}

TEST(Potencias, CadaLadoTemOsBitsDaChamadaSozinha) {
  const std::vector<Operandos> v = operandos();
  std::mt19937_64 gerador(7);
  int falhas = 0;
  for (std::size_t i = 0; i < v.size() && falhas < 10; ++i) {
    // The partner comes from anywhere in the list, not only from its kind.
    const Operandos& a = v[i];
    const Operandos& b = v[gerador() % v.size()];
    const ParPotencias par = potencias(a.base, a.expoente, b.base, b.expoente);
    const double sozinha_a = potencia(a.base, a.expoente);
    const double sozinha_b = potencia(b.base, b.expoente);
    if (bits(par.primeira) != bits(sozinha_a) || bits(par.segunda) != bits(sozinha_b)) {
      ++falhas;
      ADD_FAILURE() << "pow(" << a.base << ", " << a.expoente << ") = " << sozinha_a
                    << " and pow(" << b.base << ", " << b.expoente << ") = " << sozinha_b
                    << ", paired " << par.primeira << " and " << par.segunda;
    }
  }
}

// Every lane of both four-lane kernels against potencia, each call's lanes
// drawn from anywhere in the list.
TEST(Potencias, QuatroLadosTemOsBitsDaChamadaSozinhaNosDoisKernels) {
  const bool com_avx = avx_disponivel();
  const std::vector<Operandos> v = operandos();
  std::mt19937_64 gerador(11);
  int falhas = 0;
  for (std::size_t i = 0; i < v.size() && falhas < 10; ++i) {
    Quatro base;
    Quatro expoente;
    for (std::size_t l = 0; l < 4; ++l) {
      const Operandos& o = l == 0 ? v[i] : v[gerador() % v.size()];
      base[l] = o.base;
      expoente[l] = o.expoente;
    }
    const Quatro sse2 = quatro_potencias_sse2(base, expoente);
    Quatro avx = sse2;
    if (com_avx) avx = quatro_potencias_avx(base, expoente);
    for (std::size_t l = 0; l < 4; ++l) {
      const double sozinha = potencia(base[l], expoente[l]);
      if (bits(sse2[l]) != bits(sozinha) || bits(avx[l]) != bits(sozinha)) {
        ++falhas;
        ADD_FAILURE() << "lane " << l << ": pow(" << base[l] << ", " << expoente[l]
                      << ") = " << sozinha << ", sse2 " << sse2[l] << ", avx " << avx[l];
      }
    }
  }
  if (!com_avx) GTEST_SKIP() << "this CPU has no AVX: only the SSE2 kernel was compared";
}

// The kernel in use can be switched and switched back; AVX only where the
// CPU runs it.
TEST(Potencias, KernelEscolhidoNaPartidaEReversivel) {
  const KernelPotencias partida = kernel_potencias();
  EXPECT_EQ(partida, avx_disponivel() ? KernelPotencias::avx : KernelPotencias::sse2);
  EXPECT_TRUE(usar_kernel_potencias(KernelPotencias::sse2));
  EXPECT_EQ(kernel_potencias(), KernelPotencias::sse2);
  EXPECT_EQ(usar_kernel_potencias(KernelPotencias::avx), avx_disponivel());
  EXPECT_TRUE(usar_kernel_potencias(partida));
  EXPECT_EQ(kernel_potencias(), partida);
}

}  // namespace
