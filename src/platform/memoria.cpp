#include "platform/memoria.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The unified hierarchy seen from inside a container, then the memory
// controller of the older one.
constexpr const char* kArquivosCgroup[] = {"/sys/fs/cgroup/memory.max",
                                           "/sys/fs/cgroup/memory/memory.limit_in_bytes"};

std::uint64_t limite_dos_cgroups() {
  std::uint64_t menor = 0;
  for (const char* caminho : kArquivosCgroup) {
    std::ifstream arquivo(caminho);
    if (!arquivo) continue;
    std::string texto;
    // A few bytes are enough for any number of bytes.
    char bloco[64];
    arquivo.read(bloco, sizeof bloco);
    texto.assign(bloco, static_cast<std::size_t>(arquivo.gcount()));
    menor = menor_limite({menor, limite_cgroup(texto)});
  }
  return menor;
}

std::uint64_t limite_espaco_enderecos() {
  struct rlimit r;
  if (::getrlimit(RLIMIT_AS, &r) != 0 || r.rlim_cur == RLIM_INFINITY) return 0;
  return static_cast<std::uint64_t>(r.rlim_cur);
}

}  // namespace

std::uint64_t memoria_fisica() {
  long paginas = ::sysconf(_SC_PHYS_PAGES);
  long tamanho = ::sysconf(_SC_PAGE_SIZE);
  if (paginas <= 0 || tamanho <= 0) return 0;
  return static_cast<std::uint64_t>(paginas) * static_cast<std::uint64_t>(tamanho);
}

std::uint64_t limite_cgroup(std::string_view texto) {
  const auto branco = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!texto.empty() && branco(texto.front())) texto.remove_prefix(1);
  while (!texto.empty() && branco(texto.back())) texto.remove_suffix(1);
  std::uint64_t valor = 0;
  const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  if (erro != std::errc() || fim != texto.data() + texto.size()) return 0;
  return valor;
}

std::uint64_t menor_limite(std::initializer_list<std::uint64_t> limites) {
  std::uint64_t menor = 0;
  for (std::uint64_t v : limites)
    if (v != 0 && (menor == 0 || v < menor)) menor = v;
  return menor;
}

std::uint64_t memoria_disponivel() {
  return menor_limite({memoria_fisica(), limite_dos_cgroups(), limite_espaco_enderecos()});
}

namespace {

/// The address space this process has in use, from /proc/self/statm (its
/// first field, in pages); 0 when it cannot be read.
std::uint64_t espaco_em_uso() {
  std::ifstream arquivo("/proc/self/statm");
  std::uint64_t paginas = 0;
  if (!(arquivo >> paginas)) return 0;
  const long tamanho = ::sysconf(_SC_PAGE_SIZE);
  return tamanho > 0 ? paginas * static_cast<std::uint64_t>(tamanho) : 0;
}

std::uint64_t pilha_de_thread() {
  pthread_attr_t atributos;
  std::size_t tamanho = 0;
  if (::pthread_getattr_default_np(&atributos) == 0) {
    ::pthread_attr_getstacksize(&atributos, &tamanho);
    ::pthread_attr_destroy(&atributos);
  }
  return tamanho > 0 ? tamanho : std::uint64_t{8} << 20;
}

}  // namespace

std::int64_t threads_no_espaco_de_enderecos() {
  constexpr bool k32bits = sizeof(void*) == 4;
  std::uint64_t espaco = limite_espaco_enderecos();
  if (k32bits) espaco = menor_limite({espaco, std::uint64_t{3} << 30});
  if (espaco == 0) return 0;
  const std::uint64_t em_uso = espaco_em_uso();
  const std::uint64_t livre = espaco > em_uso ? espaco - em_uso : 0;
  const std::uint64_t arena = k32bits ? std::uint64_t{1} << 20 : std::uint64_t{64} << 20;
  const std::uint64_t por_thread = pilha_de_thread() + arena;
  const std::uint64_t n = livre / 2 / por_thread;
  return n > 0 ? static_cast<std::int64_t>(n) : 1;
}
