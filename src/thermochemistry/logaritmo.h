// The natural logarithm and the exponential of the equilibrium, through
// SLEEF's SSE2 kernels for the reason pow goes through them elsewhere: the
// platform's libm gives other last bits on the 32-bit build, and a
// temperature or a molar mass written to a file would follow them.
#pragma once

#include <emmintrin.h>
#include <sleef.h>

inline double ln(double x) { return _mm_cvtsd_f64(Sleef_logd2_u10sse2(_mm_set1_pd(x))); }

inline double exponencial(double x) {
  return _mm_cvtsd_f64(Sleef_expd2_u10sse2(_mm_set1_pd(x)));
}

inline double raiz(double x) { return _mm_cvtsd_f64(_mm_sqrt_pd(_mm_set1_pd(x))); }
