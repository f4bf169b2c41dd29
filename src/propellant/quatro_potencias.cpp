#include "propellant/quatro_potencias.h"

namespace {

KernelPotencias kernel_do_processador() {
  return avx_disponivel() ? KernelPotencias::avx : KernelPotencias::sse2;
}

}  // namespace

namespace detail {
KernelPotencias kernel_potencias = kernel_do_processador();
}  // namespace detail

bool avx_disponivel() {
  // GCC's test asks the system too (OSXSAVE and the register state of XCR0),
  // not only the CPU's flag.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx");
}

KernelPotencias kernel_potencias() { return detail::kernel_potencias; }

bool usar_kernel_potencias(KernelPotencias kernel) {
  if (kernel == KernelPotencias::avx && !avx_disponivel()) return false;
  detail::kernel_potencias = kernel;
  return true;
}
