#include "sweep/csv.h"

#include <charconv>
#include <iterator>
#include <string_view>

#include "export/decimal.h"

namespace {

void anexar_inteiro(std::string& destino, std::int64_t v) {
  char texto[24];
  const auto r = std::to_chars(texto, texto + sizeof texto, v);
  destino.append(texto, r.ptr);
}

void anexar_numero(std::string& destino, double v) {
  acrescentar_decimal_curto(destino, v);
  destino += ',';
}

/// The row of a case with nothing simulated: the throat, every figure
/// empty (which a spreadsheet or pandas takes as missing), how it ended,
/// the warnings counted and the alertas.
void anexar_sem_figuras(std::string& d, const char* fim, const ResultadoCaso& r) {
  // Between the throat and fim.
  for (std::size_t c = 1; kColunasVarredura[c].nome != "fim"; ++c) d += ',';
  d += fim;
  d += ',';
  anexar_inteiro(d, r.figuras.avisos);
  d += ',';
  d += r.alertas;
  d += '\n';
}

}  // namespace

std::string cabecalho_csv(const Varredura& varredura) {
  std::string s = "caso,";
  for (const EixoVarredura& e : varredura.eixos) {
    s += e.campo->nome;
    s += ',';
  }
  for (std::size_t c = 0; c < std::size(kColunasVarredura); ++c) {
    if (c > 0) s += ',';
    s += kColunasVarredura[c].nome;
  }
  s += '\n';
  return s;
}

const char* texto_fim(FimQueima fim) {
  switch (fim) {
    case FimQueima::queimou: return "queimou";
    case FimQueima::frente_esgotada: return "frente_esgotada";
    case FimQueima::sem_passos:
    case FimQueima::limite_passos: break;
  }
  return "limite_passos";
}

void anexar_linha_csv(std::string& d, const Varredura& varredura, std::int64_t caso,
                      const ResultadoCaso& r) {
  const FigurasCaso& f = r.figuras;
  anexar_inteiro(d, caso);
  d += ',';
  for (std::size_t e = 0; e < varredura.eixos.size(); ++e) {
    anexar_valor(d, *varredura.eixos[e].campo, valor_no_eixo(varredura, caso, e));
    d += ',';
  }
  anexar_numero(d, f.d_garganta);
  if (r.sem_memoria) return anexar_sem_figuras(d, "sem_memoria", r);
  if (!r.recusa.empty()) return anexar_sem_figuras(d, "recusado", r);
  anexar_numero(d, f.totais.impulso_total);
  d += designacao_motor(f.curva.impulso_total, f.curva.empuxo_medio);
  d += ',';
  anexar_numero(d, f.curva.tempo_queima);
  anexar_numero(d, f.curva.empuxo_medio);
  anexar_numero(d, f.totais.empuxo_maximo);
  anexar_numero(d, f.totais.pressao_maxima);
  anexar_numero(d, f.relatorio.pressao_media_pa);
  anexar_numero(d, f.relatorio.impulso_especifico);
  anexar_numero(d, f.relatorio.impulso_especifico_real);
  anexar_numero(d, f.kn_inicial);
  anexar_numero(d, f.kn_max);
  anexar_numero(d, f.relatorio.massa_embarcada);
  anexar_inteiro(d, f.passos);
  d += ',';
  d += texto_fim(f.fim);
  d += ',';
  anexar_inteiro(d, f.avisos);
  d += ',';
  d += r.alertas;
  d += '\n';
}
