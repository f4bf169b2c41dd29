// A design sweep: the cases of the sweep file over the motor of entrada.txt,
// run on worker threads, their rows written in case order into
// ./output/varredura.csv (or one part of it, ./output/varredura_parteK-de-N.csv,
// for spreading a sweep over machines). The file is the same bytes whatever
// the number of threads.
#pragma once

#include <cstdint>
#include <string>

#include "input/parametros.h"
#include "input/tabela_pq.h"
#include "sweep/arquivo_varredura.h"
#include "sweep/opcoes_varredura.h"
#include "text/saida.h"

/// Reads the sweep file, entrada.txt and (when a case needs it)
/// tabela_pq.txt, and only then creates the CSV and runs the cases. Throws
/// ErroES: a reading error leaves nothing written.
/// Every case runs under `modelo` unless the sweep file varies it.
void executar_varredura(const OpcoesVarredura& opcoes, ModeloCamara modelo);

/// "./output/varredura.csv", or "./output/varredura_parteK-de-N.csv".
std::string caminho_csv(const OpcoesVarredura& opcoes);

/// The case numbers of part `parte` of `partes`: those whose number modulo
/// `partes` is parte - 1, in increasing order.
struct CasosDaParte {
  std::int64_t primeiro = 1;
  std::int64_t passo = 1;
  std::int64_t quantos = 0;
};
CasosDaParte casos_da_parte(std::int64_t casos, std::int32_t parte, std::int32_t partes);

/// Runs the cases on `threads` threads (at least 1, at most one a case)
/// and appends the header and their rows to `csv`, in case order. A progress
/// line goes to standard error when `progresso` is set and the sweep has run
/// for more than a second. `tabela` serves the cases whose tab_pq is 1.
/// Rethrows the first failure of a case after every thread has stopped.
void rodar_varredura(const Parametros& base, const TabelaPQ* tabela,
                     const Varredura& varredura, const CasosDaParte& casos,
                     int threads, Saida& csv, bool progresso);
