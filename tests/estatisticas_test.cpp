// Certification figures of a thrust curve and the motor designation, against
// published curves whose figures are known and against hand-worked cases.
#include "export/estatisticas.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apoio.h"

namespace {

struct Curva {
  std::vector<double> t, f;
};

EstatisticasEmpuxo de(const Curva& c) {
  return estatisticas_empuxo(c.t.data(), c.f.data(), c.t.size());
}

/// "time_s,thrust_N" rows under one header line.
Curva ler_csv(const std::string& texto) {
  Curva c;
  std::istringstream s(texto);
  std::string linha;
  std::getline(s, linha);
  while (std::getline(s, linha)) {
    if (linha.empty()) continue;
    const std::size_t virgula = linha.find(',');
    c.t.push_back(std::stod(linha.substr(0, virgula)));
    c.f.push_back(std::stod(linha.substr(virgula + 1)));
  }
  return c;
}

// Figures as published with each curve, to the digits published.
TEST(EstatisticasEmpuxo, CurvasPublicadas) {
  struct Caso {
    const char* nome;
    Curva curva;
    double impulso, tempo_queima, medio;
    const char* designacao;
  } casos[] = {
      // The example motor of the .eng format's own description.
      {"exemplo do formato",
       {{0.01, 0.05, 0.10, 2.00, 2.20, 2.24, 2.72}, {50, 56, 48, 24, 19, 5, 0}},
       79.35, 2.4506, 32.2, "F32"},
      // A BATES motor of KNSu as another design tool exports it; its first
      // point is (0, 0), which the implied origin repeats.
      {"BATES de KNSu",
       ler_csv(apoio::ler_arquivo(apoio::fonte() / "tests" / "dados" / "peer_bates_knsu.csv")),
       396.36, 1.3389, 296.0, "I296"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ASSERT_FALSE(c.curva.t.empty());
    const EstatisticasEmpuxo e = de(c.curva);
    EXPECT_NEAR(e.impulso_total, c.impulso, 0.005);
    EXPECT_NEAR(e.tempo_queima, c.tempo_queima, 0.00005);
    EXPECT_NEAR(e.empuxo_medio, c.medio, 0.05);
    EXPECT_EQ(designacao_motor(e.impulso_total, e.empuxo_medio), c.designacao);
  }
}

// Small curves worked by hand: where the window starts and ends, and what
// the average divides.
TEST(EstatisticasEmpuxo, CasosCalculadosAMao) {
  struct Caso {
    const char* nome;
    Curva curva;
    double impulso, pico, inicio, fim, medio;
  } casos[] = {
      // Triangle 0 -> 100 N at 1 s -> 0 at 2 s: threshold 5 N at 0.05 s and
      // 1.95 s; inside, 100 - 2 * 0.125 = 99.75 N s over 1.9 s.
      {"triangulo", {{1, 2}, {100, 0}}, 100, 100, 0.05, 1.95, 99.75 / 1.9},
      // Ends at its peak: the window closes at the last point.
      {"termina no pico", {{1}, {20}}, 10, 20, 0.05, 1, (10 - 0.025) / 0.95},
      // A step at the first point (the implied origin makes the ramp):
      // threshold 5 N reached at 0.01 * 0.05 s.
      {"degrau", {{0.01, 1, 1.01}, {100, 100, 0}}, 100, 100, 0.0005, 1.0095,
       (100 - 2 * 0.0005 * 5 / 2) / 1.009},
      // A dip below 5 % between two humps stays inside the window: the burn
      // time runs from the first rise to the last fall.
      {"vale no meio", {{1, 2, 3, 4}, {100, 1, 100, 0}}, 201, 100, 0.05, 3.95,
       (201 - 2 * 0.125) / 3.9},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const EstatisticasEmpuxo e = de(c.curva);
    EXPECT_NEAR(e.impulso_total, c.impulso, 1e-12);
    EXPECT_EQ(e.empuxo_maximo, c.pico);
    EXPECT_NEAR(e.inicio_queima, c.inicio, 1e-12);
    EXPECT_NEAR(e.fim_queima, c.fim, 1e-12);
    EXPECT_NEAR(e.tempo_queima, c.fim - c.inicio, 1e-12);
    EXPECT_NEAR(e.empuxo_medio, c.medio, 1e-9);
  }
}

// With no thrust above zero there is no window and nothing to divide.
TEST(EstatisticasEmpuxo, SemEmpuxoNaoHaJanela) {
  const Curva casos[] = {{{}, {}}, {{1, 2}, {0, 0}}, {{1}, {-3}}};
  for (const Curva& c : casos) {
    const EstatisticasEmpuxo e = de(c);
    EXPECT_EQ(e.empuxo_maximo, 0);
    EXPECT_EQ(e.tempo_queima, 0);
    EXPECT_EQ(e.empuxo_medio, 0);
    EXPECT_FALSE(std::isnan(e.empuxo_medio));
  }
}

TEST(DesignacaoMotor, LetrasNosLimites) {
  struct Caso {
    double impulso;
    const char* letra;
  } casos[] = {
      {-1, "1/8A"},         {0, "1/8A"},         {std::nan(""), "1/8A"},
      {0.3125, "1/8A"},     {0.3126, "1/4A"},    {0.625, "1/4A"},
      {0.626, "1/2A"},      {1.25, "1/2A"},      {1.2500001, "A"},
      {2.5, "A"},           {2.5000001, "B"},    {5, "B"},
      {10, "C"},            {40.01, "F"},        {80, "F"},
      {320, "H"},           {10240, "M"},        {10240.01, "N"},
      {20480, "N"},         {40960, "O"},        {40961, "P"},
      {2.5 * 16777216, "Y"}, {2.5 * 16777216 + 1, "Z"}, {1e12, "Z"},
      {INFINITY, "Z"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(letra_impulso(c.impulso), c.letra) << c.impulso;
}

TEST(DesignacaoMotor, EmpuxoEmNewtonsInteiros) {
  struct Caso {
    double medio;
    const char* texto;
  } casos[] = {
      {127.4999, "127"}, {127.5, "128"}, {126.5, "127"}, {0.49, "0"}, {0.5, "1"},
      {3, "3"},          {-2, "0"},      {std::nan(""), "0"},        {INFINITY, "0"},
      {1234567.0, "1234567"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(empuxo_inteiro(c.medio), c.texto) << c.medio;
  EXPECT_EQ(designacao_motor(300, 127.3), "H127");
  EXPECT_EQ(designacao_motor(1.0, 3.2), "1/2A3");
}

}  // namespace
