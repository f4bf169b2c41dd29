// The burn-back of shaped ports: the map of a round core against the BATES
// closed form over the whole web, a finocyl's port area worked by hand at a
// few burnt distances, inverted fins, the copies of a segment sharing one
// table, and the step's lookup allocating nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "grain/forma_porta.h"
#include "grain/grao.h"
#include "grain/mapa_porta.h"
#include "grain/segmentos.h"
#include "input/motor.h"
#include "propellant/constantes.h"

namespace {

double relativo(double a, double b) { return std::fabs(a / b - 1); }

/// A shaped segment whose port is a round core on the axis: the moon
/// burner with no offset is the BATES segment of the same core.
Segmento alma_redonda(double D, double d, double L, FacesInibidas f) {
  Segmento s;
  s.tipo = TipoSegmento::lua;
  s.d_externo = D;
  s.d_alma = d;
  s.comprimento = L;
  s.inibidas = f;
  return s;
}

// The peer's default map, 750 cells across. The table spreads each cell
// over 3 cells of burnt distance either way, and the casing's cells count
// in part, so over the last 4 cells of the web (0.5 % of the diameter) the
// area tapers off where the closed form drops at once; the bound holds up
// to there.
TEST(PortaNoMapa, AlmaRedondaComoBatesEmTodaATeia) {
  struct Caso {
    double D, d, L;
    FacesInibidas f;
  };
  const Caso casos[] = {
      {0.075, 0.025, 0.1, FacesInibidas::ambas},
      {0.054, 0.020, 0.09, FacesInibidas::nenhuma},
      {0.098, 0.060, 0.2, FacesInibidas::cabeca},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.d);
    const Segmento s = alma_redonda(c.D, c.d, c.L, c.f);
    Segmento b = s;
    b.tipo = TipoSegmento::bates;
    const TabelaPorta t = tabela_da_forma(forma_da_porta(s), kDimensaoMapa);
    const double h = c.D / kDimensaoMapa;
    const double fim = queima_total_segmento(b) - 4 * h;
    const double v0 = geometria_segmento(b, 0).volume;
    const double v0_mapa = geometria_na_tabela(s, t, 0).volume;
    double pior_Ab = 0, pior_v = 0, pior_porta = 0, x_pior = 0;
    for (int k = 0; k <= 400; ++k) {
      const double x = fim * k / 400;
      const GeometriaSegmento g = geometria_na_tabela(s, t, x);
      const GeometriaSegmento e = geometria_segmento(b, x);
      const double ri = c.d * 0.5 + x;
      if (relativo(g.Ab, e.Ab) > pior_Ab) x_pior = x;
      pior_Ab = std::max(pior_Ab, relativo(g.Ab, e.Ab));
      pior_porta = std::max(pior_porta, relativo(g.porta, kPi * ri * ri));
      if (k > 0) pior_v = std::max(pior_v, relativo(v0_mapa - g.volume, v0 - e.volume));
    }
    EXPECT_LT(pior_Ab, 0.002) << x_pior;
    EXPECT_LT(pior_porta, 0.002);
    EXPECT_LT(pior_v, 0.002);
    // The web: the table ends where the closed form does, but for the taper.
    EXPECT_NEAR(queima_total_na_tabela(s, t), queima_total_segmento(b), 4 * h);
    EXPECT_EQ(geometria_na_tabela(s, t, queima_total_na_tabela(s, t)).Ab, 0);
  }
}

/// The port of n fins of width w from the axis out to rc + L on a core of
/// radius rc, burnt back by x, by hand: the core's disc of radius rc + x
/// and, outside it, each fin widened by x on either side with its tip
/// pushed out by a rectangle and two quarter discs (the fins far enough
/// apart, and their roots inside the core's disc, at these distances).
double area_finocyl(int n, double rc, double w, double L, double x) {
  const double r = rc + x;
  const double a = w * 0.5 + x;  // the fin's half-width burnt back
  // The part of the widened fin inside the disc: the strip |t| < a of a
  // half disc of radius r.
  const double dentro = a * std::sqrt(r * r - a * a) + r * r * std::asin(a / r);
  const double aleta = 2 * a * (rc + L) - dentro + w * x + kPi * x * x / 2;
  return kPi * r * r + n * aleta;
}

