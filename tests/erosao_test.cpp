// Erosive burning of a described motor ([erosao], --erosao): Mukunda and
// Paul's and Lenoir and Robillard's relations against cases worked by hand,
// the slices at one rate giving the run without slices, the mass balance of
// the slices, the peer's two firings against their measured curves, the
// motor file's section and the option.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "apoio.h"
#include "calibration/comparacao.h"
#include "calibration/ensaio.h"
#include "grain/fatias.h"
#include "grain/segmentos.h"
#include "input/motor.h"
#include "input/motor_arquivo.h"
#include "input/ric.h"
#include "propellant/constantes.h"
#include "propellant/propelente_motor.h"
#include "run/opcoes.h"
#include "sweep/arquivo_varredura.h"
#include "sweep/caso.h"
#include "sweep/identidade_motor.h"
#include "text/erro.h"

namespace {

std::string dados(const std::string& nome) {
  return (apoio::fonte() / "tests" / "dados" / "ensaios" / nome).string();
}

double relativo(double a, double b) { return std::abs(a - b) / std::abs(b); }

TEST(Erosao, MukundaPaulAMao) {
  // G = 1000 kg/(m2 s), r0 = 10 mm/s, rho = 1650, d = 50 mm, mu = 8e-5:
  // Re0 = 10312.5, (Re0/1000)^-0.125 = 0.74703, G/(rho r0) = 60.606,
  // g = 45.274, g^0.8 = 21.119, 35^0.8 = 17.188: 0.023 x 3.931 = 0.0904.
  EXPECT_NEAR(aumento_mukunda_paul(1000, 0.01, 1650, 0.05, 8e-5), 0.0904, 2e-4);
  const double g = 1000 / (1650 * 0.01) * std::pow(10.3125, -0.125);
  EXPECT_NEAR(aumento_mukunda_paul(1000, 0.01, 1650, 0.05, 8e-5),
              0.023 * (std::pow(g, 0.8) - std::pow(35.0, 0.8)), 1e-12);
  // Below the threshold g = 35 (here g = 33.9): no enhancement.
  EXPECT_EQ(aumento_mukunda_paul(750, 0.01, 1650, 0.05, 8e-5), 0);
}

TEST(Erosao, LenoirRobillardResolveARelacao) {
  // r = r0 + alfa G^0.8 / L^0.2 exp(-beta rho r / G) at G = 1000, L = 0.5 m.
  const double r0 = 0.01, G = 1000, L = 0.5, rho = 1650, alfa = 2e-5, beta = 50;
  const double r = taxa_lenoir_robillard(r0, G, L, rho, alfa, beta);
  const double direito = r0 + alfa * std::pow(G, 0.8) / std::pow(L, 0.2) * std::exp(-beta * rho * r / G);
  EXPECT_NEAR(r, direito, 1e-15);
  EXPECT_GT(r, r0);
  // By hand: c = 2e-5 x 251.19 / 0.87055 = 5.7709e-3, beta rho / G = 82.5;
  // at r = 0.0121227, 82.5 r = 1.00012, c e^-1.00012 = 0.0021227: the root.
  EXPECT_NEAR(r, 0.0121227, 2e-7);
  EXPECT_EQ(taxa_lenoir_robillard(r0, 0, L, rho, alfa, beta), r0);
}

apoio::CorridaEmMemoria correr(const DescricaoMotor& m) {
  return apoio::correr_em_memoria(m);
}

TEST(Erosao, FatiasNumaSoTaxaDaoACorridaSemFatias) {
  // Lenoir-Robillard with alfa 1e-300 leaves every slice at the propellant's
  // rate to the bit: the slices' geometry is then the segments', within the
  // rounding of summing 20 slices.
  DescricaoMotor m = ler_ric_arquivo(dados("o3100.ric"));
  // The slices burn each to its end: the .ric's web threshold is kept by the
  // segments' burn-back alone.
  m.limiar_teia = 0;
  const apoio::CorridaEmMemoria sem = correr(m);
  m.erosao.modelo = ModeloErosao::lenoir_robillard;
  m.erosao.alfa = 1e-300;
  m.erosao.beta = 1;
  const apoio::CorridaEmMemoria com = correr(m);
  EXPECT_EQ(com.linhas.size(), sem.linhas.size());
  EXPECT_LT(relativo(com.simulacao.totais.impulso_total, sem.simulacao.totais.impulso_total), 1e-9);
  EXPECT_LT(relativo(com.simulacao.totais.pressao_maxima, sem.simulacao.totais.pressao_maxima), 1e-9);
  EXPECT_EQ(com.simulacao.totais.passos_erosivos, 0);
}

// A shaped port's slices take its table at their own burnt distance: at
// one rate they are the segment's burn-back (the finocyl's and a star's
// peer motors), and burning erosively they keep the mass balance and burn
// the nozzle end's slices first.
TEST(Erosao, FatiasDePortasNoMapa) {
  for (const char* motor : {"finocyl_inibido.ric", "estrela.ric"}) {
    SCOPED_TRACE(motor);
    DescricaoMotor m = ler_ric_arquivo(
        (apoio::fonte() / "tests" / "dados" / "motores" / motor).string());
    m.limiar_teia = 0;
    m.limiar_empuxo = 0;
    const apoio::CorridaEmMemoria sem = correr(m);
    m.erosao.modelo = ModeloErosao::lenoir_robillard;
    m.erosao.alfa = 1e-300;
    m.erosao.beta = 1;
    const apoio::CorridaEmMemoria uma = correr(m);
    EXPECT_LT(relativo(uma.simulacao.totais.impulso_total, sem.simulacao.totais.impulso_total), 1e-6);
    EXPECT_LT(relativo(uma.simulacao.totais.pressao_maxima, sem.simulacao.totais.pressao_maxima), 1e-6);
    EXPECT_EQ(uma.simulacao.totais.passos_erosivos, 0);

    m.erosao.modelo = ModeloErosao::mukunda_paul;
    const apoio::CorridaEmMemoria r = correr(m);
    EXPECT_GT(r.simulacao.totais.passos_erosivos, 0);
    const std::vector<double>& x = r.simulacao.grao.x_fatias;
    const std::size_t N = static_cast<std::size_t>(m.erosao.fatias);
    ASSERT_EQ(x.size(), N * m.segmentos.size());
    EXPECT_GT(x[x.size() - 1], x[x.size() - N]);
    const FaixaPropelente& f = m.propelente.faixas.front();
    const double RT = kConstanteUniversalGases / f.M * f.T;
    const double na_camara = r.simulacao.camara.p * r.simulacao.grao.Vc_ant / RT;
    // At the error-controlled step, as for BATES: 0.30 % and 0.32 % here.
    const double ejetada = r.simulacao.totais.massa_ejetada;
    EXPECT_LT(relativo(ejetada + na_camara, r.simulacao.grao.volume_carregado * m.propelente.rho),
              0.005);
  }
}

TEST(Erosao, BalancoDeMassaEFigurasDosEnsaios) {
  struct Caso {
    const char* motor;
    double rms_sem;  ///< the thrust's RMS difference without the model, at most
    double rms_com;  ///< with Mukunda-Paul, at most
    double pico;     ///< the peak thrust's difference from the bench's, at most
  };
  // Measured at this writing: o3100 14.6 % -> 5.9 %, its peak -2.9 %; o3800
  // 28.2 % -> 19.9 %, its peak -11.7 % (the bench's peak, 3 s in, is part
  // of a rise and fall the model does not make). With the end faces burning
  // at their slices' enhanced rates, o3100's start would peak at +14.5 %.
  const Caso casos[] = {{"o3100", 0.15, 0.07, 0.08}, {"o3800", 0.29, 0.20, 0.13}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.motor);
    DescricaoMotor m = ler_ric_arquivo(dados(std::string(c.motor) + ".ric"));
    const CurvaMedida medida = ler_ensaio(dados(std::string(c.motor) + ".csv"), m.p_atm);
    CurvaPrevista sem, com;
    prever_curva(m, ModeloCamara::gas, sem);
    m.erosao.modelo = ModeloErosao::mukunda_paul;
    prever_curva(m, ModeloCamara::gas, com);
    const Comparacao a = comparar(medida, sem, m.p_atm);
    const Comparacao b = comparar(medida, com, m.p_atm);
    EXPECT_LT(a.rms_empuxo, c.rms_sem);
    EXPECT_LT(b.rms_empuxo, c.rms_com);
    EXPECT_LT(relativo(b.prevista.empuxo_maximo, b.medida.empuxo_maximo), c.pico)
        << b.prevista.empuxo_maximo;
    // The impulse hardly moves: the same propellant burns, sooner aft.
    EXPECT_LT(relativo(b.prevista.impulso, a.prevista.impulso), 0.005);

    // Burnt = ejected + what the chamber holds at the end, at the fixed
    // step and at the error-controlled one, whose longer steps part the
    // rate a step produces at (its end pressure's) further from the rate
    // it burns back at (its start's): 0.16 % and 0.24 % at the fixed step,
    // 0.23 % and 0.30 % at the default tolerance.
    for (const auto& [tol_passo, limite] : {std::pair{0.0, 0.003}, std::pair{kTolPassoMotor, 0.005}}) {
      SCOPED_TRACE(tol_passo);
      m.tol_passo = tol_passo;
      const apoio::CorridaEmMemoria r = correr(m);
      EXPECT_GT(r.simulacao.totais.passos_erosivos, 100);
      EXPECT_GT(r.simulacao.totais.aumento_erosivo_maximo, 0.1);
      const FaixaPropelente& f = m.propelente.faixas.front();
      const double RT = kConstanteUniversalGases / f.M * f.T;
      const double na_camara = r.simulacao.camara.p * r.simulacao.grao.Vc_ant / RT;
      const double ejetada = r.simulacao.totais.massa_ejetada;
      EXPECT_LT(relativo(ejetada + na_camara, massa_segmentos(m)), limite)
          << ejetada << " + " << na_camara << " against " << massa_segmentos(m);
    }
  }
}

