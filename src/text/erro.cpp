#include "text/erro.h"

#include <cstdio>

std::string texto_legivel(const std::string& texto) {
  constexpr std::size_t kMaximo = 80;
  std::string r;
  for (std::size_t i = 0; i < texto.size() && i < kMaximo; ++i) {
    unsigned char c = static_cast<unsigned char>(texto[i]);
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      r += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      r += hex;
    }
  }
  if (texto.size() > kMaximo) r += "...";
  return r;
}

std::string controles_escapados(std::string_view texto) {
  std::string r;
  r.reserve(texto.size());
  for (char ch : texto) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c != 0x7f) {
      r += ch;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      r += hex;
    }
  }
  return r;
}

ErroES::ErroES(Tipo tipo_, std::string arquivo_, int linha_, std::string campo_,
               std::string motivo_, std::string texto_)
    : tipo(tipo_),
      arquivo(std::move(arquivo_)),
      linha(linha_),
      campo(std::move(campo_)),
      motivo(std::move(motivo_)),
      texto(std::move(texto_)) {
  // motor_sim: entrada.txt, linha 3 (d_externo): valor real ilegivel: "abc"
  mensagem_ = "motor_sim: " + controles_escapados(arquivo);
  if (linha > 0) mensagem_ += ", linha " + std::to_string(linha);
  // The field may be a key as the input file wrote it: escaped and cut
  // as its value is, so that no file can write to the terminal through
  // the message, nor make a line of a megabyte.
  if (!campo.empty()) mensagem_ += " (" + texto_legivel(campo) + ")";
  mensagem_ += ": " + controles_escapados(motivo);
  if (!texto.empty()) mensagem_ += ": \"" + texto_legivel(texto) + "\"";
}

int ErroES::codigo_saida() const {
  switch (tipo) {
    case Tipo::entrada: return kSaidaErroEntrada;
    case Tipo::saida: return kSaidaErroSaida;
    case Tipo::memoria: return kSaidaErroMemoria;
  }
  return kSaidaErroSaida;
}
