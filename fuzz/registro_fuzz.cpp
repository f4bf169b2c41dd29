// Random descriptions and values: a field is always exactly as wide as its
// description says, the record ends in CR LF, and nothing crashes; the fast
// rounding of the reals, whenever it answers, gives the digits of to_chars.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "text/digitos.h"
#include "text/registro.h"

namespace {

struct Bytes {
  const std::uint8_t* p;
  std::size_t n;
  std::uint8_t u8() {
    if (n == 0) return 0;
    --n;
    return *p++;
  }
  std::int32_t inteiro32() {
    std::uint32_t b = 0;
    for (int i = 0; i < 4; ++i) b = (b << 8) | u8();
    return static_cast<std::int32_t>(b);
  }
  double real() {
    std::uint64_t b = 0;
    for (int i = 0; i < 8; ++i) b = (b << 8) | u8();
    double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  Bytes b{dados, tamanho};
  // One field of each kind, checked for its width alone.
  int w = b.u8() % 60;
  int d = b.u8() % 40;
  double x = b.real();
  std::int32_t i = b.inteiro32();
  for (int n : {5, 15, 16}) {
    DigitosDecimais r;
    if (!digitos_rapidos(x, n, r)) continue;
    const DigitosDecimais e = digitos_exatos(x, n);
    if (r.m != e.m || r.expoente != e.expoente) __builtin_trap();
  }
  const ItemRegistro campos[] = {sci(w, d), dfrac(w, d), inteiro(w)};
  for (const ItemRegistro& c : campos) {
    std::string s;
    const ItemRegistro desc[] = {texto("["), c, texto("]")};
    const ValorRegistro v[] = {c.tipo == ItemRegistro::Tipo::inteiro ? ValorRegistro(i) : ValorRegistro(x)};
    anexar_registro(s, desc, v);
    if (s.size() != static_cast<std::size_t>(w) + 4 || s.front() != '[' || s.substr(s.size() - 3) != "]\r\n")
      __builtin_trap();
  }

  // A random description over random values.
  std::vector<ItemRegistro> desc;
  std::vector<ValorRegistro> valores;
  std::vector<std::string> textos;
  textos.reserve(64);
  int n = b.u8() % 24;
  int grupos = 0;  // nested repeats multiply: keep the work bounded
  for (int k = 0; k < n; ++k) {
    std::uint8_t t = b.u8();
    int a = b.u8() % 50, e = b.u8() % 30;
    switch (t % 10) {
      case 0: desc.push_back(inteiro(a)); valores.emplace_back(b.inteiro32()); break;
      case 1: desc.push_back(sci(a, e)); valores.emplace_back(b.real()); break;
      case 2: desc.push_back(dfrac(a, e)); valores.emplace_back(b.real()); break;
      case 3: desc.push_back(texto()); textos.emplace_back(a, 'x'); valores.emplace_back(std::string_view(textos.back())); break;
      case 4: desc.push_back(texto("lit")); break;
      case 5: desc.push_back(col(a)); break;
      case 6: desc.push_back(skip(a)); break;
      case 7: desc.push_back(nova_linha()); break;
      case 8:
        if (++grupos <= 3) desc.push_back(grupo(e % 4));
        break;
      default: desc.push_back(fim_grupo()); break;
    }
    if (b.u8() % 4 == 0 && !valores.empty()) valores.pop_back();
  }
  std::string s;
  anexar_registro(s, desc, valores);
  if (s.size() < 2 || s.substr(s.size() - 2) != "\r\n") __builtin_trap();
  std::string livre;
  anexar_livre(livre, valores);
  if (livre.size() < 3 || livre[0] != ' ') __builtin_trap();
  return 0;
}
