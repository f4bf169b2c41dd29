// The burn-rate table tabela_pq.txt: a header line, then rows of pressure,
// n and a (in that order), at most 10000 rows; and the lookup of the row that
// serves a chamber pressure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// Rows in file order; read-only after ler_tabela_pq.
struct TabelaPQ {
  std::int32_t n_linhas = 0;
  std::vector<double> p_tab;  ///< pressure, Pa
  std::vector<double> n_tab;  ///< exponent n
  std::vector<double> a_tab;  ///< coefficient a, m/s/Pa^n
};

inline constexpr std::int32_t kMaximoLinhasTabela = 10000;
inline constexpr const char* kArquivoTabela = "tabela_pq.txt";

/// Throws ErroES naming the file and the line on a failure, and when the
/// table holds no row.
TabelaPQ ler_tabela_pq(const std::string& caminho = kArquivoTabela);

class LeitorValores;
/// The same from a reader already open (for text held in memory).
TabelaPQ ler_tabela_pq(LeitorValores& arquivo);

struct ParametrosQueima {
  double a;
  double n;
};

/// The first row in file order whose pressure is at least p, else the last
/// row (also for a p that is not a number). The table has at least one row.
ParametrosQueima consulta_tabela(const TabelaPQ& tabela, double p);
/// The row consulta_tabela takes at p (the last when none reaches it).
std::size_t linha_da_tabela(const TabelaPQ& tabela, double p);
