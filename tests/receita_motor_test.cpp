// A described motor whose propellant is a recipe: the bands' k, M and T come
// from the equilibrium, and they give the chamber model the equilibrium's
// characteristic velocity; the motor then runs; a band that still gives k,
// M or T, an unknown ingredient, or a recipe with a built-in propellant is
// refused at its line.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "apoio.h"
#include "ballistics/bocal.h"
#include "input/motor_arquivo.h"
#include "propellant/propelente_motor.h"
#include "text/erro.h"
#include "thermochemistry/gas_da_receita.h"

namespace {

std::string motor(const std::string& propelente, const std::string& faixas) {
  return "[grao]\ntipo = BATES\nd_externo = 54 mm\nd_alma = 20 mm\ncomprimento = 90 mm\n"
         "quantidade = 2\n\n[propelente]\nnome = KNSB\nmassa_especifica = 1800 kg/m3\n" +
         propelente + "\n" + faixas + "\n[bocal]\ngarganta = 10 mm\n";
}

const std::string kFaixas =
    "[faixa]\np_min = 0 MPa\np_max = 0.807 MPa\na = 1.925326e-06\nn = 0.625\n"
    "[faixa]\np_min = 0.807 MPa\np_max = 7 MPa\na = 0.009528121\nn = -0.0145\n";

// c* of the chamber model with a band's gas: p At over the choked flow.
TEST(ReceitaNoMotor, FaixasDaoOCEstrelaDoEquilibrio) {
  const DescricaoMotor m =
      ler_motor_texto("m.txt", motor("receita = KNO3 65, sorbitol 35", kFaixas));
  const Receita r = ler_receita("KNO3 65, sorbitol 35", "t", 0);
  ASSERT_EQ(m.propelente.faixas.size(), 2u);
  const double meios[] = {0.5 * 0.807e6, 0.5 * (0.807e6 + 7e6)};
  for (int i = 0; i < 2; ++i) {
    const FaixaPropelente& f = m.propelente.faixas[i];
    const GasDaReceita g = gas_da_receita(r, meios[i], "t", 0);
    const PropriedadesGas gas = propriedades_faixa(f, 1.0);
    EXPECT_EQ(gas.fracao_condensada, 0.0);
    const double At = 1e-4, p = 3e6;
    const double c_modelo = p * At / fluxo_massa_bocal(p, 1.0, gas.k, gas.R, gas.T_chama, 1.0, At);
    EXPECT_NEAR(c_modelo, g.c_estrela, 1e-6 * g.c_estrela) << i;
    // k the chamber's isentropic exponent, T its temperature, M within
    // half a percent of the mixture's mass over its gas moles.
    EXPECT_GT(f.k, 1.11);
    EXPECT_LT(f.k, 1.14);
    EXPECT_GT(f.T, 1500);
    EXPECT_LT(f.T, 1610);
    EXPECT_GT(f.M, 38.5);
    EXPECT_LT(f.M, 40.3);
  }
  EXPECT_EQ(m.propelente.receita, "KNO3 65, sorbitol 35");
}

// A named propellant with a recipe keeps the table's bands (their burn
// rates) and takes their gas from the recipe.
TEST(ReceitaNoMotor, PropelenteNomeadoComReceita) {
  const DescricaoMotor tabela = ler_motor_texto(
      "m.txt", "[grao]\ntipo = BATES\nd_externo = 54 mm\nd_alma = 20 mm\ncomprimento = 90 mm\n"
               "[propelente]\nnome = KNSB Nakka\n[bocal]\ngarganta = 10 mm\n");
  const DescricaoMotor m = ler_motor_texto(
      "m.txt", "[grao]\ntipo = BATES\nd_externo = 54 mm\nd_alma = 20 mm\ncomprimento = 90 mm\n"
               "[propelente]\nnome = KNSB Nakka\nreceita = KNO3 65, sorbitol 35\n"
               "[bocal]\ngarganta = 10 mm\n");
  ASSERT_EQ(m.propelente.faixas.size(), tabela.propelente.faixas.size());
  const Receita r = ler_receita("KNO3 65, sorbitol 35", "t", 0);
  for (std::size_t i = 0; i < m.propelente.faixas.size(); ++i) {
    const FaixaPropelente& f = m.propelente.faixas[i];
    EXPECT_EQ(f.a, tabela.propelente.faixas[i].a) << i;
    EXPECT_EQ(f.n, tabela.propelente.faixas[i].n) << i;
    const double meio = 0.5 * (f.p_min + f.p_max);
    const GasDaReceita g = gas_da_receita(r, meio > 2 * 101325.0 ? meio : 2 * 101325.0, "t", 0);
    EXPECT_EQ(f.k, g.k) << i;
    EXPECT_EQ(f.M, g.M) << i;
    EXPECT_EQ(f.T, g.T) << i;
  }
}

TEST(ReceitaNoMotor, Erros) {
  struct {
    std::string texto;
    int linha;
    const char* motivo;
  } casos[] = {
      {motor("receita = KNO3 65, unobtainium 35", kFaixas), 11, "ingrediente desconhecido"},
      {motor("receita = KNO3 65, sorbitol 35", kFaixas + "k = 1.13\n"), 17,
       "com a receita do propelente, k, M e T vem do equilibrio"},
      {motor("embutido = 0\na = 1e-4\nn = 0.3\nreceita = KNO3 65, sorbitol 35", ""), 14,
       "um propelente embutido nao tem receita"},
      {motor("receita = sorbitol 100", kFaixas), 11, "a receita nao tem oxidante (KNO3 ou AP)"},
      {motor("receita = KNO3 65, sorbitol 35\nT = 1600 K", kFaixas), 12,
       "com a receita do propelente, k, M e T vem do equilibrio"},
  };
  for (const auto& c : casos) {
    try {
      ler_motor_texto("m.txt", c.texto);
      ADD_FAILURE() << "aceitou:\n" << c.texto;
    } catch (const ErroES& e) {
      EXPECT_EQ(e.arquivo, "m.txt");
      EXPECT_EQ(e.linha, c.linha) << e.what();
      EXPECT_EQ(e.motivo, c.motivo) << e.what();
    }
  }
}

TEST(ReceitaNoMotor, Roda) {
  apoio::DiretorioTemporario dir;
  apoio::escrever_arquivo(dir.caminho() / "motor.txt",
                          motor("receita = KNO3 65, sorbitol 35", kFaixas));
  std::filesystem::create_directory(dir.caminho() / "output");
  const apoio::Execucao r =
      apoio::executar_motor_sim(dir.caminho(), {.argumentos = {"--motor", "motor.txt"}});
  EXPECT_EQ(r.status, 0) << r.erro;
  // The report's echo of the motor names the recipe its bands come from.
  std::string relatorios;
  for (const auto& f : std::filesystem::directory_iterator(dir.caminho() / "output"))
    relatorios += apoio::ler_arquivo(f.path());
  EXPECT_NE(relatorios.find("  receita: KNO3 65, sorbitol 35 (k, M e T de cada faixa: o "
                            "equilibrio no meio da faixa)"),
            std::string::npos);
}

// The oxidiser's share as a sweep axis: one row per share, the impulse
// moving with it; a share out of range, or a motor without a recipe, stops
// the sweep naming the line.
TEST(ReceitaNoMotor, VarreduraDaFracaoDeOxidante) {
  apoio::DiretorioTemporario dir;
  const std::string com = motor("receita = KNO3 65, sorbitol 35", kFaixas);
  apoio::escrever_arquivo(dir.caminho() / "motor.txt", com);
  apoio::escrever_arquivo(dir.caminho() / "v.txt", "fracao_oxidante = 0.55 0.65 0.75\n");
  std::filesystem::create_directory(dir.caminho() / "output");
  apoio::Execucao r = apoio::executar_motor_sim(
      dir.caminho(), {.argumentos = {"--motor", "motor.txt", "--varrer", "v.txt"}});
  ASSERT_EQ(r.status, 0) << r.erro;
  const std::string csv = apoio::ler_arquivo(dir.caminho() / "output" / "varredura.csv");
  const std::vector<std::string> linhas = [&] {
    std::vector<std::string> v;
    std::size_t i = 0;
    while (i < csv.size()) {
      const std::size_t f = csv.find('\n', i);
      v.push_back(csv.substr(i, f - i));
      i = f + 1;
    }
    return v;
  }();
  ASSERT_EQ(linhas.size(), 4u) << csv;
  EXPECT_EQ(linhas[0].rfind("caso,fracao_oxidante,", 0), 0u) << linhas[0];
  EXPECT_EQ(linhas[2].rfind("2,0.65,", 0), 0u) << linhas[2];
  const auto impulso = [](const std::string& l) {
    std::size_t c = 0;
    for (int k = 0; k < 3; ++k) c = l.find(',', c) + 1;
    return std::stod(l.substr(c));
  };
  EXPECT_NE(impulso(linhas[1]), impulso(linhas[2]));
  EXPECT_NE(impulso(linhas[2]), impulso(linhas[3]));

  struct {
    std::string motor, varredura, mensagem;
  } erros[] = {
      {com, "\nfracao_oxidante = 0.5 1.2\n", "linha 2 (fracao_oxidante): fracao de massa acima"},
      {motor("", "[faixa]\np_min = 0 MPa\np_max = 7 MPa\na = 1e-4\nn = 0.3\nk = 1.13\n"
                 "M = 39.9\nT = 1600\n"),
       "fracao_oxidante = 0.6\n",
       "o propelente do motor nao tem receita"},
  };
  for (const auto& e : erros) {
    apoio::escrever_arquivo(dir.caminho() / "motor.txt", e.motor);
    apoio::escrever_arquivo(dir.caminho() / "v.txt", e.varredura);
    r = apoio::executar_motor_sim(
        dir.caminho(), {.argumentos = {"--motor", "motor.txt", "--varrer", "v.txt"}});
    EXPECT_EQ(r.status, 2) << e.mensagem;
    EXPECT_NE(r.erro.find(e.mensagem), std::string::npos) << r.erro;
  }
}

}  // namespace
