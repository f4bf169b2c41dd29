#include "run/execucao.h"

#include <optional>

#include "ballistics/historico.h"
#include "ballistics/simulacao.h"
#include "export/exportacao.h"
#include "input/parametros.h"
#include "input/tabela_pq.h"
#include "platform/trava.h"
#include "report/animacao.h"
#include "report/graficos.h"
#include "report/resultados.h"
#include "run/simulacao_motor.h"
#include "text/avisos.h"
#include "text/registro.h"

namespace {

/// The time-history file and the exports asked for, created once the grain
/// is set up: a set-up that fails leaves no file behind.
class AberturaHistorico final : public AberturaLinhas {
 public:
  AberturaHistorico(const std::string& titulo, const OpcoesExportacao& exportacao,
                    const EstadoGrao& grao)
      : titulo_(titulo), exportacao_(exportacao), grao_(grao) {}

  DestinoLinhas& abrir_linhas() override {
    historico_ = abrir_historico(titulo_);
    exportar_.emplace(exportacao_, titulo_, grao_);
    destino_.emplace(*historico_, exportar_->destino());
    return *destino_;
  }

  /// Closes the history, then the CSV beside it.
  void fechar() {
    if (historico_) fechar_historico(*historico_);
    if (exportar_) exportar_->fechar_csv();
  }

  /// The thrust-curve files, when the rows were opened.
  void escrever_curva_motor(const Parametros& parametros, Avisos& avisos) {
    if (exportar_) exportar_->escrever_curva_motor(parametros, avisos);
  }

 private:
  const std::string& titulo_;
  const OpcoesExportacao& exportacao_;
  const EstadoGrao& grao_;
  std::optional<Saida> historico_;
  std::optional<Exportacao> exportar_;
  std::optional<DestinoHistorico> destino_;
};

}  // namespace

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

  const std::string titulo = titulo_aparado(parametros);
  Simulacao simulacao;
  AberturaHistorico historico(titulo, exportacao, simulacao.grao);
  simular_motor(parametros, tabela_em_uso, simulacao, historico, console);
  historico.fechar();
  static constexpr ItemRegistro kFim[] = {nova_linha(), nova_linha(), texto()};
  escrever_registro(console, kFim, {" ::: FIM DOS CALCULOS :::"});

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
  historico.escrever_curva_motor(parametros, avisos);
  escrever_avisos(avisos);
}
