#include "corrida_python.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "ballistics/linhas.h"
#include "run/corrida.h"
#include "export/csv.h"
#include "report/avisos_simulacao.h"
#include "run/opcoes.h"
#include "text/erro.h"
#include "text/saida.h"

namespace {

/// The rows as the columns of the history CSV.
class DestinoColunas final : public DestinoLinhas {
 public:
  explicit DestinoColunas(ColunasHistorico& colunas) : c_(colunas) {}
  void linha(const LinhaHistorico& l) override {
    c_.i.push_back(l.i);
    const std::array<double, 11> reais = reais_csv(l);
    for (std::size_t k = 0; k < reais.size(); ++k) c_.reais[k].push_back(reais[k]);
    c_.iteracoes.push_back(l.iteracoes);
    c_.a.push_back(l.a);
    c_.n.push_back(l.n);
    for (std::size_t k = 0; k < c_.motor.size(); ++k)
      c_.motor[k].push_back(k < l.motor.size() ? l.motor[k] * c_.nomes_motor[k].fator : 0.0);
  }

 private:
  ColunasHistorico& c_;
};

/// Creates `caminho` as a folder unless it is one already.
void criar_pasta(const std::string& caminho) {
  if (::mkdir(caminho.c_str(), 0777) == 0 || errno == EEXIST) return;
  throw ErroES(ErroES::Tipo::saida, caminho, 0, "",
               std::string("nao foi possivel criar a pasta: ") + std::strerror(errno));
}

}  // namespace

ModeloCamara modelo_de_nome(const std::string& nome) {
  std::vector<std::string> textos = {"motor_sim", "--modelo", nome};
  char* argv[] = {textos[0].data(), textos[1].data(), textos[2].data(), nullptr};
  Opcoes opcoes;
  std::string erro;
  if (!ler_opcoes(3, argv, opcoes, erro)) throw py::value_error(erro);
  return opcoes.modelo;
}

CorridaPython simular_em_memoria(MotorLido motor, std::optional<TabelaPQ> tabela) {
  CorridaPython c;
  c.motor = std::move(motor.motor);
  c.tabela = std::move(tabela);

  // Read and checked by the run's preparation, whose warnings these are.
  Avisos avisos = std::move(motor.avisos);
  c.avisos_entrada = avisos.linhas;

  // The single run's phases, with no file and no console line: a type 4
  // front writes no frame file here (the animation is made by
  // escrever_em_pasta, which runs the motor again).
  const TabelaPQ* t = com_tabela(c.motor) && c.tabela ? &*c.tabela : nullptr;
  Simulacao s;
  c.historico.nomes_motor = conforme_motor(
      c.motor, [](const MotorEspecificado&) { return std::vector<ColunaMotor>{}; },
      [](const DescricaoMotor& d) { return colunas_do_motor(d); });
  c.historico.motor.assign(c.historico.nomes_motor.size(), {});
  DestinoColunas destino(c.historico);
  DestinoLinhas* const destinos[] = {&destino};
  simular_em_memoria(c.motor, t, s, destinos);
  c.totais = s.totais;
  c.fim = s.fim;
  // The figures of the report and of the thrust curve, by the program's own
  // computations: the curve is the rows' (t, F), as the .eng takes it.
  c.figuras = figuras_resultados(c.motor, c.totais);
  const std::vector<double>& tempo = c.historico.reais[0];
  const std::vector<double>& empuxo = c.historico.reais[1];
  c.nfpa = estatisticas_empuxo(tempo.data(), empuxo.data(), tempo.size());
  c.designacao = designacao_motor(c.nfpa.impulso_total, c.nfpa.empuxo_medio);
  avisos_da_simulacao(c.motor, c.totais, c.fim, avisos);
  c.avisos = std::move(avisos.linhas);
  return c;
}

OpcoesExportacao opcoes_de_argumentos(const std::vector<std::string>& argumentos) {
  std::vector<std::string> textos = {"motor_sim"};
  textos.insert(textos.end(), argumentos.begin(), argumentos.end());
  std::vector<char*> argv;
  for (std::string& t : textos) argv.push_back(t.data());
  argv.push_back(nullptr);
  Opcoes opcoes;
  std::string erro;
  if (!ler_opcoes(static_cast<int>(textos.size()), argv.data(), opcoes, erro))
    throw py::value_error(erro);
  return opcoes.exportacao;
}

std::vector<std::string> escrever_em_pasta(const CorridaPython& c, const std::string& pasta,
                                           const OpcoesExportacao& exportacao, bool plotar) {
  Avisos avisos;
  avisos.linhas = c.avisos_entrada;
  struct stat info;
  const int erro = ::stat(pasta.c_str(), &info) != 0 ? errno
                   : S_ISDIR(info.st_mode)             ? 0
                                                       : ENOTDIR;
  if (erro != 0)
    throw ErroES(ErroES::Tipo::saida, pasta, 0, "",
                 std::string("a pasta nao pode ser usada: ") + std::strerror(erro));
  const PastaCorrida onde{pasta};
  criar_pasta(pasta + "/output");
  if (tipo_de_grao(c.motor) == 4) criar_pasta(pasta + "/temp");
  Saida console = Saida::nula();
  escrever_corrida(c.motor, c.tabela ? &*c.tabela : nullptr, exportacao, plotar, console, avisos,
                   onde);
  return avisos.linhas;
}
