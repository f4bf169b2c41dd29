// The front animation of grain type 4: the outline file and the animation
// script byte for byte, the range bounds the plotter can read, a title with a
// quote, the clean-up that removes only the run's own files from ./temp/, and
// a real plotter run that must leave one GIF image per frame.
#include "report/animacao.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apoio.h"
#include "text/erro.h"
#include "text/saida.h"

namespace fs = std::filesystem;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

/// Every test runs inside a scratch directory with output/ and temp/.
class Animacao : public ::testing::Test {
 protected:
  /// Hides every plotter: the byte tests need only the script.
  void sem_plotador() { path_.emplace((dir_ / "sem_plotador").string()); }

  std::string ler(const std::string& nome) { return apoio::ler_arquivo(dir_ / nome); }

  apoio::DiretorioDeTrabalho dir_{"output", "temp"};
  std::optional<apoio::PathTrocado> path_;
  Saida console_ = Saida::console();
};

EstadoGrao grao_teste(std::int32_t n_quadros) {
  EstadoGrao g;
  g.L = 0.1;
  g.Re = 0.025;
  g.Ri = 0.01;
  g.n_quadros = n_quadros;
  return g;
}

const std::string kCabecalho =
    " set terminal gif animate delay 10 size 1280, 720\r\n"
    " set out './output/testeprogresso.gif'\r\n"
    " set style data lines\r\n"
    " set grid\r\n"
    " set xlabel 'x (m)'\r\n"
    " set ylabel 'r (m)'\r\n"
    "set xrange [  -0.1000E-02:   0.1010E+00]\r\n"
    "set yrange [  -0.1000E-02:   0.2600E-01]\r\n";

std::string quadro(const std::string& numero) {
  return " plot './temp/" + numero + ".txt' using 1:2 title 'Frente de chama' \\\r\n"
         " , './temp/grao.txt' using 1:2 title 'Gr\xe3o-propelente' lw 2 \r\n";
}

// The eight records, then one plot command per frame, named as the frame
// files are: past 99999 each frame keeps its own file.
TEST_F(Animacao, ScriptPorNumeroDeQuadros) {
  sem_plotador();
  struct Caso {
    std::int32_t n_quadros;
    std::string inicio;  ///< what the script begins with
    std::string fim;     ///< what it ends with
  };
  const Caso casos[] = {
      {0, kCabecalho, kCabecalho},
      {3, kCabecalho + quadro("00001") + quadro("00002") + quadro("00003"),
       quadro("00003")},
      {100001, kCabecalho + quadro("00001"),
       quadro("99999") + quadro("100000") + quadro("100001")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.n_quadros);
    escrever_animacao("teste", 0.1, grao_teste(c.n_quadros), console_);
    const std::string script = ler("output/testeplot_gif.gnu");
    // A six-digit frame number is one character longer.
    const std::size_t seis_digitos =
        c.n_quadros > 99999 ? static_cast<std::size_t>(c.n_quadros - 99999) : 0;
    const std::size_t tamanho = kCabecalho.size() +
                                static_cast<std::size_t>(c.n_quadros) * quadro("00001").size() +
                                seis_digitos;
    EXPECT_EQ(script.size(), tamanho);
    ASSERT_GE(script.size(), std::max(c.inicio.size(), c.fim.size()));
    EXPECT_EQ(script.substr(0, c.inicio.size()), c.inicio);
    EXPECT_EQ(script.substr(script.size() - c.fim.size()), c.fim);
  }
}

// Positions are written as reals (24-column fields), never as integers.
TEST_F(Animacao, Contorno) {
  sem_plotador();
  escrever_animacao("teste", 0.1, grao_teste(0), console_);
  const std::string zero = "  0.000000000000000E+000";
  const std::string L = "  0.100000000000000     ";
  const std::string Ri = "  1.000000000000000E-002";
  const std::string Re = "  2.500000000000000E-002";
  EXPECT_EQ(ler("temp/grao.txt"), " " + zero + Ri + "\r\n" +
                                  " " + L + Ri + "\r\n" +
                                  " " + L + Re + "\r\n" +
                                  " " + zero + Re + "\r\n" +
                                  " " + zero + Ri + "\r\n");
}

// The bounds keep the 13 columns of a D-exponent field with the letter E; the
// forms without any letter pass unchanged.
TEST_F(Animacao, LimitesDaFaixa) {
  sem_plotador();
  struct Caso {
    double L;
    const char* registro7;
  };
  const Caso casos[] = {
      {0.1, "set xrange [  -0.1000E-02:   0.1010E+00]"},
      {99.999, "set xrange [  -0.1000E-02:   0.1000E+03]"},
      {-0.00225, "set xrange [  -0.1000E-02:  -0.1250E-02]"},
      {1e200, "set xrange [  -0.1000E-02:   0.1000+201]"},
      {kNaN, "set xrange [  -0.1000E-02:          NaN]"},
      {-kInf, "set xrange [  -0.1000E-02:    -Infinity]"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.registro7);
    escrever_animacao("teste", c.L, grao_teste(0), console_);
    const auto linhas = apoio::linhas_crlf(ler("output/testeplot_gif.gnu"));
    ASSERT_GE(linhas.size(), 8u);
    EXPECT_EQ(linhas[6], c.registro7);
  }
}

