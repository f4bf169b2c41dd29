// The burn-back of shaped ports: the map of a round core against the BATES
// closed form over the whole web, a finocyl's port area worked by hand at a
// few burnt distances, inverted fins, the copies of a segment sharing one
// table, the tables shared by shape and built to the same bits on one core
// as on many, and the step's lookup allocating nothing.
#include <gtest/gtest.h>

#include <sched.h>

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

/// The n2950 static test's finocyl (six fins) and a five-pointed star.
Segmento finocyl_n2950() {
  Segmento s;
  s.tipo = TipoSegmento::finocyl;
  s.d_externo = 0.0831;
  s.d_alma = 0.0254;
  s.comprimento = 0.2;
  s.porta.aletas = 6;
  s.porta.largura_aleta = 0.00476;
  s.porta.comprimento_aleta = 0.0127;
  return s;
}

Segmento estrela_cinco() {
  Segmento s;
  s.tipo = TipoSegmento::estrela;
  s.d_externo = 0.05;
  s.comprimento = 0.1;
  s.porta.pontas = 5;
  s.porta.comprimento_ponta = 0.015;
  s.porta.largura_ponta = 0.006;
  return s;
}

double soma(const std::vector<double>& v) {
  double r = 0;
  for (const double x : v) r += x;
  return r;
}

// The tables keep the bits of the map drawn one line and one row at a time
// on one core, as it was first written (these figures are its own): an odd
// map, whose middle column lies on the fins' axis of symmetry, ties
// parabolas of the envelope across it.
TEST(PortaNoMapa, TabelasComOsBitsDoMapaDeUmNucleo) {
  struct Caso {
    const char* nome;
    Segmento s;
    std::int32_t n;
    double teia, area_grao, soma_area, soma_perimetro, soma_phi;
  };
  const Caso casos[] = {
      {"finocyl 257", finocyl_n2950(), 257, 0x1.6c7cd615f5406p-6, 0x1.637491f4444c7p-8,
       0x1.00ed04d0ee6bfp-1, 0x1.c452e083a70d3p+4, 0x1.043660a2eb4fcp+21},
      {"estrela 400", estrela_cinco(), 400, 0x1.05dd0c423aebap-6, 0x1.015ca9ee5d5f3p-9,
       0x1.44ba1536c1efcp-2, 0x1.cb4f2daea101fp+4, 0x1.33567c8880b13p+23},
      {"finocyl 750", finocyl_n2950(), 750, 0x1.60c8df12c865bp-6, 0x1.63710689669c4p-8,
       0x1.5fbb4d3d8268ep+0, 0x1.4921ab0f1847ep+6, 0x1.9429a1a052c82p+25},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const FormaPorta f = forma_da_porta(c.s);
    const TabelaPorta t = tabela_da_forma(f, c.n);
    EXPECT_EQ(t.teia, c.teia);
    EXPECT_EQ(t.area_grao, c.area_grao);
    EXPECT_EQ(soma(t.area), c.soma_area);
    EXPECT_EQ(soma(t.perimetro), c.soma_perimetro);
    EXPECT_EQ(soma(mapa_da_porta(f, c.n).phi), c.soma_phi);
  }
  EXPECT_EQ(area_na_forma(forma_da_porta(finocyl_n2950()), 1 << 16), 0x1.c8f1fbd3e0d1ep-11);
}

// The work is spread over the cores this process may use: with one core the
// map, the table and the area at ignition are the same to the bit.
TEST(PortaNoMapa, MesmosBitsEmUmNucleoEEmTodos) {
  cpu_set_t todos;
  ASSERT_EQ(sched_getaffinity(0, sizeof todos, &todos), 0);
  if (CPU_COUNT(&todos) < 2) GTEST_SKIP() << "um só núcleo";
  const FormaPorta f = forma_da_porta(estrela_cinco());
  const MapaPorta mapa = mapa_da_porta(f, 301);
  const TabelaPorta tabela = tabela_da_forma(f, 301);
  const double area = area_na_forma(f, 1 << 14);
  cpu_set_t um;
  CPU_ZERO(&um);
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &todos)) {
      CPU_SET(c, &um);
      break;
    }
  ASSERT_EQ(sched_setaffinity(0, sizeof um, &um), 0);
  const MapaPorta mapa_1 = mapa_da_porta(f, 301);
  const TabelaPorta tabela_1 = tabela_da_forma(f, 301);
  const double area_1 = area_na_forma(f, 1 << 14);
  ASSERT_EQ(sched_setaffinity(0, sizeof todos, &todos), 0);
  EXPECT_EQ(mapa.phi, mapa_1.phi);
  EXPECT_EQ(tabela.area, tabela_1.area);
  EXPECT_EQ(tabela.perimetro, tabela_1.perimetro);
  EXPECT_EQ(tabela.area_grao, tabela_1.area_grao);
  EXPECT_EQ(area, area_1);
}

// A table is built once per port and map size and handed out again: the
// same port gives the same table; a port that differs in any number of its
// pieces, by one bit, or a map of another size, gets its own.
TEST(PortaNoMapa, TabelaCompartilhadaPorFormaETamanho) {
  const FormaPorta f = forma_da_porta(finocyl_n2950());
  const auto t = tabela_compartilhada(f, 211);
  EXPECT_EQ(t, tabela_compartilhada(forma_da_porta(finocyl_n2950()), 211));
  EXPECT_EQ(t->area, tabela_da_forma(f, 211).area);
  EXPECT_EQ(area_compartilhada(f, 1 << 12), area_na_forma(f, 1 << 12));
  const auto ao_lado = [](double v) { return std::nextafter(v, 1.0); };
  struct Caso {
    const char* nome;
    FormaPorta g;
    std::int32_t n;
  };
  std::vector<Caso> casos = {{"tamanho", f, 212}, {"Re", f, 211}, {"cx", f, 211},
                             {"r", f, 211},       {"x", f, 211},  {"y", f, 211},
                             {"subtrai", f, 211}};
  casos[1].g.Re = ao_lado(f.Re);
  casos[2].g.pecas[0].cx = ao_lado(0);
  casos[3].g.pecas[0].r = ao_lado(f.pecas[0].r);
  casos[4].g.pecas[1].x[2] = ao_lado(f.pecas[1].x[2]);
  casos[5].g.pecas[1].y[2] = ao_lado(f.pecas[1].y[2]);
  casos[6].g.pecas[1].subtrai = true;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto u = tabela_compartilhada(c.g, c.n);
    EXPECT_NE(u, t);
    EXPECT_EQ(u->area, tabela_da_forma(c.g, c.n).area);
  }
  EXPECT_NE(area_compartilhada(f, 1 << 13), area_compartilhada(f, 1 << 12));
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
