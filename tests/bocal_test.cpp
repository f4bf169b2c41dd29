// Nozzle relations and the two mass-balance residuals: hand-computed values
// for gases chosen so that the powers come out even, the textbook forms of the
// isentropic expansion as independent oracles, and the behaviour at ambient
// pressure, below it and at the choking Mach number.
#include "ballistics/bocal.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPatm = 101325;

// A gas with k = 3 makes every exponent an integer or a simple fraction:
// (k-1)/k = 2/3, -(k+1)/(k-1) = -2, (k+1)/2 = 2; with R T = 8, k/(R T) = 3/8.
PropriedadesGas gas_simples() {
  PropriedadesGas g;
  g.k = 3;
  g.R = 2;
  g.T_chama = 4;
  g.fracao_condensada = 0.25;
  return g;
}

// KNSu 65/35 with a flame-temperature efficiency of 0.95, at the pressure given.
PropriedadesGas gas_real(double p) { return propriedades_com_eficiencia(0, p, 0.95); }

/// A burning step of a small KNSu motor (p_anterior left to the test).
DadosPassoQueima passo_realista() {
  DadosPassoQueima s;
  s.dt = 1e-3;
  s.rho_p = 1750;
  s.a = 8e-5;
  s.n = 0.32;
  s.Ab = 0.012;
  s.Vc_ant = 2.3e-4;
  s.Vc = 2.3e-4 + 0.012 * 1e-5;
  s.p_anterior = 0;
  s.Cd = 0.95;
  s.At = 7e-5;
  return s;
}

double relativo(double a, double b) { return std::fabs(a - b) / std::fabs(b); }

TEST(Bocal, PropriedadesComEficienciaMultiplicamSoATemperatura) {
  const PropriedadesGas adiabatica = propriedades_gas(2, 4e6);
  const PropriedadesGas g = propriedades_com_eficiencia(2, 4e6, 0.9);
  EXPECT_EQ(g.k, adiabatica.k);
  EXPECT_EQ(g.R, adiabatica.R);
  EXPECT_EQ(g.fracao_condensada, adiabatica.fracao_condensada);
  EXPECT_EQ(g.T_chama, adiabatica.T_chama * 0.9);
}

TEST(Bocal, ValoresCalculadosAMao) {
  const PropriedadesGas g = gas_simples();
  // q = 8: 8^(2/3) = 4, (4 - 1) 2 / 2 = 3.
  EXPECT_NEAR(mach_expansao(8, 1, g.k), std::sqrt(3.0), 1e-15);
  // D = 0.5 * 3 * 2 + 1 = 4; Ve = sqrt(3) sqrt(4 * 2 * 3 / 4) = sqrt(18).
  EXPECT_NEAR(velocidade_ejecao(std::sqrt(3.0), g.k, g.R, g.T_chama), std::sqrt(18.0), 1e-14);
  // Choked: 2^-2 * 3/8 = 3/32.
  EXPECT_NEAR(fluxo_massa_bocal(1e6, 2, g.k, g.R, g.T_chama, 0.9, 1e-4),
              0.9 * 1e-4 * 1e6 * std::sqrt(3.0 / 32), 1e-15);
  // Unchoked at M = 0.5: D = 1.25, 1.25^-2 = 0.64, 0.64 * 3/8 = 0.24.
  EXPECT_NEAR(fluxo_massa_bocal(1e6, 0.5, g.k, g.R, g.T_chama, 0.9, 1e-4),
              0.9 * 1e-4 * 0.5 * 1e6 * std::sqrt(0.24), 1e-15);
}

TEST(Bocal, MachEVelocidadeConferemComAExpansaoIsentropica) {
  // p0/p = D^(k/(k-1)) and Ve^2 = 2k/(k-1) R T (1 - (p/p0)^((k-1)/k)), both
  // in long double with the platform's pow.
  for (double p0 : {1.2e5, 6e5, 2e6, 8e6}) {
    SCOPED_TRACE(testing::Message() << "p0 " << p0);
    const PropriedadesGas g = gas_real(p0);
    const double M = mach_expansao(p0, kPatm, g.k);
    const long double k = g.k, RT = static_cast<long double>(g.R) * g.T_chama;
    const long double D = 1 + (k - 1) / 2 * M * M;
    EXPECT_NEAR(static_cast<double>(std::pow(D, k / (k - 1))), p0 / kPatm,
                1e-12 * (p0 / kPatm));
    const long double ve2 =
        2 * k / (k - 1) * RT * (1 - std::pow(static_cast<long double>(kPatm) / p0, (k - 1) / k));
    const double Ve = velocidade_ejecao(M, g.k, g.R, g.T_chama);
    EXPECT_LT(relativo(Ve, static_cast<double>(std::sqrt(ve2))), 1e-12);
  }
}

