// The thrust of a described motor's steps whose flow separates in the nozzle
// (separacao = summerfield): the nozzle cut where the flow's pressure falls
// to 0.4 p_atm, against the thrust coefficient worked by hand from the
// pressure ratio (not the Mach route of the code); the steps that do not
// separate keep their bits; the motor file's key and the option.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "apoio.h"
#include "ballistics/bocal.h"
#include "ballistics/saida_bocal.h"
#include "input/motor.h"
#include "input/motor_arquivo.h"
#include "input/ric.h"
#include "propellant/constantes.h"
#include "run/opcoes.h"
#include "text/erro.h"

namespace {

constexpr double kK = 1.2, kR = 350, kT = 3000, kPa = 101325;
const double kAt = kPi / 4 * 0.01 * 0.01;

EstadoBocal bocal_a(double p) {
  EstadoBocal b;
  b.p = p;
  b.gas = {.k = kK, .R = kR, .T_chama = kT, .fracao_condensada = 0};
  b.M = mach_expansao(p, kPa, kK);
  b.fluxo_massa = fluxo_massa_bocal(p, b.M, kK, kR, kT, 1, kAt);
  return b;
}

/// The thrust coefficient of a nozzle whose flow leaves at pressure px, by
/// the textbook's relations in the pressure ratio.
double cf_a_mao(double p, double px) {
  const double k = kK;
  const double razao = std::pow(px / p, (k - 1) / k);
  const double momento = std::sqrt(2 * k * k / (k - 1) *
                                   std::pow(2 / (k + 1), (k + 1) / (k - 1)) * (1 - razao));
  // At/Ax from the same ratio.
  const double at_ax = std::pow((k + 1) / 2, 1 / (k - 1)) * std::pow(px / p, 1 / k) *
                       std::sqrt((k + 1) / (k - 1) * (1 - razao));
  return momento + (px - kPa) / p / at_ax;
}

SaidaBocal saida(double d_saida, bool separacao) {
  BocalMotor b;
  b.d_garganta = 0.01;
  b.d_saida = d_saida;
  b.separacao = separacao ? SeparacaoBocal::summerfield : SeparacaoBocal::nenhuma;
  return saida_bocal(b, b.d_garganta, kPa);
}

TEST(Separacao, EmpuxoDoBocalCortadoAMao) {
  // Area ratio 25 at 20 bar: the full nozzle would leave at some 8 kPa,
  // well below 0.4 p_atm.
  const double p = 20e5;
  const EstadoBocal b = bocal_a(p);
  MemoriaSaida m;
  double pe = 0;
  const DesempenhoBocal cheio = desempenho_com_saida(b, 0, kAt, 0, saida(0.05, false), m, pe);
  ASSERT_LT(pe, 0.4 * kPa);
  EXPECT_NEAR(cheio.cf, cf_a_mao(p, pe), 1e-9);
  MemoriaSaida m2;
  double pe2 = 0;
  const DesempenhoBocal separado = desempenho_com_saida(b, 0, kAt, 0, saida(0.05, true), m2, pe2);
  EXPECT_EQ(pe2, pe);  // the exit pressure told is the full nozzle's
  EXPECT_NEAR(separado.cf, cf_a_mao(p, 0.4 * kPa), 1e-9);
  EXPECT_GT(separado.empuxo, cheio.empuxo);
  EXPECT_NEAR(empuxo_separado(b.fluxo_massa, p, 0.4 * kPa, kPa, kAt, b.gas),
              cf_a_mao(p, 0.4 * kPa) * p * kAt, 1e-9 * p * kAt);
}

TEST(Separacao, PassoQueNaoSeparaGuardaOsBits) {
  // Area ratio 4 at 50 bar leaves well above 0.4 p_atm; and a flow below
  // choking leaves at p_atm either way.
  for (double p : {50e5, 1.2e5}) {
    SCOPED_TRACE(p);
    const EstadoBocal b = bocal_a(p);
    MemoriaSaida m1, m2;
    double pe1 = 0, pe2 = 0;
    const DesempenhoBocal sem = desempenho_com_saida(b, 0, kAt, 0, saida(0.02, false), m1, pe1);
    const DesempenhoBocal com = desempenho_com_saida(b, 0, kAt, 0, saida(0.02, true), m2, pe2);
    EXPECT_EQ(sem.empuxo, com.empuxo);
    EXPECT_EQ(pe1, pe2);
  }
}

std::string dados(const std::string& nome) {
  return (apoio::fonte() / "tests" / "dados" / "ensaios" / nome).string();
}

TEST(Separacao, CorridaDoO3100) {
  // Its nozzle (area ratio 8.7) leaves below 0.4 p_atm for most of the burn
  // below 28 bar: the separated steps thrust more, the others as before.
  DescricaoMotor m = ler_ric_arquivo(dados("o3100.ric"));
  // Counted in steps of 0.5 ms.
  m.tol_passo = 0;
  const apoio::CorridaEmMemoria sem = apoio::correr_em_memoria(m);
  m.bocal.separacao = SeparacaoBocal::summerfield;
  const apoio::CorridaEmMemoria com = apoio::correr_em_memoria(m);
  EXPECT_GT(sem.simulacao.totais.passos_separados, 1000);
  EXPECT_GT(com.simulacao.totais.impulso_total, sem.simulacao.totais.impulso_total);
  EXPECT_LT(com.simulacao.totais.impulso_total, 1.02 * sem.simulacao.totais.impulso_total);
  EXPECT_EQ(com.simulacao.totais.empuxo_maximo, sem.simulacao.totais.empuxo_maximo);
}

TEST(Separacao, ChaveEOpcao) {
  const std::string base =
      "[grao]\ntipo = BATES\nd_externo = 50 mm\nd_alma = 20 mm\ncomprimento = 100 mm\n"
      "[propelente]\nmassa_especifica = 1800\n"
      "[faixa]\np_min = 0\np_max = 1e8\na = 5e-5\nn = 0.3\nk = 1.2\nM = 30\nT = 2000\n"
      "[bocal]\ngarganta = 10 mm\n";
  EXPECT_EQ(ler_motor_texto("m.txt", base).bocal.separacao, SeparacaoBocal::nenhuma);
  const DescricaoMotor s = ler_motor_texto("m.txt", base + "separacao = summerfield\n");
  EXPECT_EQ(s.bocal.separacao, SeparacaoBocal::summerfield);
  EXPECT_FALSE(s.bocal.com_perdas);  // a model, not a geometry
  try {
    ler_motor_texto("m.txt", base + "separacao = sim\n");
    ADD_FAILURE() << "sem erro";
  } catch (const ErroES& e) {
    EXPECT_NE(std::string(e.what()).find("linha 18 (separacao)"), std::string::npos) << e.what();
  }

  struct Caso {
    std::vector<std::string> args;
    bool valido;
    const char* trecho;
  };
  const Caso casos[] = {
      {{"motor_sim", "--motor", "m.txt", "--separacao", "summerfield"}, true, ""},
      {{"motor_sim", "--motor", "m.txt", "--separacao", "nenhuma"}, true, ""},
      {{"motor_sim", "--separacao", "summerfield"}, false, "so vale com --motor"},
      {{"motor_sim", "--motor", "m.txt", "--separacao", "sim"}, false, "summerfield ou nenhuma"},
      {{"motor_sim", "--motor", "m.txt", "--varrer", "v.txt", "--separacao", "summerfield"}, false,
       "nao se combina com --varrer"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.args.back());
    std::vector<std::string> a = c.args;
    std::vector<char*> argv;
    for (auto& x : a) argv.push_back(x.data());
    argv.push_back(nullptr);
    Opcoes o;
    std::string erro;
    EXPECT_EQ(ler_opcoes(static_cast<int>(a.size()), argv.data(), o, erro), c.valido) << erro;
    if (!c.valido) {
      EXPECT_NE(erro.find(c.trecho), std::string::npos) << erro;
    }
  }
}

TEST(Separacao, ExecutavelEcoaEAvisa) {
  apoio::DiretorioTemporario d;
  std::filesystem::create_directory(d / "output");
  std::filesystem::copy_file(dados("o3100.ric"), d / "o3100.ric");
  const apoio::Execucao e = apoio::executar_motor_sim(
      d.caminho(), {.argumentos = {"--motor", "o3100.ric", "--separacao", "summerfield"}});
  EXPECT_EQ(e.status, 0) << e.erro;
  EXPECT_NE(e.erro.find("o empuxo nesses passos e o do bocal cortado"), std::string::npos) << e.erro;
  const std::string relatorio = apoio::ler_arquivo(d / "output" / "o3100_resultados.txt");
  EXPECT_NE(relatorio.find("criterio de Summerfield"), std::string::npos);
}

}  // namespace
