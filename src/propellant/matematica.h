// pow and log10 for the whole program. They come from SLEEF's SSE2 kernels,
// not from the platform's libm, whose last bits differ between 32- and 64-bit
// builds and between CPUs; SLEEF returns the same bits everywhere, so the
// same entrada.txt gives the same files on every x86 machine. Squares and
// other integer powers are written as products, never through potencia.
// Four powers at once: quatro_potencias.h.
#pragma once

#include <emmintrin.h>
#include <sleef.h>

inline double potencia(double base, double expoente) {
  return _mm_cvtsd_f64(Sleef_powd2_u10sse2(_mm_set1_pd(base), _mm_set1_pd(expoente)));
}

/// Two powers from one call of the two-lane kernel.
struct ParPotencias {
  double primeira;
  double segunda;
};

/// base0^expoente0 and base1^expoente1. The kernel works lane by lane, so each
/// result has the bits potencia gives for its own operands; the second lane,
/// which potencia leaves to a copy, does the second power for free.
inline ParPotencias potencias(double base0, double expoente0, double base1,
                              double expoente1) {
  const __m128d r =
      Sleef_powd2_u10sse2(_mm_set_pd(base1, base0), _mm_set_pd(expoente1, expoente0));
  return {_mm_cvtsd_f64(r), _mm_cvtsd_f64(_mm_unpackhi_pd(r, r))};
}

inline double log_decimal(double x) {
  return _mm_cvtsd_f64(Sleef_log10d2_u10sse2(_mm_set1_pd(x)));
}

inline double cosseno(double x) {
  return _mm_cvtsd_f64(Sleef_cosd2_u10sse2(_mm_set1_pd(x)));
}
