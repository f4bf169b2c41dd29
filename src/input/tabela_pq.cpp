#include "input/tabela_pq.h"

#include <string_view>

#include "input/leitor.h"
#include "text/erro.h"

TabelaPQ ler_tabela_pq(const std::string& caminho) {
  LeitorValores f = LeitorValores::abrir(caminho);
  return ler_tabela_pq(f);
}

TabelaPQ ler_tabela_pq(LeitorValores& f) {
  f.pular_linha("cabecalho");
  // Only lines that hold something are rows: the empty line that an editor
  // leaves at the end of a table is not a row that pass two must find.
  TabelaPQ t;
  t.n_linhas = f.contar_linhas_preenchidas(kMaximoLinhasTabela);
  if (t.n_linhas == 0)
    throw ErroES(ErroES::Tipo::entrada, f.nome(), f.linha() + 1, "p",
                 "a tabela nao tem nenhuma linha de dados depois do cabecalho");
  t.p_tab.resize(static_cast<std::size_t>(t.n_linhas));
  t.n_tab.resize(static_cast<std::size_t>(t.n_linhas));
  t.a_tab.resize(static_cast<std::size_t>(t.n_linhas));
  static constexpr std::string_view kCampos[] = {"p", "n", "a"};
  for (std::size_t j = 0; j < t.p_tab.size(); ++j) {
    double linha[3];
    f.ler_reais(linha, 3, kCampos);
    t.p_tab[j] = linha[0];
    t.n_tab[j] = linha[1];
    t.a_tab[j] = linha[2];
  }
  return t;
}

std::size_t linha_da_tabela(const TabelaPQ& tabela, double p) {
  // File order decides: the first row whose pressure reaches p serves it, so
  // unsorted tables keep their meaning. A NaN p matches no row.
  std::size_t j = tabela.p_tab.size() - 1;
  for (std::size_t k = 0; k < tabela.p_tab.size(); ++k) {
    if (tabela.p_tab[k] >= p) {
      j = k;
      break;
    }
  }
  return j;
}

ParametrosQueima consulta_tabela(const TabelaPQ& tabela, double p) {
  const std::size_t j = linha_da_tabela(tabela, p);
  return {tabela.a_tab[j], tabela.n_tab[j]};
}
