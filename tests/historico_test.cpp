// The time-history file: header literals at their columns, 211-column rows
// in the units of the file.
#include "ballistics/historico.h"

#include <gtest/gtest.h>

#include "apoio.h"

namespace {

std::string historico_com(const std::vector<LinhaHistorico>& linhas) {
  apoio::DiretorioDeTrabalho dir{"output"};
  Saida s = abrir_historico("teste 1");
  for (const LinhaHistorico& l : linhas) escrever_linha_historico(s, l);
  fechar_historico(s);
  return apoio::ler_arquivo(dir / "output" / "teste 1.txt");
}

TEST(Historico, Caminho) {
  EXPECT_EQ(caminho_historico("teste 1"), "./output/teste 1.txt");
  EXPECT_EQ(caminho_historico(""), "./output/.txt");
}

TEST(Historico, CabecalhoComLiteraisNasColunas) {
  const std::string conteudo = historico_com({});
  const std::vector<std::string> linhas = apoio::linhas_crlf(conteudo);
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_EQ(linhas[1], "");
  const std::string& h = linhas[0];
  struct Caso {
    std::size_t coluna;
    std::string literal;
  } casos[] = {
      {1, "#"},           {8, "i"},          {15, "tempo (s)"},  {30, "Fd (N)"},
      {45, "r (mm/s)"},   {60, "p (bar)"},   {75, "K (adim.)"},  {90, "fmt (kg/s)"},
      {105, "Ve (m/s)"},  {120, "x (mm)"},   {135, "Cf (adim.)"}, {150, "Is (s)"},
      {165, "dp (Pa)"},   {175, "itera\xe7\xf5" "es"}, {190, "a"}, {205, "n"},
  };
  std::string esperado;
  for (const Caso& c : casos) {
    esperado.resize(c.coluna - 1, ' ');
    esperado += c.literal;
  }
  EXPECT_EQ(h, esperado);
  EXPECT_EQ(h.size(), 205u);  // nothing after the last literal
  EXPECT_EQ(h.substr(174, 9), "itera\xe7\xf5" "es");
  EXPECT_EQ(static_cast<unsigned char>(h[179]), 0xE7u);
  EXPECT_EQ(static_cast<unsigned char>(h[180]), 0xF5u);
}

TEST(Historico, LinhaDe211ColunasNasUnidadesDoArquivo) {
  LinhaHistorico l;
  l.i = 12;
  l.tempo = 0.012;
  l.Fd = 250.5;
  l.r = 0.0075;        // m/s -> 7.5 mm/s
  l.p = 2500000;       // Pa -> 25 bar
  l.K = 300;
  l.fmt = 0.125;       // kg/s -> 125 g/s
  l.Ve = 1000;
  l.x = 0.0023;        // m -> 2.3 mm
  l.Cf = 1.25;
  l.Is = 102;
  l.dp = 0.5;
  l.iteracoes = 7;
  l.a = 8.26e-5;
  l.n = 0.319;
  const std::vector<std::string> linhas = apoio::linhas_crlf(historico_com({l, l}));
  ASSERT_EQ(linhas.size(), 4u);
  EXPECT_EQ(linhas[1], linhas[2]);
  const std::string& r = linhas[1];
  ASSERT_EQ(r.size(), 211u);
  EXPECT_EQ(r,
            "      12"
            "     1.2000E-02     2.5050E+02     7.5000E+00     2.5000E+01     3.0000E+02"
            "     1.2500E+02     1.0000E+03     2.3000E+00     1.2500E+00     1.0200E+02"
            "     5.0000E-01"
            "       7"
            "     8.2600E-05     3.1900E-01");
}

}  // namespace