TEST(PortaNoMapa, FinocylComoAMao) {
  Segmento s;
  s.tipo = TipoSegmento::finocyl;
  s.d_externo = 0.098;
  s.d_alma = 0.03;
  s.comprimento = 0.15;
  s.porta.aletas = 6;
  s.porta.largura_aleta = 0.004;
  s.porta.comprimento_aleta = 0.012;
  const FormaPorta f = forma_da_porta(s);
  const TabelaPorta t = tabela_da_forma(f, kDimensaoMapa);
  EXPECT_LT(relativo(area_da_forma(f), area_finocyl(6, 0.015, 0.004, 0.012, 0)), 1e-6);
  for (const double x : {0.0, 0.001, 0.002, 0.004}) {
    SCOPED_TRACE(x);
    const double mao = area_finocyl(6, 0.015, 0.004, 0.012, x);
    const double dx = 1e-5;
    const double perimetro = (area_finocyl(6, 0.015, 0.004, 0.012, x + dx) -
                              area_finocyl(6, 0.015, 0.004, 0.012, x > dx ? x - dx : x)) /
                             (x > dx ? 2 * dx : dx);
    const PortaEm p = porta_em(t, x);
    EXPECT_LT(relativo(p.area, mao), 0.002);
    // The fins' corners make the perimeter jump at x = 0 (the front rounds
    // them at once); past them it is smooth.
    if (x > 0) {
      EXPECT_LT(relativo(p.perimetro, perimetro), 0.005);
    }
  }
}

TEST(PortaNoMapa, AletasInvertidasSaoPropelenteNaAlma) {
  Segmento s;
  s.tipo = TipoSegmento::finocyl;
  s.d_externo = 0.098;
  s.d_alma = 0.05;
  s.comprimento = 0.15;
  s.porta.aletas = 4;
  s.porta.largura_aleta = 0.005;
  s.porta.comprimento_aleta = 0.01;
  s.porta.aletas_invertidas = true;
  const double rc = 0.025, a = 0.0025;
  // Each fin: the strip |t| < a of the core from rc - L out to its edge.
  const double aleta = a * std::sqrt(rc * rc - a * a) + rc * rc * std::asin(a / rc) -
                       2 * a * (rc - 0.01);
  const double mao = kPi * rc * rc - 4 * aleta;
  const FormaPorta f = forma_da_porta(s);
  EXPECT_LT(relativo(area_da_forma(f), mao), 1e-6);
  EXPECT_LT(relativo(porta_em(tabela_da_forma(f, kDimensaoMapa), 0).area, mao), 0.002);
}

TEST(PortaNoMapa, CopiasDeUmSegmentoDividemUmaTabela) {
  DescricaoMotor m;
  Segmento s;
  s.tipo = TipoSegmento::estrela;
  s.d_externo = 0.05;
  s.comprimento = 0.1;
  s.porta.pontas = 5;
  s.porta.comprimento_ponta = 0.015;
  s.porta.largura_ponta = 0.006;
  Segmento b = alma_redonda(0.05, 0.02, 0.1, FacesInibidas::nenhuma);
  b.tipo = TipoSegmento::bates;
  m.segmentos = {s, b, s, s};
  m.dimensao_mapa = 200;
  EstadoGrao g;
  preparar_portas(m, g);
  ASSERT_EQ(g.portas.size(), 1u);
  EXPECT_EQ(g.porta_do_segmento, (std::vector<std::int32_t>{0, -1, 0, 0}));
  m.segmentos[3].porta.pontas = 6;
  preparar_portas(m, g);
  EXPECT_EQ(g.portas.size(), 2u);
}

// The map is the same to the bit on every build: a sum over the cells in
// one order, square roots and products only.
TEST(PortaNoMapa, TabelaReprodutivel) {
  Segmento s;
  s.tipo = TipoSegmento::cruz;
  s.d_externo = 0.06;
  s.comprimento = 0.1;
  s.porta.largura_fenda = 0.004;
  s.porta.comprimento_fenda = 0.02;
  const TabelaPorta a = tabela_da_forma(forma_da_porta(s), 300);
  const TabelaPorta b = tabela_da_forma(forma_da_porta(s), 300);
  EXPECT_EQ(a.area, b.area);
  EXPECT_EQ(a.perimetro, b.perimetro);
  // An X's port by hand: two crossed slots less their shared square.
  EXPECT_LT(relativo(area_da_forma(forma_da_porta(s)), 2 * 0.004 * 0.04 - 0.004 * 0.004), 1e-6);
}

// A web threshold (the .ric's burnoutWebThres): the segment stops with
// that much web left, and its sliver stays in the chamber as propellant.
TEST(LimiarDeTeia, SegmentoParaEGuardaASobra) {
  DescricaoMotor m;
  Segmento s = alma_redonda(0.05, 0.02, 0.1, FacesInibidas::ambas);
  s.tipo = TipoSegmento::bates;
  m.segmentos = {s};
  m.limiar_teia = 0.001;
  EstadoGrao g;
  preparar_segmentos(m, 0.01, g);
  avancar_segmentos(g, m, 0.0135);
  EXPECT_GT(g.Ab, 0);
  avancar_segmentos(g, m, 0.001);
  EXPECT_EQ(g.Ab, 0);
  const double sobra = geometria_segmento(s, 0.014).volume;
  EXPECT_GT(sobra, 0);
  EXPECT_NEAR(g.Vc, g.V0 + (geometria_segmento(s, 0).volume - sobra), 1e-15);
}

}  // namespace
