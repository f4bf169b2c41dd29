// A described motor's own columns of its rows (the CSV's after the fifteen):
// each segment's burnt distance and the mass flux at its nozzle end against
// the burning areas and ports worked from the closed forms at the row's x,
// the throat's diameter against the row's Kn (the throat the step used),
// the erosive columns against the run's totals, and the CSV's header.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apoio.h"
#include "ballistics/colunas_motor.h"
#include "grain/segmentos.h"
#include "input/descricao_motor.h"
#include "input/motor.h"
#include "input/motor_arquivo.h"
#include "propellant/constantes.h"

namespace {

/// Each row and its motor columns, copied as they come.
struct Guardadas final : DestinoLinhas {
  std::vector<LinhaHistorico> linhas;
  std::vector<std::vector<double>> motor;
  void linha(const LinhaHistorico& l) override {
    linhas.push_back(l);
    motor.emplace_back(l.motor.begin(), l.motor.end());
  }
};

std::filesystem::path dados(const char* f) {
  return apoio::fonte() / "tests" / "dados" / "motores" / f;
}

// An end burner at the head end, whose flow enters the BATES port first,
// then a BATES and a cone narrowing toward the nozzle.
const char* kPilha =
    "[grao]\ntipo = queima_topo\nd_externo = 50 mm\ncomprimento = 20 mm\n"
    "[grao]\ntipo = BATES\nd_externo = 50 mm\nd_alma = 20 mm\ncomprimento = 80 mm\n"
    "inibidas = nenhuma\n"
    "[grao]\ntipo = conico\nd_externo = 50 mm\nd_alma_cabeca = 26 mm\nd_alma_bocal = 18 mm\n"
    "comprimento = 80 mm\ninibidas = ambas\n"
    "[propelente]\nnome = KNSB Nakka\n[bocal]\ngarganta = 12 mm\n";

TEST(ColunasDoMotor, FluxoEDistanciaDeCadaSegmento) {
  const DescricaoMotor m = ler_motor_texto("pilha.txt", kPilha);
  Guardadas g;
  DestinoLinhas* lista[] = {&g};
  const apoio::CorridaEmMemoria c = apoio::correr_em_memoria(m, nullptr, lista);
  const std::vector<ColunaMotor> nomes = colunas_do_motor(m);
  ASSERT_EQ(nomes.size(), 7u);
  EXPECT_EQ(nomes[0].nome, "d_garganta_mm");
  EXPECT_EQ(nomes[5].nome, "x_seg3_mm");
  EXPECT_EQ(nomes[6].nome, "G_seg3_kg_m2_s");
  const double rho = m.propelente.rho;
  std::size_t vistas = 0;
  for (std::size_t j = 0; j < g.linhas.size(); ++j) {
    const LinhaHistorico& l = g.linhas[j];
    const std::vector<double>& v = g.motor[j];
    ASSERT_EQ(v.size(), nomes.size());
    SCOPED_TRACE(l.i);
    EXPECT_EQ(v[0], m.bocal.d_garganta);
    if (j >= c.linhas_queima) {
      // The tail-off burns nothing: no flux, the distances where they stopped.
      EXPECT_EQ(v[2] + v[4] + v[6], 0);
      EXPECT_EQ(v[3], g.motor[c.linhas_queima - 1][3]);
      continue;
    }
    // By hand at the row's x: the end burner's face, the BATES ring and
    // core, the cone's frustum; the port of the BATES is its core's circle,
    // the cone's its nozzle end's (narrower, 9 mm + x / cos).
    const double x = l.x, Re = 0.025;
    const double a_topo = x < 0.02 ? kPi * Re * Re : 0;
    const double ri = 0.01 + x;
    const double l_bates = 0.08 - 2 * x;
    const double a_bates = ri < Re && l_bates > 0
                               ? 2 * kPi * ri * l_bates + 2 * kPi * (Re * Re - ri * ri)
                               : 0;
    const double a_cone = geometria_segmento(m.segmentos[2], x).Ab;
    const double t = 0.004 / 0.08;
    const double r_bocal = std::min(0.009 + x * std::sqrt(1 + t * t), Re);
    const double porta_bates = ri < Re && l_bates > 0 ? kPi * ri * ri : kPi * Re * Re;
    const double r = l.r;
    EXPECT_NEAR(v[1], std::min(x, 0.02), 1e-15);
    EXPECT_NEAR(v[3], std::min(x, queima_total_segmento(m.segmentos[1])), 1e-15);
    EXPECT_NEAR(v[5], std::min(x, queima_total_segmento(m.segmentos[2])), 1e-15);
    EXPECT_EQ(v[2], 0);  // an end burner has no port
    EXPECT_NEAR(v[4], rho * r * (a_topo + a_bates) / porta_bates, 1e-9 * (v[4] + 1));
    EXPECT_NEAR(v[6], rho * r * (a_topo + a_bates + a_cone) / (kPi * r_bocal * r_bocal),
                1e-9 * (v[6] + 1));
    ++vistas;
  }
  EXPECT_GT(vistas, 100u);
}

// The throat of the slag motor narrows as it runs: the column is the
// throat the step's Kn was taken on.
TEST(ColunasDoMotor, GargantaDaEscoriaComoOKnDoPasso) {
  DescricaoMotor m = ler_descricao_motor(dados("escoria.ric").string());
  m.limiar_teia = 0;  // every segment burns to its end, as geometria_segmento
  Guardadas g;
  DestinoLinhas* lista[] = {&g};
  const apoio::CorridaEmMemoria c = apoio::correr_em_memoria(m, nullptr, lista);
  ASSERT_GT(c.linhas_queima, 10u);
  EXPECT_EQ(g.motor[0][0], m.bocal.d_garganta);
  double menor = m.bocal.d_garganta;
  for (std::size_t j = 0; j < c.linhas_queima; ++j) {
    const double d = g.motor[j][0];
    menor = std::min(menor, d);
    double Ab = 0;
    for (const Segmento& s : m.segmentos) Ab += geometria_segmento(s, g.linhas[j].x).Ab;
    EXPECT_NEAR(g.linhas[j].K * (kPi / 4) * d * d, Ab, 1e-9 * Ab) << j;
  }
  EXPECT_LT(menor, 0.99 * m.bocal.d_garganta);
}

// With erosive burning each segment gains its slices' largest flux and
// rate; one slice a segment makes the largest flux the nozzle end's. The
// report's lines are the largest of the rows.
TEST(ColunasDoMotor, ErosivasDeCadaSegmento) {
  for (std::int32_t fatias : {1, 20}) {
    SCOPED_TRACE(fatias);
    DescricaoMotor m = ler_descricao_motor(dados("simples.ric").string());
    m.erosao.modelo = ModeloErosao::mukunda_paul;
    m.erosao.fatias = fatias;
    const std::vector<ColunaMotor> nomes = colunas_do_motor(m);
    ASSERT_EQ(nomes.size(), 9u);
    EXPECT_EQ(nomes[3].nome, "Gmax_seg1_kg_m2_s");
    EXPECT_EQ(nomes[4].nome, "fator_erosivo_seg1");
    Guardadas g;
    DestinoLinhas* lista[] = {&g};
    const apoio::CorridaEmMemoria c =
        apoio::correr_em_memoria(m, nullptr, lista);
    const TotaisSimulacao& t = c.simulacao.totais;
    ASSERT_EQ(t.fluxo_maximo_segmentos.size(), 2u);
    std::vector<double> fluxo(2, 0), fator(2, 1);
    for (std::size_t j = 0; j < c.linhas_queima; ++j) {
      const std::vector<double>& v = g.motor[j];
      for (std::size_t s = 0; s < 2; ++s) {
        const double G = v[2 + 4 * s], Gmax = v[3 + 4 * s], f = v[4 + 4 * s];
        EXPECT_GE(Gmax, G);
        if (fatias == 1) {
          EXPECT_DOUBLE_EQ(Gmax, G);
        }
        EXPECT_GE(f, 1);
        fluxo[s] = std::max(fluxo[s], Gmax);
        fator[s] = std::max(fator[s], f);
      }
    }
    // The nozzle end's segment carries the whole flow: the faster.
    EXPECT_GT(fluxo[1], fluxo[0]);
    EXPECT_GT(fator[1], 1.05);
    for (std::size_t s = 0; s < 2; ++s) {
      EXPECT_DOUBLE_EQ(t.fluxo_maximo_segmentos[s], fluxo[s]);
      EXPECT_DOUBLE_EQ(t.fator_maximo_segmentos[s], fator[s]);
    }
    EXPECT_DOUBLE_EQ(std::max(fator[0], fator[1]) - 1, t.aumento_erosivo_maximo);
  }
}

// A motor of two propellants burns each group back at its own rate: each
// segment's distance is its group's (the row's x the head end's group's),
// and its flux the flow of the groups' rates from the head end over its
// port.
TEST(ColunasDoMotor, CadaGrupoDeUmMotorMisto) {
  const DescricaoMotor m = ler_descricao_motor(
      (apoio::fonte() / "examples" / "motores" / "duplo_empuxo" / "motor.txt").string());
  Guardadas g;
  DestinoLinhas* lista[] = {&g};
  const apoio::CorridaEmMemoria c = apoio::correr_em_memoria(m, nullptr, lista);
  ASSERT_EQ(colunas_do_motor(m).size(), 9u);
  bool diferentes = false;
  for (std::size_t j = 0; j < c.linhas_queima; ++j) {
    const std::vector<double>& v = g.motor[j];
    SCOPED_TRACE(j);
    EXPECT_NEAR(v[1], std::min(g.linhas[j].x, queima_total_segmento(m.segmentos[0])), 1e-15);
    EXPECT_EQ(v[3], v[1]);  // the head end's group
    EXPECT_EQ(v[5], v[7]);  // the motor's own
    if (v[5] != v[1]) diferentes = true;
    // The flow only grows toward the nozzle; the cores of the same group
    // and the same distance share a port, so their fluxes grow with it.
    EXPECT_GE(v[4], v[2]);
    EXPECT_GE(v[8], v[6]);
    if (j == c.linhas_queima / 4) {
      EXPECT_GT(v[4], v[2]);
      EXPECT_GT(v[8], v[6]);
    }
  }
  EXPECT_TRUE(diferentes);
  for (std::size_t j = c.linhas_queima; j < g.motor.size(); ++j)
    EXPECT_EQ(g.motor[j][2] + g.motor[j][4] + g.motor[j][6] + g.motor[j][8], 0);
}

// The CSV of a described motor, end to end: its header names every column
// as pandas takes an attribute, and every row has them all.
TEST(ColunasDoMotor, CsvComAsColunasDoMotor) {
  const apoio::DiretorioTemporario d({"output"});
  apoio::escrever_arquivo(d / "pilha.txt", kPilha);
  const apoio::Execucao e = apoio::executar_motor_sim(
      d.caminho(), {.argumentos = {"--motor", "pilha.txt", "--csv"}, .path = "/nonexistent"});
  ASSERT_EQ(e.status, 0) << e.erro;
  std::ifstream csv(d / "output/pilha.csv");
  std::string cabecalho;
  std::getline(csv, cabecalho);
  EXPECT_EQ(cabecalho.substr(cabecalho.find(",n,") + 3),
            "d_garganta_mm,x_seg1_mm,G_seg1_kg_m2_s,x_seg2_mm,G_seg2_kg_m2_s,x_seg3_mm,"
            "G_seg3_kg_m2_s");
  std::stringstream nomes(cabecalho);
  for (std::string nome; std::getline(nomes, nome, ',');)
    EXPECT_TRUE(std::all_of(nome.begin(), nome.end(),
                            [](unsigned char ch) { return std::isalnum(ch) || ch == '_'; }) &&
                !std::isdigit(static_cast<unsigned char>(nome[0])))
        << nome;
  std::size_t linhas = 0;
  for (std::string l; std::getline(csv, l); ++linhas)
    ASSERT_EQ(std::count(l.begin(), l.end(), ','), 21) << l;
  EXPECT_GT(linhas, 100u);
}

}  // namespace