TEST(Bocal, PressaoAmbienteNaoDaEscoamento) {
  const PropriedadesGas g = gas_real(kPatm);
  const double M = mach_expansao(kPatm, kPatm, g.k);
  EXPECT_EQ(M, 0.0);
  const DesempenhoBocal d = desempenho_bocal(kPatm, g, M, 0.01, 1e-4, 0.9, 3.0);
  EXPECT_EQ(d.mach, 0.0);
  EXPECT_EQ(d.fluxo_massa, 0.0);
  EXPECT_EQ(d.velocidade_ejecao, 0.0);
  EXPECT_EQ(d.empuxo, 0.0);
  EXPECT_EQ(d.cf, 0.0);
  EXPECT_EQ(d.impulso_especifico, 0.0);  // 0/0 replaced
  EXPECT_EQ(d.Kn, 0.01 / 1e-4);
}

TEST(Bocal, AbaixoDaPressaoAmbienteMachNaoENumero) {
  const PropriedadesGas g = gas_real(9e4);
  const double M = mach_expansao(9e4, kPatm, g.k);
  EXPECT_TRUE(std::isnan(M));
  EXPECT_TRUE(std::isnan(fluxo_massa_bocal(9e4, M, g.k, g.R, g.T_chama, 0.9, 1e-4)));
  EXPECT_EQ(mach_tentativa(M), 0.1);

  // A finished step keeps the flow of the step before; with no velocity the
  // thrust is not a number and the specific impulse falls back to 0.
  const DesempenhoBocal d = desempenho_bocal(9e4, g, M, 0.01, 1e-4, 0.9, 0.25);
  EXPECT_EQ(d.fluxo_massa, 0.25);
  EXPECT_TRUE(std::isnan(d.velocidade_ejecao));
  EXPECT_TRUE(std::isnan(d.empuxo));
  EXPECT_TRUE(std::isnan(d.cf));
  EXPECT_EQ(d.impulso_especifico, 0.0);
}

TEST(Bocal, MachDeTentativa) {
  struct Caso {
    double M, esperado;
  } const kCasos[] = {{kNaN, 0.1}, {0.0, 0.1}, {-0.0, 0.1}, {1e-300, 1e-300}, {0.7, 0.7},
                      {2.5, 2.5}};
  for (const Caso& c : kCasos) EXPECT_EQ(mach_tentativa(c.M), c.esperado) << "M " << c.M;
}

TEST(Bocal, MachUmEstrangulaSemSaltoNoFluxo) {
  const PropriedadesGas g = gas_real(2e5);
  const double Cd = 0.95, At = 2e-4, p0 = 2e5;
  const double em_um = fluxo_massa_bocal(p0, 1.0, g.k, g.R, g.T_chama, Cd, At);
  const double logo_abaixo =
      fluxo_massa_bocal(p0, std::nextafter(1.0, 0.0), g.k, g.R, g.T_chama, Cd, At);
  const double acima = fluxo_massa_bocal(p0, 3.0, g.k, g.R, g.T_chama, Cd, At);
  EXPECT_LT(relativo(logo_abaixo, em_um), 1e-14);
  EXPECT_EQ(acima, em_um);  // choked: the throat Mach number no longer moves
  // Critical flow: Cd At p0 sqrt(k/(R T)) ((k+1)/2)^(-(k+1)/(2(k-1))).
  const long double k = g.k;
  const long double critico = Cd * At * p0 * std::sqrt(k / g.R / g.T_chama) *
                              std::pow((k + 1) / 2, -(k + 1) / (2 * (k - 1)));
  EXPECT_LT(relativo(em_um, static_cast<double>(critico)), 1e-12);
}

