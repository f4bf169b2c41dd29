// The five plot scripts, byte for byte, and the plotter run on each of them:
// a recording stand-in at ./gnuplot/gnuplot, and the real gnuplot when it is
// installed.
#include "report/graficos.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apoio.h"
#include "text/erro.h"
#include "text/saida.h"

namespace fs = std::filesystem;

namespace {

/// A scratch working directory with output/, entered for the test.
class Graficos : public ::testing::Test {
 protected:
  /// A stand-in plotter that logs, per run, its arguments, its standard
  /// input, how many scripts exist so far and a copy of the script it got,
  /// each run into files named after its script (the runs overlap); it
  /// fails on purpose, which must change nothing.
  void instalar_plotador_falso() {
    fs::create_directory(dir_ / "gnuplot");
    apoio::escrever_arquivo(dir_ / "gnuplot/gnuplot",
                            "#!/bin/sh\n"
                            "nome=${1##*/}\n"
                            "{\n"
                            "  printf 'argc=%s\\n' \"$#\"\n"
                            "  printf '0=[%s]\\n' \"$0\"\n"
                            "  for a in \"$@\"; do printf 'a=[%s]\\n' \"$a\"; done\n"
                            "  printf 'stdin=%s\\n' \"$(readlink /proc/$$/fd/0)\"\n"
                            "} >> \"plotador-$nome.log\"\n"
                            "ls output | grep -c '\\.gnu$' > \"scripts-$nome.log\"\n"
                            "cat -- \"$1\" >> \"copia-$nome.log\"\n"
                            "exit 3\n");
    ::chmod((dir_ / "gnuplot/gnuplot").c_str(), 0755);
  }

  apoio::DiretorioDeTrabalho dir_{"output"};
};

/// The script of one plot, as the plotter must read it. `citado` is the
/// title with its quotes doubled.
std::string script(const std::string& citado, const std::string& imagem,
                   const std::string& eixo_y, const std::string& coluna) {
  return " set term png nocrop enhanced size 1280, 720\r\n"
         " set out './output/" + citado + imagem + "'\r\n"
         " set style data lines\r\n"
         " set grid\r\n"
         " set xlabel 't (s)'\r\n"
         " " + eixo_y + "\r\n"
         " set timestamp\r\n"
         "plot './output/" + citado + ".txt' using 2:" + coluna +
         " notitle with lines linetype -1 linewidth 2\r\n";
}

struct Plot {
  const char* script;
  const char* imagem;
  const char* eixo_y;
  const char* coluna;
};

const Plot kPlots[] = {
    {"_forca.gnu", "_forca.png", "set ylabel 'F (N)'", "3"},
    {"_pressao.gnu", "_pressao.png", "set ylabel 'press\xe3o (bar)'", "5"},
    {"_Kn.gnu", "_Kn.png", "set ylabel 'Kn (adim)'", "6"},
    {"_fm.gnu", "fm.png", "set ylabel 'Fluxo de Massa (g/s)'", "7"},
    {"_ve.gnu", "ve.png", "set ylabel 'Velocidade de Eje\xe7\xe3o (m/s)'", "8"},
};

TEST(EntreAspas, DobraAsAspasSimples) {
  EXPECT_EQ(entre_aspas_plotador("teste"), "teste");
  EXPECT_EQ(entre_aspas_plotador("a'b''"), "a''b''''");
  EXPECT_EQ(entre_aspas_plotador(""), "");
}

// Each script is complete and closed when the plotter is started on it, the
// ones before it exist already, and the path arrives as one argument however
// many blanks, quotes and shell characters the title holds.
TEST_F(Graficos, ScriptsExatosECadaPlotadorLeOSeuInteiro) {
  struct Caso {
    const char* titulo;
    const char* citado;
  };
  const Caso casos[] = {
      {"teste", "teste"},
      {"a b'c;$(x)", "a b''c;$(x)"},
  };
  instalar_plotador_falso();
  Saida console = Saida::console();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.titulo);
    for (const Plot& p : kPlots) {
      const std::string nome = std::string(c.titulo) + p.script;
      for (const char* log : {"plotador-", "scripts-", "copia-"})
        fs::remove(dir_ / (log + nome + ".log"));
    }
    fs::remove_all(dir_ / "output");
    fs::create_directory(dir_ / "output");

