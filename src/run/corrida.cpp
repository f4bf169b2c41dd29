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

void escrever_corrida(const Motor& motor, const TabelaPQ* tabela,
                      const OpcoesExportacao& exportacao, bool plotar, Saida& console,
                      Avisos& avisos, const PastaCorrida& pasta) {
  const TabelaPQ* tabela_em_uso = com_tabela(motor) ? tabela : nullptr;
  const bool frente = tipo_de_grao(motor) == 4;

  // Held to the end of the run, plots and clean-up included. Grain type 4
  // also writes and removes files in the temp folder.
  TravaPasta trava_output = travar_pasta(pasta_output(pasta), avisos);
  TravaPasta trava_temp;
  if (frente) trava_temp = travar_pasta(pasta_temp(pasta), avisos);

  const std::string titulo = titulo_aparado(motor);
  Simulacao simulacao;
  preparar_simulacao(motor, tabela_em_uso, simulacao, console);
  simulacao.grao.pasta_quadros = pasta_temp(pasta);

  Saida historico = abrir_historico(titulo, pasta);
  DestinoHistorico destino_historico(historico);
  Exportacao exportar(exportacao, titulo, simulacao.grao, pasta,
                      conforme_motor(
                          motor,
                          [](const MotorEspecificado&) { return std::vector<ColunaMotor>{}; },
                          [](const DescricaoMotor& d) { return colunas_do_motor(d); }));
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
  if (linhas_em_fila_servem(motor)) {
    fila.emplace(arquivos, simulacao.colunas_motor.size());
    destinos = ListaDestinos{};
    destinos.adicionar(*fila);
  }
  exportar.adicionar_curva(destinos);
  const auto esvaziar = [&] {
    if (fila) fila->esvaziar();
  };

  escrever_livre(console, {" ::: INCIANDO CALCULOS :::"});
  simular_queima(motor, tabela_em_uso, simulacao, destinos, console);
  esvaziar();
  escrever_livre(console, {" ::: DESPRESSURIZOU :::"});
  if (havera_despressurizacao(motor, simulacao))
    simular_despressurizacao(motor, tabela_em_uso, simulacao, destinos);
  esvaziar();

  fechar_historico(historico);
  exportar.fechar_csv();
  static constexpr ItemRegistro kFim[] = {nova_linha(), nova_linha(), texto()};
  escrever_registro(console, kFim, {" ::: FIM DOS CALCULOS :::"});

  // The table lookups change a and n as the run goes; the report echoes
  // them as they end.
  escrever_resultados(motor, simulacao.totais, pasta, simulacao.a, simulacao.n);
  escrever_graficos(titulo, console, plotar, pasta);
  conforme_motor(
      motor, [](const MotorEspecificado&) {},
      [&](const DescricaoMotor& d) { escrever_figuras_porta(d, titulo, console, plotar, pasta); });
  if (frente) {
    if (simulacao.grao.freq > 0)
      escrever_animacao(titulo, comprimento_do_motor(motor), simulacao.grao, console, plotar,
                        pasta);
    limpar_quadros(simulacao.grao, pasta);
  }

  avisos_da_simulacao(motor, simulacao.totais, simulacao.fim, avisos);
  // The motor files come last, so that a failure on them never costs the
  // run its own files.
  exportar.escrever_curva_motor(motor, avisos);
}
