// pow and log10 for the whole program. They come from SLEEF's SSE2 kernels,
// not from the platform's libm, whose last bits differ between 32- and 64-bit
// builds and between CPUs; SLEEF returns the same bits everywhere, so the
// same entrada.txt gives the same files on every x86 machine. Squares and
// other integer powers are written as products, never through potencia.
#pragma once

#include <emmintrin.h>
#include <sleef.h>

inline double potencia(double base, double expoente) {
  return _mm_cvtsd_f64(Sleef_powd2_u10sse2(_mm_set1_pd(base), _mm_set1_pd(expoente)));
}

inline double log_decimal(double x) {
  return _mm_cvtsd_f64(Sleef_log10d2_u10sse2(_mm_set1_pd(x)));
}
