// The four-lane AVX power, alone in a file compiled with -mavx (see
// CMakeLists.txt): SLEEF declares its AVX kernels only for such code, and
// nothing else of the program may be compiled for a CPU that might lack AVX.
// The file includes no header of the program or of the C++ library, only the
// intrinsics (always inlined) and SLEEF's declarations, so that no inline
// function shared with other files is emitted here with AVX instructions for
// the linker to keep.
#include <immintrin.h>
#include <sleef.h>

void potencias_avx(const double* base, const double* expoente, double* resultado) {
  _mm256_storeu_pd(resultado,
                   Sleef_powd4_u10avx(_mm256_loadu_pd(base), _mm256_loadu_pd(expoente)));
}
