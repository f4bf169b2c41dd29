// The rules of a time step that move the rows by less than the five digits
// of a consistency check: the tail-off volume and its mass balance, the
// iteration limit in either phase, the Mach number that each evaluation of a
// step takes, the start residual when the start Mach number is not a number,
// the pressure integral, and the burn-rate lookups of the tail-off and of the
// report. Each is checked against the value the rule gives by hand.
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apoio.h"
#include "ballistics/bocal.h"
#include "ballistics/historico.h"
#include "ballistics/simulacao.h"
#include "grain/grao.h"
#include "input/tabela_pq.h"
#include "propellant/matematica.h"
#include "text/saida.h"

namespace {

namespace fs = std::filesystem;

constexpr double kPi = 3.141592653589793;

using Corrida = apoio::CorridaEmMemoria;

/// The burn phase and, when it follows, the tail-off, as the program runs them.
Corrida correr(const Parametros& entrada) { return apoio::correr_em_memoria(entrada); }

/// Free volume of a type-2 grain burnt back by x: the core grows with x.
double volume_tubular(const MotorEspecificado& p, double x) {
  const double Ri = p.d_alma * 0.5;
  const double ri = Ri + x;
  return (kPi / 4) * p.d_alma * p.d_alma * p.comprimento +
         kPi * p.comprimento * (ri * ri - Ri * Ri);
}

// The tail-off runs at the free volume of the last burning step before its
// update, the volume at the burnt distance of the row before it. Every
// tail-off row's pressure is then the iteration from the row before's
// pressure on the tail-off residual at that volume. (The iteration stops on
// the size of its step, not on the residual, so the pressure is that of the
// rule, some 1e-4 of a step's fall away from the root; the free volume after
// the update, one step of regression larger, would move it by about as much.)
// A step whose iteration does not converge takes the root by bisection between
// p_atm and the row before's pressure; this motor has such steps near p_atm.
TEST(RegrasDoPasso, DespressurizacaoNoVolumeDoInicioDoUltimoPasso) {
  const Corrida c = correr(apoio::parametros_knsu_tubular());
  ASSERT_EQ(c.simulacao.fim, FimQueima::queimou);
  ASSERT_GE(c.linhas_queima, 2u);
  ASSERT_GT(c.linhas.size(), c.linhas_queima + 5);
  const MotorEspecificado& p = std::get<MotorEspecificado>(c.motor.tipo);
  const double V_t = volume_tubular(p, c.linhas[c.linhas_queima - 2].x);
  const double At = (kPi / 4) * p.d_garganta * p.d_garganta;
  std::int32_t bissecados = 0;
  for (std::size_t k = c.linhas_queima; k < c.linhas.size(); ++k) {
    const LinhaHistorico& l = c.linhas[k];
    SCOPED_TRACE(l.i);
    const double P_anterior = c.linhas[k - 1].p;
    auto residuo = [&](double P) {
      const PropriedadesGas gas = propriedades_com_eficiencia(p.prop, P, p.Et);
      const double M = mach_tentativa(mach_expansao(P, p.p_atm, gas.k));
      return residuo_despressurizacao(P, gas, M, P_anterior, V_t, p.dt, p.Cd, At);
    };
    // At its start pressure the store does not change: only the outflow.
    const PropriedadesGas gas0 = propriedades_com_eficiencia(p.prop, P_anterior, p.Et);
    const double f0 =
        -fluxo_massa_bocal(P_anterior, mach_expansao(P_anterior, p.p_atm, gas0.k), gas0.k,
                           gas0.R, gas0.T_chama, p.Cd, At) * p.dt;
    const ResultadoIteracao r = iterar_pressao(P_anterior, f0, 0.0, controle_iteracao(p), residuo);
    EXPECT_EQ(l.iteracoes, r.iteracoes);
    if (r.desfecho == DesfechoIteracao::limite || r.desfecho == DesfechoIteracao::sem_tentativas) {
      ++bissecados;
      const ResultadoBissecao b = bissecar_despressurizacao(p.p_atm, P_anterior, p.tol, residuo);
      EXPECT_EQ(l.p, b.p);
      EXPECT_EQ(l.dp, b.dp);
      // The root lies within the last bracket's width of the row's pressure.
      EXPECT_LT(l.dp, p.tol);
      EXPECT_GT(residuo(l.p - l.dp), 0);
      EXPECT_LE(residuo(l.p + l.dp), 0);
    } else {
      EXPECT_EQ(l.p, r.p);
      EXPECT_EQ(l.dp, r.dp);
    }
    EXPECT_EQ(l.r, 0);
    EXPECT_EQ(l.K, 0);
    EXPECT_EQ(l.x, c.linhas[c.linhas_queima - 1].x);
  }
  EXPECT_GT(bissecados, 0);
  EXPECT_EQ(c.simulacao.totais.passos_bissecados, bissecados);
}

// With one trial a step, every burning step reaches the limit and ends at
// p_atm, where nothing flows; the tail-off that follows reaches it too, and
// its bisection between p_atm and the row before's p_atm has no bracket: one
// row at p_atm, with no thrust. (Kept at the clamped trial, p_atm + ho, that
// row would show thrust the chamber never had.)
TEST(RegrasDoPasso, LimiteDeIteracoesEmCadaFase) {
  Parametros p = apoio::parametros_knsu_tubular();
  p.max_iter = 1;
  p.dt = 4e-3;  // some 900 steps to burn the web at the rate of p_atm
  const Corrida c = correr(p);
  ASSERT_EQ(c.simulacao.fim, FimQueima::queimou);
  ASSERT_EQ(c.linhas.size(), c.linhas_queima + 1);
  for (std::size_t k = 0; k < c.linhas_queima; ++k) {
    const LinhaHistorico& l = c.linhas[k];
    SCOPED_TRACE(l.i);
    EXPECT_EQ(l.p, p.p_atm);
    EXPECT_EQ(l.iteracoes, 2);
    EXPECT_EQ(l.dp, p.ho);
    // At p_atm the Mach number is 0 as it comes: no flow, no thrust.
    EXPECT_EQ(l.Fd, 0);
    EXPECT_EQ(l.fmt, 0);
    EXPECT_EQ(l.Ve, 0);
    EXPECT_EQ(l.Cf, 0);
    EXPECT_EQ(l.Is, 0);
  }
  const LinhaHistorico& ultima = c.linhas.back();
  EXPECT_EQ(ultima.p, p.p_atm);
  EXPECT_EQ(ultima.iteracoes, 2);
  EXPECT_EQ(ultima.dp, 0);
  EXPECT_EQ(ultima.Fd, 0);
  EXPECT_EQ(c.simulacao.totais.passos_bissecados, 1);
  // No row rose above p_atm: the pressure integral and the impulse are empty.
  EXPECT_EQ(c.simulacao.totais.integral_pressao, 0);
  EXPECT_EQ(c.simulacao.totais.pressao_maxima, p.p_atm);
  EXPECT_EQ(c.simulacao.totais.impulso_total, 0);
}

// The first step starts at p_atm, where the Mach number is 0 and the start
// residual has no nozzle term: only the gas produced less the growth of the
// stored gas. With two trials a step, the second trial's step shows that
// residual in the row's dp.
TEST(RegrasDoPasso, PrimeiroPassoParteSemFluxoNoBocal) {
  Parametros p = apoio::parametros_knsu_tubular();
  p.max_iter = 2;
  p.tol = 1e-300;
  p.max_passos = 1;
  const Corrida c = correr(p);
  ASSERT_EQ(c.linhas.size(), 1u);
  const EstadoGrao& g = c.simulacao.grao;
  const double P0 = p.p_atm;
  const DadosPassoQueima passo{.dt = p.dt, .rho_p = p.rho_p, .a = p.a, .n = p.n,
                               .Ab = g.Ab, .Vc = g.Vc, .Vc_ant = g.Vc_ant,
                               .p_anterior = P0, .Cd = p.Cd, .At = g.At};
  const PropriedadesGas gas0 = propriedades_com_eficiencia(p.prop, P0, p.Et);
  const double RT0 = gas0.R * gas0.T_chama;
  const double f0 = ((1 - gas0.fracao_condensada) * p.rho_p * g.Ab * p.a * potencia(P0, p.n) -
                     g.Ab * p.a * potencia(P0, p.n + 1) / RT0) * p.dt -
                    (g.Vc - g.Vc_ant) * P0 / RT0;
  const double P1 = P0 + p.ho;
  const PropriedadesGas gas1 = propriedades_com_eficiencia(p.prop, P1, p.Et);
  const double f1 =
      residuo_queima(P1, gas1, mach_tentativa(mach_expansao(P1, p.p_atm, gas1.k)), passo);
  const double h = -p.relax * f0 * (P1 - P0) / (f1 - f0);
  const LinhaHistorico& l = c.linhas[0];
  EXPECT_EQ(l.iteracoes, 3);
  EXPECT_EQ(l.p, p.p_atm);
  EXPECT_DOUBLE_EQ(l.dp, std::abs((P1 + h) - P1));
  EXPECT_GT(l.dp, 0);
}

// A negative ambient pressure leaves no expansion defined: the Mach number of
// every positive chamber pressure is NaN, every trial takes 0.1, and a step
// that starts above 0 takes as its start residual the last residual computed,
// that of the previous step's last trial. With n = 0 the burn rate is a at
// any pressure. Step 1 starts from the residual 0 and converges at its first
// trial pressure repeated; step 2's second trial shows, in dp, the residual
// it started from.
TEST(RegrasDoPasso, MachNaNNoInicioUsaOUltimoResiduo) {
  Parametros p = apoio::parametros_knsu_tubular();
  p.p_atm = -1e5;
  p.n = 0;
  p.ho = 3e5;
  p.max_iter = 2;
  p.tol = 1e-300;
  p.max_passos = 1;
  const Corrida um = correr(p);
  p.max_passos = 2;
  const Corrida dois = correr(p);
  ASSERT_EQ(dois.linhas.size(), 2u);
  const double P1 = p.p_atm + p.ho;  // 2e5
  EXPECT_EQ(dois.linhas[0].p, P1);
  EXPECT_EQ(dois.linhas[0].iteracoes, 2);
  EXPECT_EQ(dois.linhas[0].dp, 0);

  auto residuo = [&](const EstadoGrao& g, double P_anterior, double P) {
    const DadosPassoQueima passo{.dt = p.dt, .rho_p = p.rho_p, .a = p.a, .n = p.n,
                                 .Ab = g.Ab, .Vc = g.Vc, .Vc_ant = g.Vc_ant,
                                 .p_anterior = P_anterior, .Cd = p.Cd, .At = g.At};
    const PropriedadesGas gas = propriedades_com_eficiencia(p.prop, P, p.Et);
    return residuo_queima(P, gas, 0.1, passo);
  };
  const double f0 = residuo(um.simulacao.grao, p.p_atm, P1);  // step 1's last trial
  const double P2 = P1 + p.ho;
  const double f1 = residuo(dois.simulacao.grao, P1, P2);
  const double h = -p.relax * f0 * (P2 - P1) / (f1 - f0);
  ASSERT_TRUE(std::isfinite(h));
  ASSERT_NE(h, 0);
  EXPECT_DOUBLE_EQ(dois.linhas[1].dp, std::abs((P2 + h) - P2));
}

// --- The burn-rate table in a whole run --------------------------------------

// Rows of (p, n, a): p_atm falls in the first, the burning phase in the third,
// the end of the tail-off in the second.
const char kTabela[] =
    "p (Pa)  n  a\r\n"
    "1.02e5 0.30 1.2e-4\r\n"
    "1.0e6 0.31 1.1e-4\r\n"
    "5.0e6 0.32 1.0e-4\r\n"
    "1.0e8 0.35 8.0e-5\r\n";
const double kLimites[] = {1.02e5, 1.0e6, 5.0e6, 1.0e8};
const double kN[] = {0.30, 0.31, 0.32, 0.35};
const double kA[] = {1.2e-4, 1.1e-4, 1.0e-4, 8.0e-5};

double real(const std::string& s, std::size_t de, std::size_t largura) {
  return std::strtod(s.substr(de, largura).c_str(), nullptr);
}

// Every step, burning or tail-off, looks a and n up at the pressure of the
// step before (the first at p_atm), and the report echoes the last lookup.
TEST(RegrasDoPasso, TabelaEmCadaPassoENoRelatorio) {
  apoio::DiretorioDeTrabalho dir{"output"};
  std::vector<std::string> v = apoio::motor_knsu_tubular();
  v[apoio::kTabPq] = "1";
  apoio::escrever_arquivo(dir / "entrada.txt", apoio::entrada(v));
  apoio::escrever_arquivo(dir / "tabela_pq.txt", kTabela);
  const std::string sem_plotador = "/nonexistent";
  const apoio::Execucao e = apoio::executar_motor_sim(dir.caminho(), {.path = sem_plotador});
  ASSERT_EQ(e.status, 0) << e.erro;

  std::vector<std::string> linhas = apoio::linhas_crlf(apoio::ler_arquivo(dir / "output/teste.txt"));
  ASSERT_GT(linhas.size(), 3u);
  linhas.pop_back();
  linhas.erase(linhas.begin());
  std::size_t despressurizacao = 0;
  std::vector<int> usadas(4, 0);
  for (std::size_t k = 0; k < linhas.size(); ++k) {
    const std::string& s = linhas[k];
    ASSERT_EQ(s.size(), 211u);
    const double p_antes = k == 0 ? 101325.0 : real(linhas[k - 1], 53, 15) * 1e5;
    std::size_t j = 0;
    while (j + 1 < std::size(kLimites) && kLimites[j] < p_antes) ++j;
    // Five digits of the row before must tell the row of the table: they
    // round by at most 5e-5 of the value.
    ASSERT_GT(std::abs(p_antes - kLimites[j]), 1e-4 * kLimites[j]) << "row " << k + 1;
    if (j > 0) {
      ASSERT_GT(std::abs(p_antes - kLimites[j - 1]), 1e-4 * kLimites[j - 1]) << "row " << k + 1;
    }
    SCOPED_TRACE("row " + std::to_string(k + 1));
    EXPECT_EQ(real(s, 181, 15), kA[j]);
    EXPECT_EQ(real(s, 196, 15), kN[j]);
    ++usadas[j];
    if (real(s, 68, 15) == 0) ++despressurizacao;
  }
  EXPECT_GT(despressurizacao, 3u);
  EXPECT_GT(usadas[0], 0);
  EXPECT_GT(usadas[1], 0);
  EXPECT_GT(usadas[2], 0);
  // The run ends on the second row, away from the first lookup's.
  const std::string& ultima = linhas.back();
  EXPECT_EQ(real(ultima, 181, 15), kA[1]);

  const std::vector<std::string> relatorio =
      apoio::linhas_crlf(apoio::ler_arquivo(dir / "output/teste_resultados.txt"));
  ASSERT_GT(relatorio.size(), 14u);
  EXPECT_EQ(relatorio[12].substr(10, 8), " :: a = ");
  EXPECT_EQ(relatorio[13].substr(10, 8), " :: n = ");
  EXPECT_EQ(real(relatorio[12], 0, 10), real(ultima, 181, 15));
  EXPECT_EQ(real(relatorio[13], 0, 10), real(ultima, 196, 15));
}

// One bisection solves an unconverged step of both phases, under rules that
// differ on a NaN trial: a described motor's burning step bisects then too,
// a tail-off step takes it at p_atm as the specified run always did.
TEST(Bissecao, QuandoCadaFaseBisseca) {
  struct Caso {
    PassoBissecado passo;
    DesfechoIteracao desfecho;
    bool bisseca;
  } casos[] = {
      {PassoBissecado::queima_descrito, DesfechoIteracao::convergiu, false},
      {PassoBissecado::queima_descrito, DesfechoIteracao::limite, true},
      {PassoBissecado::queima_descrito, DesfechoIteracao::sem_tentativas, true},
      {PassoBissecado::queima_descrito, DesfechoIteracao::tentativa_nan, true},
      {PassoBissecado::despressurizacao, DesfechoIteracao::convergiu, false},
      {PassoBissecado::despressurizacao, DesfechoIteracao::limite, true},
      {PassoBissecado::despressurizacao, DesfechoIteracao::sem_tentativas, true},
      {PassoBissecado::despressurizacao, DesfechoIteracao::tentativa_nan, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(static_cast<int>(c.passo) * 10 + static_cast<int>(c.desfecho));
    EXPECT_EQ(por_bissecao(c.passo, c.desfecho), c.bisseca);
  }
  // The bracket: the root of a residual that falls through zero at 3e5 Pa,
  // within tol; an empty bracket (a NaN end included) gives p_atm untried.
  const auto residuo = [](double p) { return 3e5 - p; };
  const ResultadoBissecao r = bissecar_despressurizacao(101325, 1e6, 1.0, residuo);
  EXPECT_TRUE(r.avaliou);
  EXPECT_NEAR(r.p, 3e5, 1.0);
  EXPECT_LT(r.dp, 1.0);
  for (double alto : {101325.0, 5e4, std::numeric_limits<double>::quiet_NaN()}) {
    const ResultadoBissecao vazio = bissecar_despressurizacao(101325, alto, 1.0, residuo);
    EXPECT_FALSE(vazio.avaliou);
    EXPECT_EQ(vazio.p, 101325);
  }
}

}  // namespace
