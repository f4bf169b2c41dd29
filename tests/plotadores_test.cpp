// The five plotter runs of a run overlap: each starts when its script is
// closed, all have ended before the run goes on, and what they say on
// standard error comes out whole and in script order.
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "apoio.h"
#include "platform/pastas.h"
#include "platform/plotador.h"
#include "report/graficos.h"
#include "text/erro.h"
#include "text/saida.h"

namespace fs = std::filesystem;

namespace {

/// A stand-in plotter. It marks its start, waits (up to 20 s) until as many
/// runs as the file `esperados` says have started, notes how many it saw,
/// then speaks two lines on standard error, the first script's run last, and
/// marks its end. On the animation script it only notes how many plot runs
/// had ended.
const char kPlotadorFalso[] =
    "#!/bin/sh\n"
    "nome=${1##*/}\n"
    "case \"$nome\" in *plot_gif.gnu) ls | grep -c '^fim-' > gif.log; exit 0;; esac\n"
    "esperados=$(cat esperados 2>/dev/null || echo 5)\n"
    "touch \"inicio-$nome\"\n"
    "i=0\n"
    "while [ \"$(ls | grep -c '^inicio-')\" -lt \"$esperados\" ] && [ $i -lt 400 ]; do\n"
    "  sleep 0.05; i=$((i + 1))\n"
    "done\n"
    "ls | grep -c '^inicio-' > \"viu-$nome\"\n"
    "case \"$nome\" in\n"
    "  *_forca.gnu) sleep 0.4;; *_pressao.gnu) sleep 0.3;; *_Kn.gnu) sleep 0.2;;\n"
    "  *_fm.gnu) sleep 0.1;;\n"
    "esac\n"
    "echo \"primeira linha de $nome\" >&2\n"
    "sleep 0.05\n"
    "echo \"segunda linha de $nome\" >&2\n"
    "touch \"fim-$nome\"\n";

const char* const kScripts[] = {"_forca.gnu", "_pressao.gnu", "_Kn.gnu", "_fm.gnu", "_ve.gnu"};

std::string mensagens(const std::string& titulo, int quantos) {
  std::string r;
  for (int k = 0; k < quantos; ++k) {
    const std::string nome = titulo + kScripts[k];
    r += "primeira linha de " + nome + "\nsegunda linha de " + nome + "\n";
  }
  return r;
}

class Plotadores : public ::testing::Test {
 protected:
  void instalar_plotador_falso() {
    fs::create_directory(dir_ / "gnuplot");
    apoio::escrever_arquivo(dir_ / "gnuplot/gnuplot", kPlotadorFalso);
    ::chmod((dir_ / "gnuplot/gnuplot").c_str(), 0755);
  }
  apoio::DiretorioDeTrabalho dir_{"output"};
};

TEST_F(Plotadores, OsCincoAoMesmoTempoEAsMensagensEmOrdem) {
  instalar_plotador_falso();
  Saida console = Saida::console();
  ::testing::internal::CaptureStderr();
  escrever_graficos("teste", console);
  const std::string erro = ::testing::internal::GetCapturedStderr();
  for (const char* s : kScripts) {
    const std::string nome = std::string("teste") + s;
    // Run one after the other, the first would have seen only itself.
    EXPECT_EQ(apoio::ler_arquivo(dir_ / ("viu-" + nome)), "5\n") << nome;
    EXPECT_TRUE(fs::exists(dir_ / ("fim-" + nome))) << nome << " not waited for";
  }
  EXPECT_EQ(erro, mensagens("teste", 5));
}

// A script that cannot be created stops the run, but the plotters already
// started are waited for and their messages come before the error.
TEST_F(Plotadores, UmScriptQueFalhaEsperaOsJaIniciados) {
  instalar_plotador_falso();
  apoio::escrever_arquivo(dir_ / "esperados", "2\n");
  fs::create_directory(dir_ / "output/teste_Kn.gnu");
  Saida console = Saida::console();
  ::testing::internal::CaptureStderr();
  EXPECT_THROW(escrever_graficos("teste", console), ErroES);
  const std::string erro = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(fs::exists(dir_ / "fim-teste_forca.gnu"));
  EXPECT_TRUE(fs::exists(dir_ / "fim-teste_pressao.gnu"));
  EXPECT_FALSE(fs::exists(dir_ / "inicio-teste_fm.gnu"));
  EXPECT_EQ(erro, mensagens("teste", 2));
}

TEST_F(Plotadores, SemPlotadorCincoQueixasEmOrdem) {
  fs::create_directory(dir_ / "vazio");
  std::string erro;
  {
    const apoio::PathTrocado sem_plotador((dir_ / "vazio").string());
    Saida console = Saida::console();
    ::testing::internal::CaptureStderr();
    escrever_graficos("t", console);
    erro = ::testing::internal::GetCapturedStderr();
  }
  std::string esperado;
  for (const char* s : kScripts)
    esperado += std::string("motor_sim: imagens de ./output/t") + s +
                " nao geradas: nao foi possivel executar gnuplot: No such file or directory\n";
  EXPECT_EQ(erro, esperado);
}

// The whole program: the animation's plotter starts only after the five plot
// runs have ended.
TEST(PlotadoresNaCorrida, AnimacaoDepoisDosCinco) {
  apoio::DiretorioTemporario dir;
  apoio::copiar_exemplo("knsu_frente_ativacao", dir.caminho());
  fs::create_directory(dir / "gnuplot");
  apoio::escrever_arquivo(dir / "gnuplot/gnuplot", kPlotadorFalso);
  ::chmod((dir / "gnuplot/gnuplot").c_str(), 0755);
  const apoio::Execucao e = apoio::executar_motor_sim(dir.caminho());
  ASSERT_EQ(e.status, 0) << e.erro;
  EXPECT_EQ(apoio::ler_arquivo(dir / "gif.log"), "5\n");
  EXPECT_EQ(e.erro, mensagens("knsu frente ativacao", 5));
}

// A run in another folder than the working directory: the scripts are
// written into its output/ and the plotter, the folder's own ./gnuplot/
// included, starts in it on the script's path from there, so that the
// scripts' relative names reach the run's files; the working directory is
// neither changed nor written to.
TEST(PlotadorNaPasta, ComecaNaPastaDaCorrida) {
  apoio::DiretorioDeTrabalho trabalho;
  apoio::DiretorioTemporario corrida{"output", "gnuplot"};
  apoio::escrever_arquivo(corrida / "gnuplot/gnuplot",
                          "#!/bin/sh\n[ -f \"$1\" ] && echo \"$(pwd) $1\" >> plotador.log\n");
  ::chmod((corrida / "gnuplot/gnuplot").c_str(), 0755);
  Saida console = Saida::nula();
  escrever_graficos("t", console, true, PastaCorrida{corrida.caminho().string()});
  const std::string log = apoio::ler_arquivo(corrida / "plotador.log");
  for (const char* script : kScripts) {
    const std::string linha =
        fs::canonical(corrida.caminho()).string() + " ./output/t" + script + "\n";
    EXPECT_NE(log.find(linha), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(corrida / "output" / (std::string("t") + script)));
  }
  EXPECT_EQ(fs::current_path(), trabalho.caminho());
  EXPECT_TRUE(fs::is_empty(trabalho.caminho()));
}

}  // namespace
