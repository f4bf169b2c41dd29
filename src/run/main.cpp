// motor_sim: one batch run of the internal ballistics of a solid-propellant
// motor, from entrada.txt in the working directory to the files of ./output/.
// With no argument it does that run; the options (motor_sim --ajuda) add the
// exports and the sweep. Exit status: 0 at the normal end, 2 when an input
// file or an argument could not be read, 3 when an output file could not be
// created, written or closed, 4 when memory ran out, 5 when a sweep wrote
// every row but some of its cases are motors that a single run refuses (see
// text/erro.h), and 128 plus the signal's number when a signal stopped a
// sweep.
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "calibration/calibracao.h"
#include "input/propelentes_nomeados.h"
#include "platform/descritores.h"
#include "platform/sinais.h"
#include "run/execucao.h"
#include "run/opcoes.h"
#include "sweep/varredura.h"
#include "text/erro.h"
#include "text/saida.h"
#include "thermochemistry/ingredientes.h"
#include "thermochemistry/relatorio_equilibrio.h"

namespace {

/// A stopped sweep ends here, at once: a batch system gives little time
/// between its signal and the kill, and the cases still running are not
/// waited for.
void sair_ja(int codigo) { std::_Exit(codigo); }

}  // namespace

int main(int argc, char** argv) {
  garantir_descritores_padrao();
  ignorar_sinais_de_escrita();
  Opcoes opcoes;
  std::string erro_opcoes;
  if (!ler_opcoes(argc, argv, opcoes, erro_opcoes)) {
    std::fprintf(stderr, "motor_sim: %s\n", erro_opcoes.c_str());
    return kSaidaErroEntrada;
  }
  Saida console = Saida::console();
  int codigo = kSaidaNormal;
  try {
    switch (opcoes.acao) {
      case Opcoes::Acao::ajuda:
        console.buffer() += texto_ajuda();
        break;
      case Opcoes::Acao::versao:
        console.buffer() += texto_versao() + "\n";
        break;
      case Opcoes::Acao::propelentes:
        console.buffer() += texto_propelentes();
        break;
      case Opcoes::Acao::varredura:
        codigo = executar_varredura(opcoes.varredura, opcoes.modelo, opcoes.motor, sair_ja);
        break;
      case Opcoes::Acao::equilibrio: {
        // Every pressure solved before a byte is written: a recipe that
        // fails leaves standard output empty.
        const OpcoesEquilibrio& q = opcoes.equilibrio;
        const Receita receita = ler_receita(q.receita, "--equilibrio", 0);
        console.buffer() +=
            equilibrio_de_receita(receita, q.pressoes, q.expansao, q.csv, "--equilibrio");
        console.registro_concluido();
        break;
      }
      case Opcoes::Acao::corrida:
        executar_corrida(console, opcoes.exportacao, opcoes.modelo, opcoes.motor,
                         opcoes.escolhas);
        break;
      case Opcoes::Acao::calibracao:
        executar_calibracao(console, opcoes.calibracao, opcoes.modelo, opcoes.motor,
                            opcoes.escolhas);
        break;
    }
    console.fechar();
    return codigo;
  } catch (const ErroES& e) {
    std::fprintf(stderr, "%s\n", e.what());
    codigo = e.codigo_saida();
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "motor_sim: memoria insuficiente para a corrida\n");
    codigo = kSaidaErroMemoria;
  }
  return codigo;
}