TEST(Erosao, SecaoEOpcao) {
  const std::string base =
      "[grao]\ntipo = BATES\nd_externo = 50 mm\nd_alma = 20 mm\ncomprimento = 100 mm\n"
      "[propelente]\nmassa_especifica = 1800\n"
      "[faixa]\np_min = 0\np_max = 1e8\na = 5e-5\nn = 0.3\nk = 1.2\nM = 30\nT = 2000\n"
      "[bocal]\ngarganta = 10 mm\n";
  EXPECT_EQ(ler_motor_texto("m.txt", base).erosao.modelo, ModeloErosao::nenhum);
  const DescricaoMotor mp =
      ler_motor_texto("m.txt", base + "[erosao]\nmodelo = mukunda_paul\nfatias = 10\nviscosidade = 9e-5\n");
  EXPECT_EQ(mp.erosao.modelo, ModeloErosao::mukunda_paul);
  EXPECT_EQ(mp.erosao.fatias, 10);
  EXPECT_EQ(mp.erosao.viscosidade, 9e-5);
  struct Ruim {
    std::string texto;
    const char* trecho;
  };
  const Ruim ruins[] = {
      {base + "[erosao]\nmodelo = rapido\n", "modelo de queima erosiva"},
      {base + "[erosao]\nfatias = 0\n", "de 1 a 1000 fatias"},
      {base + "[erosao]\nviscosidade = -1\n", "maior que 0"},
      {base + "[erosao]\nmodelo = lenoir_robillard\nalfa = 1e-5\n", "(beta): chave obrigatoria"},
      {base + "[erosao]\nmodelo = mukunda_paul\n[erosao]\n", "secao repetida"},
  };
  for (const Ruim& r : ruins) {
    SCOPED_TRACE(r.trecho);
    try {
      ler_motor_texto("m.txt", r.texto);
      ADD_FAILURE() << "sem erro";
    } catch (const ErroES& e) {
      EXPECT_NE(std::string(e.what()).find(r.trecho), std::string::npos) << e.what();
    }
  }
  // The option over the file; Lenoir-Robillard needs the file's alfa and beta.
  DescricaoMotor m = ler_motor_texto("m.txt", base);
  EscolhasMotor e;
  e.com_erosao = true;
  e.erosao = ModeloErosao::mukunda_paul;
  aplicar_escolhas(m, e);
  EXPECT_EQ(m.erosao.modelo, ModeloErosao::mukunda_paul);
  e.erosao = ModeloErosao::lenoir_robillard;
  EXPECT_THROW(aplicar_escolhas(m, e), ErroES);
  // The closed forms of a rod in a tube and of a cone have no slices:
  // refused in the file and by the option, naming the segment.
  const std::string estrela =
      "[grao]\ntipo = BATES\nd_externo = 50 mm\nd_alma = 20 mm\ncomprimento = 100 mm\n"
      "[grao]\ntipo = conico\nd_externo = 50 mm\ncomprimento = 100 mm\n"
      "d_alma_cabeca = 15 mm\nd_alma_bocal = 25 mm\n" +
      base.substr(base.find("[propelente]"));
  try {
    ler_motor_texto("m.txt", estrela + "[erosao]\nmodelo = mukunda_paul\n");
    ADD_FAILURE() << "sem erro";
  } catch (const ErroES& erro) {
    EXPECT_NE(std::string(erro.what()).find("(grao 2: tipo): a queima erosiva nao vale para "
                                            "segmentos de haste e tubo nem conicos: \"conico\""),
              std::string::npos)
        << erro.what();
  }
  DescricaoMotor com_estrela = ler_motor_texto("m.txt", estrela);
  e.erosao = ModeloErosao::mukunda_paul;
  EXPECT_THROW(aplicar_escolhas(com_estrela, e), ErroES);

  apoio::DiretorioTemporario d;
  std::filesystem::create_directory(d / "output");
  std::filesystem::copy_file(dados("o3100.ric"), d / "o3100.ric");
  const apoio::Execucao x = apoio::executar_motor_sim(
      d.caminho(), {.argumentos = {"--motor", "o3100.ric", "--erosao", "mukunda_paul"}});
  EXPECT_EQ(x.status, 0) << x.erro;
  EXPECT_NE(x.erro.find("queima erosiva (Mukunda-Paul) em "), std::string::npos) << x.erro;
  EXPECT_NE(apoio::ler_arquivo(d / "output" / "o3100_resultados.txt").find("Mukunda"),
            std::string::npos);
  const apoio::Execucao y = apoio::executar_motor_sim(
      d.caminho(), {.argumentos = {"--motor", "o3100.ric", "--erosao", "lenoir_robillard"}});
  EXPECT_EQ(y.status, 2);
  EXPECT_NE(y.erro.find("alfa e beta"), std::string::npos) << y.erro;
  const apoio::Execucao z =
      apoio::executar_motor_sim(d.caminho(), {.argumentos = {"--erosao", "mukunda_paul"}});
  EXPECT_EQ(z.status, 2);
  EXPECT_NE(z.erro.find("--erosao so vale com --motor"), std::string::npos) << z.erro;
}

