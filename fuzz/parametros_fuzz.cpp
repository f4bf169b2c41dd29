// Any bytes as entrada.txt (any line ends, a byte-order mark, any title):
// the reader either returns the 22 values, with a title that can name a file
// and warnings that are single lines, or throws its one error type; it never
// crashes.
#include <cstdint>
#include <string>

#include "input/leitor.h"
#include "input/parametros.h"
#include "text/avisos.h"
#include "text/erro.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  try {
    // The constructor refuses a line beyond kMaximoLinha with the same error.
    LeitorValores f("entrada.txt", std::string(reinterpret_cast<const char*>(dados), tamanho));
    Avisos avisos;
    Parametros p = ler_parametros(f, avisos);
    verificar_parametros(p, avisos);
    if (p.titulo.size() != kComprimentoTitulo) __builtin_trap();
    for (char c : titulo_aparado(p))
      if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) __builtin_trap();
    for (const std::string& a : avisos.linhas)
      if (a.find_first_of("\r\n") != std::string::npos) __builtin_trap();
  } catch (const ErroES& e) {
    if (e.arquivo != "entrada.txt") __builtin_trap();
  }
  return 0;
}
