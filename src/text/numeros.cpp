#include "text/numeros.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool digitos(std::string_view s, std::size_t& i) {
  std::size_t inicio = i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  return i > inicio;
}

}  // namespace

bool analisar_inteiro(std::string_view texto, std::int32_t& valor, bool& fora_do_alcance) {
  fora_do_alcance = false;
  std::size_t i = 0;
  if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) ++i;
  if (!digitos(texto, i) || i != texto.size()) return false;
  // from_chars takes the minus sign but not the plus.
  std::string_view numero = texto.substr(texto[0] == '+' ? 1 : 0);
  auto r = std::from_chars(numero.data(), numero.data() + numero.size(), valor);
  if (r.ec == std::errc::result_out_of_range) {
    fora_do_alcance = true;
    return false;
  }
  return r.ec == std::errc() && r.ptr == numero.data() + numero.size();
}

bool analisar_real(std::string_view texto, double& valor, bool& fora_do_alcance) {
  fora_do_alcance = false;
  std::size_t i = 0;
  if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) ++i;
  bool antes = digitos(texto, i);
  bool depois = false;
  if (i < texto.size() && texto[i] == '.') {
    ++i;
    depois = digitos(texto, i);
  }
  if (!antes && !depois) return false;
  std::size_t mantissa = i;
  if (i < texto.size() && (texto[i] == 'e' || texto[i] == 'E' || texto[i] == 'd' || texto[i] == 'D')) {
    ++i;
    if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) ++i;
    if (!digitos(texto, i)) return false;
  }
  if (i != texto.size()) return false;

  // strtod reads the E form; the D exponent is rewritten as E first.
  char local[128];
  std::string grande;
  char* c = local;
  if (texto.size() + 1 > sizeof local) {
    grande.resize(texto.size() + 1);
    c = grande.data();
  }
  std::memcpy(c, texto.data(), texto.size());
  c[texto.size()] = '\0';
  if (mantissa < texto.size()) c[mantissa] = 'e';
  errno = 0;
  char* fim = nullptr;
  double v = std::strtod(c, &fim);
  if (fim != c + texto.size()) return false;
  if (errno == ERANGE && std::isinf(v)) {
    fora_do_alcance = true;
    return false;
  }
  valor = v;
  return true;
}

std::string real_em_texto(double v) {
  char b[32];
  const std::to_chars_result r = std::to_chars(b, b + sizeof b, v);
  return std::string(b, r.ptr);
}
