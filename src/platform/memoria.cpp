#include "platform/memoria.h"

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