TEST(Bocal, ImpulsoEspecificoEVelocidadeSobreG0) {
  // Unchoked and choked chambers alike.
  for (double p : {1.05e5, 1.5e5, 1e6, 7e6}) {
    SCOPED_TRACE(testing::Message() << "p " << p);
    const PropriedadesGas g = gas_real(p);
    const double M = mach_expansao(p, kPatm, g.k);
    const DesempenhoBocal d = desempenho_bocal(p, g, M, 0.02, 1e-4, 0.9, 0);
    ASSERT_NE(d.fluxo_massa, 0.0);
    EXPECT_LT(relativo(d.impulso_especifico, d.velocidade_ejecao / kGravidade), 1e-15);
    EXPECT_LT(relativo(d.cf, d.empuxo / (1e-4 * p)), 1e-15);
  }
}

DadosPassoQueima passo_simples() {
  DadosPassoQueima s;
  s.dt = 0.1;
  s.rho_p = 10;
  s.a = 0.5;
  s.n = 1;
  s.Ab = 3;
  s.Vc = 5;
  s.Vc_ant = 4;
  s.p_anterior = 1;
  s.Cd = 0.9;
  s.At = 1e-4;
  return s;
}

TEST(Bocal, ResiduoDeQueimaCalculadoAMao) {
  const PropriedadesGas g = gas_simples();
  const DadosPassoQueima s = passo_simples();
  // P = 2, M = 0 (no outflow): [0.75 * 10 * 3 * 0.5 * 2 - 3 * 0.5 * 4 / 8] * 0.1
  // - (5 * 2 - 4 * 1) / 8 = 2.175 - 0.75.
  EXPECT_NEAR(residuo_queima(2, g, 0, s), 1.425, 1e-14);
  // Choked at P = 2: outflow 0.9e-4 * 2 * sqrt(3/32) leaves the chamber.
  EXPECT_NEAR(residuo_queima(2, g, 2, s), 1.425 - 0.9e-4 * 2 * std::sqrt(3.0 / 32) * 0.1,
              1e-14);
  // Start of the step, P = 1: [11.25 - 0.1875] * 0.1 - (5 - 4) * 1 / 8.
  EXPECT_NEAR(residuo_queima_inicial(g, 0, s), 1.10625 - 0.125, 1e-14);
}

TEST(Bocal, ResiduoDeDespressurizacaoCalculadoAMao) {
  const PropriedadesGas g = gas_simples();
  // M = 0: only the stored mass changes, -(3 - 5) * 2 / 8.
  EXPECT_NEAR(residuo_despressurizacao(3, g, 0, 5, 2, 0.1, 0.9, 1e-4), 0.5, 1e-15);
  // Unchoked at M = 0.5 and P = P_prev: the outflow over dt alone.
  EXPECT_NEAR(residuo_despressurizacao(5, g, 0.5, 5, 2, 0.1, 0.9, 1e-4),
              -0.9e-4 * 0.5 * 5 * std::sqrt(0.24) * 0.1, 1e-16);
}

TEST(Bocal, ResiduoInicialIgualAoResiduoNaPressaoDoInicio) {
  // Same balance at P = P_prev; only the storage term is grouped differently,
  // (Vc - Vc_ant) P_prev against Vc P_prev - Vc_ant P_prev.
  DadosPassoQueima s = passo_realista();
  for (double p : {kPatm, 8e5, 4e6}) {
    SCOPED_TRACE(testing::Message() << "p " << p);
    s.p_anterior = p;
    const PropriedadesGas g = gas_real(p);
    const double M = mach_expansao(p, kPatm, g.k);
    const double inicial = residuo_queima_inicial(g, M, s);
    const double direto = residuo_queima(p, g, M, s);
    const double escala = s.Vc * p / (g.R * g.T_chama);
    EXPECT_NEAR(inicial, direto, 1e-14 * escala);
  }
}

TEST(Bocal, ResiduoDeQueimaDecresceComAPressao) {
  // More pressure stores and expels more gas than the faster burning adds, so
  // the balance falls through its root: the iteration relies on one crossing.
  DadosPassoQueima s = passo_realista();
  s.p_anterior = 2e6;
  double anterior = std::numeric_limits<double>::infinity();
  for (double p = 1.5e6; p <= 3e6; p += 1e5) {
    const PropriedadesGas g = gas_real(p);
    const double f = residuo_queima(p, g, mach_expansao(p, kPatm, g.k), s);
    EXPECT_LT(f, anterior) << "p " << p;
    anterior = f;
  }
}

}  // namespace
