#include "run/corrida.h"

#include <optional>

#include "ballistics/fila_linhas.h"
#include "ballistics/historico.h"
#include "ballistics/simulacao.h"
#include "export/exportacao.h"
#include "platform/trava.h"
#include "report/animacao.h"
#include "report/avisos_simulacao.h"
#include "report/figura_porta.h"
#include "report/graficos.h"
#include "report/resultados.h"
#include "text/registro.h"

void escrever_corrida(const Parametros& lidos, const TabelaPQ* tabela,
                      const OpcoesExportacao& exportacao, bool plotar, Saida& console,
                      Avisos& avisos, const PastaCorrida& pasta) {
  // The table lookups change a and n as the run goes; the report echoes
  // them as they end, as the single run's does.
  Parametros parametros = lidos;
  const TabelaPQ* tabela_em_uso = parametros.tab_pq == 1 ? tabela : nullptr;

  // Held to the end of the run, plots and clean-up included. Grain type 4
  // also writes and removes files in the temp folder.
  TravaPasta trava_output = travar_pasta(pasta_output(pasta), avisos);
  TravaPasta trava_temp;
  if (parametros.grao == 4) trava_temp = travar_pasta(pasta_temp(pasta), avisos);

  const std::string titulo = titulo_aparado(parametros);
  Simulacao simulacao;
  preparar_simulacao(parametros, tabela_em_uso, simulacao, console);
  simulacao.grao.pasta_quadros = pasta_temp(pasta);

  Saida historico = abrir_historico(titulo, pasta);
  DestinoHistorico destino_historico(historico);
  Exportacao exportar(exportacao, titulo, simulacao.grao, pasta,
                      conforme_motor(
                          parametros, [] { return std::vector<ColunaMotor>{}; },
                          [](const DescricaoMotor& motor) { return colunas_do_motor(motor); }));
  // The history and the CSV, in that order, then the curve. The two files
  // read the row alone, so they are written from a thread of their own
  // where the loop writes nothing else as it runs; each phase ends with
  // every row written (or its failure thrown), so what follows comes in the
  // order it always did.
  ListaDestinos arquivos;
  arquivos.adicionar(destino_historico);
  exportar.adicionar_csv(arquivos);
  std::optional<FilaLinhas> fila;
  ListaDestinos destinos = arquivos;
  if (linhas_em_fila_servem(parametros)) {
    fila.emplace(arquivos, simulacao.colunas_motor.size());
    destinos = ListaDestinos{};
    destinos.adicionar(*fila);
  }
  exportar.adicionar_curva(destinos);
  const auto esvaziar = [&] {
    if (fila) fila->esvaziar();
  };

  escrever_livre(console, {" ::: INCIANDO CALCULOS :::"});
  simular_queima(parametros, tabela_em_uso, simulacao, destinos, console);
  esvaziar();
  escrever_livre(console, {" ::: DESPRESSURIZOU :::"});
  if (havera_despressurizacao(parametros, simulacao))
    simular_despressurizacao(parametros, tabela_em_uso, simulacao, destinos);
  esvaziar();

  fechar_historico(historico);
  exportar.fechar_csv();
  static constexpr ItemRegistro kFim[] = {nova_linha(), nova_linha(), texto()};
  escrever_registro(console, kFim, {" ::: FIM DOS CALCULOS :::"});

  escrever_resultados(parametros, simulacao.totais, pasta);
  escrever_graficos(titulo, console, plotar, pasta);
  conforme_motor(
      parametros, [] {},
      [&](const DescricaoMotor& motor) {
        escrever_figuras_porta(motor, titulo, console, plotar, pasta);
      });
  if (parametros.grao == 4) {
    if (parametros.freq > 0)
      escrever_animacao(titulo, parametros.comprimento, simulacao.grao, console, plotar, pasta);
    limpar_quadros(simulacao.grao, pasta);
  }

  avisos_da_simulacao(parametros, simulacao.totais, simulacao.fim, avisos);
  // The motor files come last, so that a failure on them never costs the
  // run its own files.
  exportar.escrever_curva_motor(parametros, avisos);
}
