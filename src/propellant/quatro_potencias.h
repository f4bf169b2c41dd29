// Four powers in one call, for the trials of the pressure iteration, whose
// four powers (the expansion's, the choked flow's, P^n and P^(n+1)) do not
// wait on one another. Where the CPU runs AVX, SLEEF's four-lane AVX kernel
// takes them at once; elsewhere two calls of the two-lane SSE2 kernel that
// potencia uses. Both kernels are the same algorithm without fused
// multiply-add, lane by lane, so every lane has the bits potencia gives for
// its own operands on either path (the tests hold both kernels to it). The
// kernel is chosen once, when the program starts.
#pragma once

#include <array>

#include "propellant/matematica.h"

using Quatro = std::array<double, 4>;

enum class KernelPotencias { sse2, avx };

/// Whether the CPU has AVX and the system saves its registers.
bool avx_disponivel();

/// resultado[i] = base[i]^expoente[i], i < 4, through the four-lane AVX
/// kernel. REQUIRES: avx_disponivel().
void potencias_avx(const double* base, const double* expoente, double* resultado);

inline Quatro quatro_potencias_avx(const Quatro& base, const Quatro& expoente) {
  Quatro r;
  potencias_avx(base.data(), expoente.data(), r.data());
  return r;
}

/// The same through two calls of the two-lane SSE2 kernel.
inline Quatro quatro_potencias_sse2(const Quatro& base, const Quatro& expoente) {
  const __m128d r01 = Sleef_powd2_u10sse2(_mm_set_pd(base[1], base[0]),
                                          _mm_set_pd(expoente[1], expoente[0]));
  const __m128d r23 = Sleef_powd2_u10sse2(_mm_set_pd(base[3], base[2]),
                                          _mm_set_pd(expoente[3], expoente[2]));
  return {_mm_cvtsd_f64(r01), _mm_cvtsd_f64(_mm_unpackhi_pd(r01, r01)), _mm_cvtsd_f64(r23),
          _mm_cvtsd_f64(_mm_unpackhi_pd(r23, r23))};
}

namespace detail {
/// The kernel quatro_potencias calls; set before main runs (sse2 until then).
extern KernelPotencias kernel_potencias;
}  // namespace detail

/// base[i]^expoente[i] through the kernel chosen at start-up.
inline Quatro quatro_potencias(const Quatro& base, const Quatro& expoente) {
  if (detail::kernel_potencias == KernelPotencias::avx) {
    return quatro_potencias_avx(base, expoente);
  }
  return quatro_potencias_sse2(base, expoente);
}

/// The kernel in use: avx where avx_disponivel(), on both builds (the
/// 32-bit one gains from it too), sse2 otherwise.
KernelPotencias kernel_potencias();

/// Makes quatro_potencias use `kernel` from now on, for tests and benchmarks
/// that compare the two; returns false, changing nothing, when it is avx and
/// the CPU cannot run it. REQUIRES: no run is going on in any thread.
bool usar_kernel_potencias(KernelPotencias kernel);
