#include "export/csv.h"

#include <charconv>

#include "export/decimal.h"

namespace {

constexpr const char* kCabecalho =
    "i,t_s,F_N,r_mm_s,p_bar,Kn,mdot_g_s,Ve_m_s,x_mm,Cf,Isp_s,dp_Pa,iteracoes,a,n\n";

void inteiro(std::string& s, std::int32_t v) {
  char buffer[16];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, v);
  s.append(buffer, r.ptr);
}

}  // namespace

std::string caminho_csv(const std::string& titulo_aparado) {
  return "./output/" + titulo_aparado + ".csv";
}

Saida abrir_csv(const std::string& titulo_aparado) {
  Saida arquivo = Saida::criar(caminho_csv(titulo_aparado));
  arquivo.buffer() += kCabecalho;
  arquivo.registro_concluido();
  return arquivo;
}

void escrever_linha_csv(Saida& arquivo, const LinhaHistorico& l) {
  // The same conversions, in the same order of operations, as the history
  // file's row, so that both show the same doubles.
  const double reais[] = {l.tempo, l.Fd,       l.r * 1000, l.p / 100000, l.K,  l.fmt * 1000,
                          l.Ve,    l.x * 1000, l.Cf,       l.Is,         l.dp};
  std::string& s = arquivo.buffer();
  inteiro(s, l.i);
  for (double v : reais) {
    s += ',';
    acrescentar_decimal_curto(s, v);
  }
  s += ',';
  inteiro(s, l.iteracoes);
  s += ',';
  acrescentar_decimal_curto(s, l.a);
  s += ',';
  acrescentar_decimal_curto(s, l.n);
  s += '\n';
  arquivo.registro_concluido();
}