    escrever_graficos(c.titulo, console);

    int n = 0;
    for (const Plot& p : kPlots) {
      const std::string nome = std::string(c.titulo) + p.script;
      const std::string caminho = "./output/" + nome;
      const std::string conteudo = script(c.citado, p.imagem, p.eixo_y, p.coluna);
      EXPECT_EQ(apoio::ler_arquivo(dir_ / caminho), conteudo) << caminho;
      EXPECT_EQ(apoio::ler_arquivo(dir_ / ("plotador-" + nome + ".log")),
                "argc=1\n0=[./gnuplot/gnuplot]\na=[" + caminho + "]\nstdin=/dev/null\n");
      EXPECT_GE(std::stoi(apoio::ler_arquivo(dir_ / ("scripts-" + nome + ".log"))), ++n)
          << caminho;
      EXPECT_EQ(apoio::ler_arquivo(dir_ / ("copia-" + nome + ".log")), conteudo) << caminho;
    }
  }
}

// A title of 128 characters still gives single records of 201 characters
// (the plot line) and 160 (the output line of the pressure plot).
TEST_F(Graficos, TituloLongoCabeEmUmaLinha) {
  instalar_plotador_falso();
  Saida console = Saida::console();
  const std::string titulo(128, 'x');
  escrever_graficos(titulo, console);
  const std::vector<std::string> l =
      apoio::linhas_crlf(apoio::ler_arquivo(dir_ / ("output/" + titulo + "_pressao.gnu")));
  ASSERT_EQ(l.size(), 9u);
  EXPECT_EQ(l[1].size(), 160u);
  EXPECT_EQ(l[7].size(), 201u);
}

TEST_F(Graficos, SemOutputEhErroES) {
  instalar_plotador_falso();
  fs::remove(dir_ / "output");
  Saida console = Saida::console();
  EXPECT_THROW(escrever_graficos("teste", console), ErroES);
  EXPECT_FALSE(fs::exists(dir_ / "plotador-teste_forca.gnu.log"));
}


// The real plotter reads the scripts and the time history and writes five
// 1280 x 720 images, also for a title with a quote and shell characters.
TEST_F(Graficos, GnuplotDesenhaAsCincoImagens) {
  if (!apoio::gnuplot_no_path()) GTEST_SKIP() << "gnuplot is not on PATH";
  Saida console = Saida::console();
  for (const std::string titulo : {"teste", "a b'c;$(x)"}) {
    SCOPED_TRACE(titulo);
    std::string historico = "# i t F ...\r\n";
    for (int i = 1; i <= 5; ++i) {
      const std::string v = std::to_string(i);
      historico += "    " + v + "  0.00" + v;
      for (int c = 3; c <= 15; ++c) historico += "  " + std::to_string(i * c) + ".5";
      historico += "\r\n";
    }
    apoio::escrever_arquivo(dir_ / ("output/" + titulo + ".txt"), historico);

    escrever_graficos(titulo, console);

    for (const Plot& p : kPlots) {
      const fs::path imagem = dir_ / ("output/" + titulo + p.imagem);
      ASSERT_TRUE(fs::exists(imagem)) << imagem;
      const std::string png = apoio::ler_arquivo(imagem);
      ASSERT_GE(png.size(), 24u) << imagem;
      EXPECT_EQ(png.substr(1, 3), "PNG") << imagem;
      EXPECT_EQ(png.substr(12, 4), "IHDR") << imagem;
      EXPECT_EQ(apoio::tamanho_png(png), std::make_pair(1280u, 720u)) << imagem;
    }
  }
}

}  // namespace
