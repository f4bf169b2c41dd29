// Starting the plotter: which program, with which argument vector, and what
// happens when none can be started.
#include "platform/plotador.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "apoio.h"
#include "text/saida.h"

namespace fs = std::filesystem;

namespace {

/// A stand-in plotter: logs its argument count and arguments, says one word
/// on standard output.
const char kPlotadorFalso[] =
    "#!/bin/sh\n"
    "{\n"
    "  printf 'argc=%s\\n' \"$#\"\n"
    "  for a in \"$@\"; do printf 'a=[%s]\\n' \"$a\"; done\n"
    "} >> \"${0%/*}/argv.log\"\n"
    "echo plotador\n";

/// Scratch working directory, entered for the test, and a PATH of our own
/// (restored afterwards) so that an installed gnuplot is out of sight.
class Plotador : public ::testing::Test {
 protected:
  void instalar(const fs::path& pasta, const std::string& conteudo, fs::perms modo) {
    fs::create_directories(pasta);
    apoio::escrever_arquivo(pasta / "gnuplot", conteudo);
    fs::permissions(pasta / "gnuplot", modo);
  }

  apoio::DiretorioDeTrabalho dir_{"vazio"};
  apoio::PathTrocado path_{(dir_ / "vazio").string()};
};

constexpr fs::perms kExecutavel = fs::perms::owner_all;
constexpr fs::perms kSoLeitura = fs::perms::owner_read | fs::perms::owner_write;

TEST_F(Plotador, LocalRecebeOCaminhoInteiroComoUmArgumento) {
  instalar(dir_ / "gnuplot", kPlotadorFalso, kExecutavel);
  // A gnuplot on PATH must not be chosen while ./gnuplot/gnuplot exists.
  instalar(dir_ / "vazio", "#!/bin/sh\necho errado >> path.log\n", kExecutavel);
  Saida console = Saida::console();
  const std::string caminhos[] = {
      "./output/teste_forca.gnu",
      "./output/a b'c;$(x)`y` \"z\" *_forca.gnu",
      "./output/  _Kn.gnu",
  };
  std::string esperado;
  for (const std::string& c : caminhos) {
    executar_plotador(c, console);
    esperado += "argc=1\na=[" + c + "]\n";
  }
  EXPECT_EQ(apoio::ler_arquivo(dir_ / "gnuplot/argv.log"), esperado);
  EXPECT_FALSE(fs::exists(dir_ / "path.log"));
}

TEST_F(Plotador, SemPastaLocalUsaOGnuplotDoPath) {
  instalar(dir_ / "vazio", kPlotadorFalso, kExecutavel);
  Saida console = Saida::console();
  executar_plotador("./output/t_ve.gnu", console);
  EXPECT_EQ(apoio::ler_arquivo(dir_ / "vazio/argv.log"), "argc=1\na=[./output/t_ve.gnu]\n");
}

// Text waiting in the console buffer goes out before the plotter speaks.
TEST_F(Plotador, ConsoleDescarregadoAntes) {
  instalar(dir_ / "gnuplot", kPlotadorFalso, kExecutavel);
  Saida console = Saida::console();
  ::testing::internal::CaptureStdout();
  console.buffer() += " ::: FIM DOS CALCULOS :::\r\n";
  executar_plotador("./output/t_fm.gnu", console);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), " ::: FIM DOS CALCULOS :::\r\nplotador\n");
}

// No plotter that can be started: one line on standard error, and the call
// returns so that the run goes on.
TEST_F(Plotador, SemPlotadorQueixaSeEContinua) {
  struct Caso {
    const char* nome;
    bool local_sem_permissao;
    const char* motivo;
  };
  const Caso casos[] = {
      {"nenhum", false, "No such file or directory"},
      {"local nao executavel", true, "Permission denied"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    if (c.local_sem_permissao) instalar(dir_ / "gnuplot", kPlotadorFalso, kSoLeitura);
    Saida console = Saida::console();
    ::testing::internal::CaptureStderr();
    executar_plotador("./output/a b_forca.gnu", console);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              std::string("motor_sim: imagens de ./output/a b_forca.gnu nao geradas: "
                          "nao foi possivel executar gnuplot: ") +
                  c.motivo + "\n");
  }
}

}  // namespace
