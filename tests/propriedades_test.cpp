// The property fits: the coefficients are single-precision values widened to
// double, every field is reproduced from an independent evaluation of the same
// coefficients, and an unknown propellant gives zero properties.
#include "propellant/propriedades.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "propellant/matematica.h"

namespace {

// The coefficients as printed in the propellant data sheets, transcribed
// independently of the source: campo 0 k, 1 R, 2 T_chama, 3 fracao_condensada.
struct LinhaCoeficientes {
  int campo;
  int prop;
  const char* c[10];
};

constexpr LinhaCoeficientes kTabela[] = {
    {0, 0, {"3.0951085", "-3.4778829", "2.6858902", "-1.1923354", "0.333445", "-0.060884718", "0.007254336", "-0.00054362026", "2.3250284e-05", "-4.3268312e-07"}},
    {0, 1, {"5.780922", "-9.311753", "8.132986", "-4.100999", "1.3157116", "-0.27840048", "0.038829498", "-0.0034395475", "0.0001754049", "-3.918675e-06"}},
    {0, 2, {"-0.61104316", "2.9805846", "-2.2556472", "0.96775645", "-0.26021436", "0.04544192", "-0.0051537766", "0.00036645055", "-1.48496165e-05", "2.6184492e-07"}},
    {0, 3, {"2.1113114", "-1.488726", "1.0257176", "-0.4045373", "0.09825972", "-0.015103557", "0.0014469057", "-8.090744e-05", "2.2413503e-06", "-1.8414543e-08"}},
    {1, 0, {"393.26196", "-278.26144", "221.73183", "-100.20726", "27.432138", "-4.6764164", "0.48689133", "-0.028765135", "0.00080006185", "-5.329042e-06"}},
    {1, 1, {"-46181.664", "92608.94", "-81266.35", "41105.688", "-13202.776", "2791.2852", "-388.24475", "34.23963", "-1.7361522", "0.03853312"}},
    {1, 2, {"6717.326", "-11388.037", "8769.495", "-3873.7483", "1080.9486", "-197.57718", "23.649298", "-1.7869078", "0.07731503", "-0.0014594004"}},
    {1, 3, {"247.64589", "116.17354", "-208.98853", "146.93976", "-57.33583", "13.629065", "-2.0238094", "0.18326911", "-0.009247303", "0.00019903923"}},
    {2, 0, {"-13788.899", "26326.977", "-20374.232", "9024.487", "-2508.435", "453.32404", "-53.192577", "3.9042182", "-0.16267249", "0.0029350703"}},
    {2, 1, {"-181135.95", "363202.97", "-318593.44", "161107.08", "-51730.305", "10932.968", "-1520.1108", "134.00153", "-6.791176", "0.150634"}},
    {2, 2, {"-39383.363", "71517.64", "-55424.832", "24694.14", "-6960.718", "1287.0007", "-155.98483", "11.93852", "-0.52311486", "0.0099929925"}},
    {2, 3, {"-2476.45", "4225.3467", "-1603.1558", "-48.09706", "241.31955", "-88.37486", "16.143118", "-1.6543493", "0.09063036", "-0.002067981"}},
    {3, 0, {"-20.479965", "36.211334", "-27.729147", "12.146681", "-3.3493686", "0.6026535", "-0.070722036", "0.005218764", "-0.00021983037", "4.030904e-06"}},
    {3, 1, {"72.604355", "-144.05937", "126.20742", "-63.717793", "20.421572", "-4.3067713", "0.59732187", "-0.052503005", "0.0026518418", "-5.8585476e-05"}},
    {3, 2, {"16.246027", "-27.693092", "20.763996", "-8.85836", "2.3709817", "-0.41269124", "0.046733905", "-0.0033243007", "0.00013501015", "-2.3895811e-06"}},
    {3, 3, {"1.9983717", "-4.703224", "4.6689196", "-2.5494685", "0.8563768", "-0.18434806", "0.025520582", "-0.0021947697", "0.00010650963", "-2.2249496e-06"}},
};

double campo(const PropriedadesGas& g, int i) {
  switch (i) {
    case 0: return g.k;
    case 1: return g.R;
    case 2: return g.T_chama;
    default: return g.fracao_condensada;
  }
}

// c0 + c1 x + ... + c9 x^9 with powers and sum in long double: the rounding of
// the double evaluation under test is far above that of this one.
long double polinomio_longo(const double (&c)[10], long double x) {
  long double soma = 0, xi = 1;
  for (int i = 0; i < 10; ++i) {
    soma += static_cast<long double>(c[i]) * xi;
    xi *= x;
  }
  return soma;
}

void coeficientes_float(const LinhaCoeficientes& l, double (&c)[10]) {
  for (int i = 0; i < 10; ++i) c[i] = static_cast<double>(std::strtof(l.c[i], nullptr));
}

void coeficientes_double(const LinhaCoeficientes& l, double (&c)[10]) {
  for (int i = 0; i < 10; ++i) c[i] = std::strtod(l.c[i], nullptr);
}

TEST(PropriedadesGas, CadaCampoIgualAAvaliacaoIndependente) {
  const double kPressoes[] = {101325, 1e6, 3.5e6, 1e7, 2e7};
  for (const LinhaCoeficientes& l : kTabela) {
    double c[10];
    coeficientes_float(l, c);
    for (double p : kPressoes) {
      SCOPED_TRACE(testing::Message() << "campo " << l.campo << " prop " << l.prop << " p " << p);
      const long double esperado = polinomio_longo(c, log_decimal(p));
      const double obtido = campo(propriedades_gas(l.prop, p), l.campo);
      EXPECT_NEAR(obtido, static_cast<double>(esperado),
                  1e-9 * std::fabs(static_cast<double>(esperado)));
    }
  }
}

// The fits go through Horner's rule two at a time, one in each lane of an
// SSE2 register; every field must keep the bits of the rule in scalar double,
// c9 first: v := v * x + c_i.
TEST(PropriedadesGas, PorParesComOsBitsDeHornerEscalar) {
  std::mt19937_64 gerador(20261231);
  std::uniform_real_distribution<double> expoente(3.0, 8.0);
  std::vector<double> pressoes = {101325, 1e6, 3.5e6, 1e7, 2e7, 1, 1e-300, 1e300};
  for (int k = 0; k < 20000; ++k) pressoes.push_back(std::pow(10.0, expoente(gerador)));
  for (const LinhaCoeficientes& l : kTabela) {
    double c[10];
    coeficientes_float(l, c);
    for (double p : pressoes) {
      const double x = log_decimal(p);
      double v = c[9];
      for (int i = 8; i >= 0; --i) v = v * x + c[i];
      const double obtido = campo(propriedades_gas(l.prop, p), l.campo);
      ASSERT_EQ(std::bit_cast<std::uint64_t>(obtido), std::bit_cast<std::uint64_t>(v))
          << "campo " << l.campo << " prop " << l.prop << " p " << p;
    }
  }
}

TEST(PropriedadesGas, CoeficientesDecimaisEmDoubleMudamTChamaDoPropelente1) {
  // The fits cancel so strongly that the 32-bit rounding of the coefficients
  // matters: with the decimals read as doubles the flame temperature of
  // propellant 1 at 10 MPa moves by about 0.9 %. The evaluation under test
  // must be the float one.
  const LinhaCoeficientes* linha = nullptr;
  for (const LinhaCoeficientes& l : kTabela)
    if (l.campo == 2 && l.prop == 1) linha = &l;
  ASSERT_NE(linha, nullptr);
  double c_double[10];
  coeficientes_double(*linha, c_double);
  const double x = log_decimal(1e7);
  const double com_double = static_cast<double>(polinomio_longo(c_double, x));
  const double T = propriedades_gas(1, 1e7).T_chama;
  const double desvio = std::fabs(com_double - T) / T;
  EXPECT_GT(desvio, 0.008) << "T_chama " << T << " com decimais em double " << com_double;
  EXPECT_LT(desvio, 0.010) << "T_chama " << T << " com decimais em double " << com_double;
}

TEST(PropriedadesGas, ValoresFisicamentePlausiveisNaFaixaDeTrabalho) {
  // Guards against a coefficient swapped between fields or propellants: at
  // 1 to 10 MPa every propellant gives a hot, light, partly condensed gas
  // (the fit of propellant 1 bends its R down to some 125 J/(kg K) at 10 MPa).
  for (std::int32_t prop = 0; prop < 4; ++prop) {
    for (double p : {1e6, 3e6, 1e7}) {
      SCOPED_TRACE(testing::Message() << "prop " << prop << " p " << p);
      const PropriedadesGas g = propriedades_gas(prop, p);
      EXPECT_GT(g.k, 1.0);
      EXPECT_LT(g.k, 1.3);
      EXPECT_GT(g.R, 100.0);
      EXPECT_LT(g.R, 400.0);
      EXPECT_GT(g.T_chama, 1000.0);
      EXPECT_LT(g.T_chama, 2500.0);
      EXPECT_GT(g.fracao_condensada, 0.0);
      EXPECT_LT(g.fracao_condensada, 1.0);
    }
  }
}

TEST(PropriedadesGas, PropelenteDesconhecidoDaTudoZero) {
  const std::int32_t kProps[] = {4, -1, 100, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()};
  for (std::int32_t prop : kProps) {
    for (double p : {1.0, 101325.0, 5e6, 1e12}) {
      SCOPED_TRACE(testing::Message() << "prop " << prop << " p " << p);
      const PropriedadesGas g = propriedades_gas(prop, p);
      EXPECT_EQ(g.k, 0.0);
      EXPECT_EQ(g.R, 0.0);
      EXPECT_EQ(g.T_chama, 0.0);
      EXPECT_EQ(g.fracao_condensada, 0.0);
    }
  }
}

TEST(PropriedadesGas, PressaoNaoPositivaDaCamposNaoFinitos) {
  for (double p : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(testing::Message() << "p " << p);
    const PropriedadesGas g = propriedades_gas(0, p);
    EXPECT_FALSE(std::isfinite(g.k));
    EXPECT_FALSE(std::isfinite(g.R));
    EXPECT_FALSE(std::isfinite(g.T_chama));
    EXPECT_FALSE(std::isfinite(g.fracao_condensada));
  }
}

}  // namespace
