#include "run/execucao.h"

#include <optional>

#include "ballistics/historico.h"
#include "ballistics/simulacao.h"
#include "export/exportacao.h"
#include "grain/grao.h"
#include "input/parametros.h"
#include "input/tabela_pq.h"
#include "platform/trava.h"
#include "report/animacao.h"
#include "report/graficos.h"
#include "report/resultados.h"
#include "text/avisos.h"
#include "text/registro.h"

void executar_corrida(Saida& console, const OpcoesExportacao& exportacao) {
  Avisos avisos_entrada;
  Parametros parametros = ler_parametros(kArquivoParametros, avisos_entrada);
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

  EstadoGrao grao;
  preparar_grao(parametros, grao, console);

  const std::string titulo = titulo_aparado(parametros);
  Saida historico = abrir_historico(titulo);
  Exportacao exportar(exportacao, titulo, grao);
  DestinoHistorico destino(historico, exportar.destino());
  EstadoCamara camara = estado_inicial(parametros);
  TotaisSimulacao totais;
  if (tabela_em_uso) {
    ParametrosQueima q = consulta_tabela(*tabela_em_uso, parametros.p_atm);
    parametros.a = q.a;
    parametros.n = q.n;
  }
  escrever_livre(console, {" ::: INCIANDO CALCULOS :::"});

  FimQueima fim = simular_queima(parametros, tabela_em_uso, grao, camara, totais, destino, console);
  escrever_livre(console, {" ::: DESPRESSURIZOU :::"});
  if (havera_despressurizacao(parametros, fim, camara))
    simular_despressurizacao(parametros, tabela_em_uso, grao, camara, totais, destino);
  fechar_historico(historico);
  exportar.fechar_csv();
  static constexpr ItemRegistro kFim[] = {nova_linha(), nova_linha(), texto()};
  escrever_registro(console, kFim, {" ::: FIM DOS CALCULOS :::"});

  escrever_resultados(parametros, totais);
  escrever_graficos(titulo, console);
  if (parametros.grao == 4) {
    if (parametros.freq > 0) escrever_animacao(titulo, parametros.comprimento, grao, console);
    limpar_quadros(grao);
  }

  avisos_da_simulacao(parametros, totais, fim, avisos);
  // The motor files come last, so that a failure on them never costs the
  // run its own files.
  exportar.escrever_curva_motor(parametros, avisos);
  escrever_avisos(avisos);
}
