#include "platform/memoria.h"

#include <unistd.h>

std::uint64_t memoria_fisica() {
  long paginas = ::sysconf(_SC_PHYS_PAGES);
  long tamanho = ::sysconf(_SC_PAGE_SIZE);
  if (paginas <= 0 || tamanho <= 0) return 0;
  return static_cast<std::uint64_t>(paginas) * static_cast<std::uint64_t>(tamanho);
}
