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
}

}  // namespace