TEST(Erosao, VarreduraDasFatias) {
  // A sweep sets the slices of every segment; a case's motor and its
  // identity carry the model, which a motor without it leaves out.
  DescricaoMotor base = ler_ric_arquivo(dados("o3100.ric"));
  const std::string sem = identidade_motor(base, ModeloCamara::gas);
  EXPECT_EQ(sem.find("erosao"), std::string::npos);
  base.erosao.modelo = ModeloErosao::mukunda_paul;
  const Varredura v = ler_varredura("v.txt", "fatias = 1 40\n");
  const Motor m_base = apoio::motor(base);
  EXPECT_EQ(std::get<DescricaoMotor>(motor_do_caso(m_base, v, 1).tipo).erosao.fatias, 1);
  EXPECT_EQ(std::get<DescricaoMotor>(motor_do_caso(m_base, v, 2).tipo).erosao.fatias, 40);
  EXPECT_NE(identidade_motor(base, ModeloCamara::gas).find("erosao"), std::string::npos);

  apoio::DiretorioTemporario d;
  std::filesystem::create_directory(d / "output");
  std::filesystem::copy_file(dados("o3100.ric"), d / "o3100.ric");
  apoio::escrever_arquivo(d / "v.txt", "fatias = 0 5\n");
  const apoio::Execucao x = apoio::executar_motor_sim(
      d.caminho(), {.argumentos = {"--motor", "o3100.ric", "--varrer", "v.txt"}});
  EXPECT_EQ(x.status, 2);
  EXPECT_NE(x.erro.find("de 1 a 1000 fatias"), std::string::npos) << x.erro;
}

}  // namespace
