#include "platform/processador.h"

#include <sched.h>
#include <thread>
#include <unistd.h>

int nucleos_disponiveis() {
  cpu_set_t conjunto;
  CPU_ZERO(&conjunto);
  if (::sched_getaffinity(0, sizeof conjunto, &conjunto) == 0) {
    const int n = CPU_COUNT(&conjunto);
    if (n > 0) return n;
  }
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? static_cast<int>(n) : 1;
}

bool erro_padrao_e_terminal() { return ::isatty(STDERR_FILENO) == 1; }