// Inside the plotter string the quote is doubled; the file names keep it.
TEST_F(Animacao, TituloComAspa) {
  sem_plotador();
  escrever_animacao("it's", 0.1, grao_teste(0), console_);
  const auto linhas = apoio::linhas_crlf(ler("output/it'splot_gif.gnu"));
  ASSERT_GE(linhas.size(), 2u);
  EXPECT_EQ(linhas[1], " set out './output/it''sprogresso.gif'");
}

TEST_F(Animacao, PastaAusentePara) {
  sem_plotador();
  for (const char* pasta : {"output", "temp"}) {
    SCOPED_TRACE(pasta);
    fs::remove_all(dir_ / pasta);
    EXPECT_THROW(escrever_animacao("teste", 0.1, grao_teste(0), console_), ErroES);
    fs::create_directory(dir_ / pasta);
  }
}

TEST_F(Animacao, LimpezaRemoveSoOsArquivosDaExecucao) {
  for (const char* nome : {"00001.txt", "00002.txt", "00003.txt", "00004.txt", "grao.txt",
                           "notes.txt"}) {
    apoio::escrever_arquivo(dir_ / "temp" / nome, "x");
  }
  apoio::escrever_arquivo(dir_ / "output/teste.txt", "x");
  testing::internal::CaptureStderr();
  limpar_quadros(grao_teste(3));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  for (const char* nome : {"00001.txt", "00002.txt", "00003.txt", "grao.txt"}) {
    EXPECT_FALSE(fs::exists(dir_ / "temp" / nome)) << nome;
  }
  // Not written by this run: a frame number beyond n_quadros, the user's file.
  EXPECT_TRUE(fs::exists(dir_ / "temp/00004.txt"));
  EXPECT_TRUE(fs::exists(dir_ / "temp/notes.txt"));
  EXPECT_TRUE(fs::exists(dir_ / "output/teste.txt"));
}

// With freq <= 0 nothing was written: the missing outline is no failure.
TEST_F(Animacao, LimpezaSemQuadrosNemContorno) {
  apoio::escrever_arquivo(dir_ / "temp/notes.txt", "x");
  testing::internal::CaptureStderr();
  limpar_quadros(grao_teste(0));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(fs::exists(dir_ / "temp/notes.txt"));

  fs::remove_all(dir_ / "temp");
  testing::internal::CaptureStderr();
  limpar_quadros(grao_teste(0));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A file that cannot be removed is told once and the rest still goes.
TEST_F(Animacao, LimpezaSegueAposUmaFalha) {
  apoio::escrever_arquivo(dir_ / "temp/00001.txt", "x");
  fs::create_directory(dir_ / "temp/00002.txt");
  apoio::escrever_arquivo(dir_ / "temp/00002.txt/dentro", "x");
  apoio::escrever_arquivo(dir_ / "temp/grao.txt", "x");
  testing::internal::CaptureStderr();
  limpar_quadros(grao_teste(2));
  const std::string erro = testing::internal::GetCapturedStderr();
  EXPECT_NE(erro.find("./temp/00002.txt"), std::string::npos) << erro;
  EXPECT_EQ(erro.find('\n'), erro.size() - 1) << erro;
  EXPECT_FALSE(fs::exists(dir_ / "temp/00001.txt"));
  EXPECT_FALSE(fs::exists(dir_ / "temp/grao.txt"));
}

// --- A real plotter run ----------------------------------------------------


TEST_F(Animacao, PlotadorFazUmaImagemPorQuadro) {
  if (!apoio::gnuplot_no_path()) GTEST_SKIP() << "gnuplot is not on PATH";
  const char* quadros[] = {
      " 0.0 0.012\r\n 0.05 0.01\r\n 0.1 0.01\r\n",
      " 0.0 0.018\r\n 0.05 0.014\r\n 0.1 0.014\r\n",
      " 0.0 0.025\r\n 0.05 0.02\r\n 0.1 0.02\r\n",
  };
  for (int k = 0; k < 3; ++k) {
    apoio::escrever_arquivo(dir_ / ("temp/0000" + std::to_string(k + 1) + ".txt"), quadros[k]);
  }
  escrever_animacao("teste", 0.1, grao_teste(3), console_);
  const fs::path imagem = dir_ / "output/testeprogresso.gif";
  ASSERT_TRUE(fs::exists(imagem));
  const apoio::Gif g = apoio::ler_gif(apoio::ler_arquivo(imagem));
  EXPECT_TRUE(g.completo);
  EXPECT_EQ(g.largura, 1280u);
  EXPECT_EQ(g.altura, 720u);
  EXPECT_EQ(g.imagens, 3);
}

}  // namespace
