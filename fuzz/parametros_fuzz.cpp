// Any bytes as entrada.txt: the reader either returns the 22 values or throws
// its one error type; it never crashes.
#include <cstdint>
#include <string>

#include "input/parametros.h"
#include "text/erro.h"
#include "text/leitor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  LeitorValores f("entrada.txt", std::string(reinterpret_cast<const char*>(dados), tamanho));
  try {
    Parametros p = ler_parametros(f);
    if (p.titulo.size() != kComprimentoTitulo) __builtin_trap();
  } catch (const ErroES& e) {
    if (e.arquivo != "entrada.txt") __builtin_trap();
  }
  return 0;
}
