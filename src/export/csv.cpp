#include "export/csv.h"

#include <charconv>

#include "export/decimal.h"

namespace {

void inteiro(std::string& s, std::int32_t v) {
  char buffer[16];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, v);
  s.append(buffer, r.ptr);
}

}  // namespace

std::string caminho_csv(const std::string& titulo_aparado, const PastaCorrida& pasta) {
  return pasta_output(pasta) + titulo_aparado + ".csv";
}

Saida abrir_csv(const std::string& titulo_aparado, const PastaCorrida& pasta,
                std::span<const ColunaMotor> motor) {
  Saida arquivo = Saida::criar(caminho_csv(titulo_aparado, pasta));
  std::string& s = arquivo.buffer();
  for (std::size_t c = 0; c < kColunasCsv.size(); ++c) {
    if (c > 0) s += ',';
    s += kColunasCsv[c];
  }
  for (const ColunaMotor& c : motor) {
    s += ',';
    s += c.nome;
  }
  s += '\n';
  arquivo.registro_concluido();
  return arquivo;
}

void escrever_linha_csv(Saida& arquivo, const LinhaHistorico& l, std::span<const double> fatores) {
  std::string& s = arquivo.buffer();
  inteiro(s, l.i);
  for (double v : reais_csv(l)) {
    s += ',';
    acrescentar_decimal_curto(s, v);
  }
  s += ',';
  inteiro(s, l.iteracoes);
  s += ',';
  acrescentar_decimal_curto(s, l.a);
  s += ',';
  acrescentar_decimal_curto(s, l.n);
  for (std::size_t c = 0; c < fatores.size(); ++c) {
    s += ',';
    if (c < l.motor.size()) acrescentar_decimal_curto(s, l.motor[c] * fatores[c]);
  }
  s += '\n';
  arquivo.registro_concluido();
}
