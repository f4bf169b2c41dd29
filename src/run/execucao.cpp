#include "run/execucao.h"

#include <optional>

#include "export/corrida_arquivos.h"
#include "input/parametros.h"
#include "input/tabela_pq.h"
#include "text/avisos.h"

void executar_corrida(Saida& console, const OpcoesExportacao& exportacao,
                      ModeloCamara modelo) {
  // Read: the warnings about the values come before anything is written.
  Avisos avisos_entrada;
  Parametros parametros = ler_parametros(kArquivoParametros, avisos_entrada);
  parametros.modelo = modelo;
  verificar_parametros(parametros, avisos_entrada);
  escrever_avisos(avisos_entrada);
  std::optional<TabelaPQ> tabela;
  if (parametros.tab_pq == 1) tabela = ler_tabela_pq();

  // Set up, open, burn, tail off, close, report; the run's own warnings
  // after everything else.
  Avisos avisos;
  escrever_corrida(parametros, tabela ? &*tabela : nullptr, exportacao, true, console, avisos);
  escrever_avisos(avisos);
}
