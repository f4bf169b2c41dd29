// Every shipped example motor, run as a user runs it: the time history is
// well formed and physically consistent, the report's ejected mass is what
// the rows add up to, and (with gnuplot installed) the images are made.
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apoio.h"

namespace {

namespace fs = std::filesystem;

/// The first item of each value line of entrada.txt.
std::vector<std::string> valores(const std::string& entrada) {
  std::vector<std::string> r;
  std::istringstream s(entrada);
  std::string linha;
  while (std::getline(s, linha)) {
    std::istringstream l(linha);
    std::string item;
    if (l >> item) r.push_back(item);
  }
  return r;
}

double numero(const std::string& s) {
  std::string t = s;
  for (char& c : t)
    if (c == 'D' || c == 'd') c = 'E';
  return std::stod(t);
}

double coluna(const std::string& linha, int k) {  // 1-based field of a row
  static const int inicio[] = {0, 0, 8, 23, 38, 53, 68, 83, 98, 113, 128, 143, 158, 173, 181, 196};
  static const int largura[] = {0, 8, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 8, 15, 15};
  return std::stod(linha.substr(inicio[k], largura[k]));
}

/// The value printed before `rotulo` in the report (sci(22,15) of the masses).
double valor_antes(const std::string& relatorio, const std::string& rotulo) {
  std::size_t p = relatorio.find(rotulo);
  if (p == std::string::npos || p < 22) return std::nan("");
  return std::stod(relatorio.substr(p - 22, 22));
}

class Exemplo : public ::testing::TestWithParam<std::string> {};

TEST_P(Exemplo, RodaCompletoEConsistente) {
  apoio::DiretorioTemporario d;
  apoio::copiar_exemplo(GetParam(), d.caminho());
  const std::vector<std::string> v = valores(apoio::ler_arquivo(d / "entrada.txt"));
  ASSERT_EQ(v.size(), 22u);
  // The examples' titles are quoted and may hold blanks.
  const std::string entrada = apoio::ler_arquivo(d / "entrada.txt");
  const std::string titulo = entrada.substr(1, entrada.find('\'', 1) - 1);
  const int grao = std::stoi(v[5]), freq = std::stoi(v[6]);
  const double dt = numero(v[12]);
  const int max_passos = std::stoi(v[13]), max_iter = std::stoi(v[14]);

  const bool com_plotador = apoio::gnuplot_no_path();
  apoio::Arranjo arranjo;
  if (!com_plotador) arranjo.path = "/nonexistent";
  apoio::Execucao e = apoio::executar_motor_sim(d.caminho(), arranjo);
  ASSERT_EQ(e.status, 0) << e.erro;
  EXPECT_NE(e.saida.find("  ::: INCIANDO CALCULOS :::\r\n"), std::string::npos);
  EXPECT_NE(e.saida.find("  ::: DESPRESSURIZOU :::\r\n\r\n\r\n ::: FIM DOS CALCULOS :::\r\n"),
            std::string::npos);

  std::vector<std::string> linhas = apoio::linhas_crlf(apoio::ler_arquivo(d / "output" / (titulo + ".txt")));
  ASSERT_EQ(linhas.back(), "");
  linhas.pop_back();
  ASSERT_GT(linhas.size(), 100u);
  ASSERT_LT(static_cast<int>(linhas.size()) - 1, max_passos) << "the run should end by itself";

  double soma_fluxo = 0, x_queima = 0;
  int linhas_queima = 0;
  bool em_despressurizacao = false;
  for (std::size_t k = 1; k < linhas.size(); ++k) {
    const std::string& l = linhas[k];
    ASSERT_EQ(l.size(), 211u) << "row " << k;
    EXPECT_EQ(coluna(l, 1), static_cast<double>(k));
    EXPECT_NEAR(coluna(l, 2), static_cast<double>(k) * dt, 1e-4 * static_cast<double>(k) * dt);
    EXPECT_LT(coluna(l, 13), max_iter / 2.0) << "row " << k << " needed many trials";
    EXPECT_GT(coluna(l, 5), 1.0) << "row " << k;  // above the ambient pressure
    soma_fluxo += coluna(l, 7);
    if (coluna(l, 4) == 0) {
      em_despressurizacao = true;
      EXPECT_EQ(coluna(l, 6), 0.0) << "row " << k;
      EXPECT_EQ(coluna(l, 9), x_queima) << "row " << k;
    } else {
      EXPECT_FALSE(em_despressurizacao) << "burning row " << k << " after the tail-off began";
      x_queima = coluna(l, 9);
      ++linhas_queima;
    }
  }
  if (grao == 4) {
    EXPECT_FALSE(em_despressurizacao);
  } else {
    ASSERT_TRUE(em_despressurizacao);
    EXPECT_LE(coluna(linhas.back(), 3), 0.3);
    EXPECT_GT(coluna(linhas[linhas.size() - 2], 3), 0.3);
  }

  const std::string relatorio = apoio::ler_arquivo(d / "output" / (titulo + "_resultados.txt"));
  const double ejetada = valor_antes(relatorio, " = Massa de g\xe1s ejetada ");
  const double embarcada = valor_antes(relatorio, " = Massa total embarcada de propelente no motor ");
  // Column 7 holds g/s to five digits: the sum of the rows gives the mass to 1e-4.
  EXPECT_NEAR(ejetada, dt * soma_fluxo / 1000, 1e-4 * ejetada);
  EXPECT_LT(ejetada, embarcada);
  EXPECT_GT(ejetada, 0.3 * embarcada);

  if (!com_plotador) return;
  for (const char* sufixo : {"_forca.png", "_pressao.png", "_Kn.png", "fm.png", "ve.png"}) {
    EXPECT_EQ(apoio::tamanho_png(apoio::ler_arquivo(d / "output" / (titulo + sufixo))),
              std::make_pair(1280u, 720u)) << sufixo;
  }
  if (grao == 4 && freq > 0) {
    apoio::Gif g = apoio::ler_gif(apoio::ler_arquivo(d / "output" / (titulo + "progresso.gif")));
    EXPECT_TRUE(g.completo);
    EXPECT_EQ(g.largura, 1280u);
    EXPECT_EQ(g.altura, 720u);
    EXPECT_EQ(g.imagens, linhas_queima / freq);
    EXPECT_FALSE(fs::exists(d / "temp/00001.txt"));
  }
}

INSTANTIATE_TEST_SUITE_P(Exemplos, Exemplo, ::testing::ValuesIn(apoio::exemplos()),
                         [](const auto& info) { return info.param; });

}  // namespace
