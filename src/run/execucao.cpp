#include "run/execucao.h"

#include <optional>

#include "ballistics/historico.h"
#include "ballistics/simulacao.h"
#include "export/exportacao.h"
#include "input/parametros.h"
#include "input/tabela_pq.h"
#include "platform/trava.h"
#include "report/animacao.h"
#include "report/avisos_simulacao.h"
#include "report/graficos.h"
#include "report/resultados.h"
#include "text/avisos.h"
#include "text/registro.h"

void executar_corrida(Saida& console, const OpcoesExportacao& exportacao,
                      ModeloCamara modelo) {
  // Read.
  Avisos avisos_entrada;
  Parametros parametros = ler_parametros(kArquivoParametros, avisos_entrada);
  parametros.modelo = modelo;
  verificar_parametros(parametros, avisos_entrada);
  escrever_avisos(avisos_entrada);
  std::optional<TabelaPQ> tabela;
  if (parametros.tab_pq == 1) tabela = ler_tabela_pq();
  const TabelaPQ* tabela_em_uso = tabela ? &*tabela : nullptr;

  // Held to the end of the run, plots and clean-up included. Grain type 4
  // also writes and removes files in ./temp/.
  Avisos avisos;
  TravaPasta trava_output = travar_pasta("./output/", avisos);
  TravaPasta trava_temp;
  if (parametros.grao == 4) trava_temp = travar_pasta("./temp/", avisos);

  // Set up: a set-up that fails (the front of a type 4 grain too large for
  // memory) leaves no file behind.
  const std::string titulo = titulo_aparado(parametros);
  Simulacao simulacao;
  preparar_simulacao(parametros, tabela_em_uso, simulacao, console);

  // Open: the history, then the exports beside it.
  Saida historico = abrir_historico(titulo);
  DestinoHistorico destino_historico(historico);
  Exportacao exportar(exportacao, titulo, simulacao.grao);
  ListaDestinos destinos;
  destinos.adicionar(destino_historico);
  exportar.adicionar_destinos(destinos);

  // Burn, tail off.
  escrever_livre(console, {" ::: INCIANDO CALCULOS :::"});
  simular_queima(parametros, tabela_em_uso, simulacao, destinos, console);
  escrever_livre(console, {" ::: DESPRESSURIZOU :::"});
  if (havera_despressurizacao(parametros, simulacao))
    simular_despressurizacao(parametros, tabela_em_uso, simulacao, destinos);

  // Close.
  fechar_historico(historico);
  exportar.fechar_csv();
  static constexpr ItemRegistro kFim[] = {nova_linha(), nova_linha(), texto()};
  escrever_registro(console, kFim, {" ::: FIM DOS CALCULOS :::"});

  // Report.
  escrever_resultados(parametros, simulacao.totais);
  escrever_graficos(titulo, console);
  if (parametros.grao == 4) {
    if (parametros.freq > 0)
      escrever_animacao(titulo, parametros.comprimento, simulacao.grao, console);
    limpar_quadros(simulacao.grao);
  }

  avisos_da_simulacao(parametros, simulacao.totais, simulacao.fim, avisos);
  // The motor files come last, so that a failure on them never costs the
  // run its own files.
  exportar.escrever_curva_motor(parametros, avisos);
  escrever_avisos(avisos);
}
