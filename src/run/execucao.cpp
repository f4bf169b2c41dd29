#include "run/execucao.h"

#include <optional>

#include "ballistics/historico.h"
#include "input/parametros.h"
#include "input/tabela_pq.h"
#include "report/animacao.h"
#include "report/graficos.h"
#include "report/resultados.h"
#include "run/simulacao_motor.h"
#include "text/registro.h"

namespace {

/// The time-history file, created with its header once the grain is set up.
class AberturaHistorico final : public AberturaLinhas {
 public:
  explicit AberturaHistorico(const std::string& titulo) : titulo_(titulo) {}
  DestinoLinhas& abrir_linhas() override {
    historico_ = abrir_historico(titulo_);
    destino_.emplace(*historico_);
    return *destino_;
  }
  void fechar() {
    if (historico_) fechar_historico(*historico_);
  }

 private:
  const std::string& titulo_;
  std::optional<Saida> historico_;
  std::optional<DestinoHistorico> destino_;
};

}  // namespace

void executar_corrida(Saida& console, const OpcoesExportacao& exportacao) {
  (void)exportacao;
  Parametros parametros = ler_parametros();
  std::optional<TabelaPQ> tabela;
  if (parametros.tab_pq == 1) tabela = ler_tabela_pq();
  const TabelaPQ* tabela_em_uso = tabela ? &*tabela : nullptr;

  const std::string titulo = titulo_aparado(parametros);
  AberturaHistorico historico(titulo);
  Simulacao simulacao;
  simular_motor(parametros, tabela_em_uso, simulacao, historico, console);
  historico.fechar();
  static constexpr ItemRegistro kFim[] = {nova_linha(), nova_linha(), texto()};
  escrever_registro(console, kFim, {" ::: FIM DOS CALCULOS :::"});

  escrever_resultados(parametros, simulacao.totais);
  escrever_graficos(titulo, console);
  if (parametros.grao == 4) {
    if (parametros.freq > 0) escrever_animacao(titulo, parametros.comprimento, simulacao.grao, console);
    limpar_quadros(simulacao.grao);
  }
}
