#include "export/decimal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {

/// Cuts trailing zeros after the point, keeping `minimo` decimals.
void cortar_zeros(std::string& s, std::size_t minimo) {
  const std::size_t ponto = s.find('.');
  if (ponto == std::string::npos) return;
  std::size_t fim = s.size();
  while (fim > ponto + 1 + minimo && s[fim - 1] == '0') --fim;
  if (minimo == 0 && fim == ponto + 1) fim = ponto;
  s.resize(fim);
}

// ISO 8859-1 0xC0 to 0xFF without their accents.
constexpr std::string_view kLatin1[64] = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O", "O", "O", "O", "O", "x", "O", "U", "U", "U", "U", "Y", "TH", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    "d", "n", "o", "o", "o", "o", "o", "?", "o", "u", "u", "u", "u", "y", "th", "y",
};

std::string_view sem_acento(unsigned char c) {
  if (c >= 0xC0) return kLatin1[c - 0xC0];
  return "?";
}

}  // namespace

std::string decimal_significativo(double v, int significativos) {
  if (!std::isfinite(v)) return "0";
  if (significativos < 1) significativos = 1;
  // d.ddddde+XX: the digits and the exponent after correct rounding.
  char buffer[64];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, std::abs(v),
                                               std::chars_format::scientific,
                                               significativos - 1);
  const std::string_view cientifico(buffer, static_cast<std::size_t>(r.ptr - buffer));
  const std::size_t e = cientifico.find('e');
  std::string algarismos;
  for (char c : cientifico.substr(0, e))
    if (c != '.') algarismos += c;
  int expoente = 0;
  std::string_view texto_expoente = cientifico.substr(e + 1);
  if (!texto_expoente.empty() && texto_expoente.front() == '+') texto_expoente.remove_prefix(1);
  std::from_chars(texto_expoente.data(), texto_expoente.data() + texto_expoente.size(), expoente);

  // The point goes after `posicao` digits of the mantissa.
  const long posicao = static_cast<long>(expoente) + 1;
  std::string s;
  if (std::signbit(v) && v != 0) s += '-';
  if (posicao <= 0) {
    s += "0.";
    s.append(static_cast<std::size_t>(-posicao), '0');
    s += algarismos;
  } else if (static_cast<std::size_t>(posicao) >= algarismos.size()) {
    s += algarismos;
    s.append(static_cast<std::size_t>(posicao) - algarismos.size(), '0');
  } else {
    s += algarismos.substr(0, static_cast<std::size_t>(posicao));
    s += '.';
    s += algarismos.substr(static_cast<std::size_t>(posicao));
  }
  cortar_zeros(s, 0);
  return s;
}

std::string decimal_fixo(double v, int casas) {
  if (!std::isfinite(v)) return "0.0";
  if (casas < 1) casas = 1;
  // Any finite double in fixed form: up to 309 digits before the point.
  char buffer[400];
  const std::to_chars_result r =
      std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, casas);
  std::string s(buffer, r.ptr);
  cortar_zeros(s, 1);
  return s;
}

void acrescentar_decimal_curto(std::string& destino, double v) {
  if (std::isnan(v)) {
    destino += "nan";  // to_chars would write "-nan" for a negative NaN
    return;
  }
  char buffer[32];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, v);
  destino.append(buffer, r.ptr);
}

std::string decimal_curto(double v) {
  std::string s;
  acrescentar_decimal_curto(s, v);
  return s;
}

std::string texto_ascii(const std::string& texto) {
  std::string s;
  for (std::size_t k = 0; k < texto.size(); ++k) {
    const unsigned char c = static_cast<unsigned char>(texto[k]);
    if (c >= 0x20 && c < 0x7F) {
      s += static_cast<char>(c);
      continue;
    }
    // U+0080 to U+00FF in UTF-8: C2 or C3, then a continuation byte.
    if ((c == 0xC2 || c == 0xC3) && k + 1 < texto.size()) {
      const unsigned char c2 = static_cast<unsigned char>(texto[k + 1]);
      if (c2 >= 0x80 && c2 <= 0xBF) {
        s += sem_acento(static_cast<unsigned char>(((c & 0x03) << 6) | (c2 & 0x3F)));
        ++k;
        continue;
      }
    }
    s += sem_acento(c);
  }
  return s;
}
