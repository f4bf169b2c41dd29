#include "grain/forma_porta.h"

#include <cmath>

#include "propellant/constantes.h"
#include "propellant/matematica.h"

namespace {

PecaPorta circulo(double cx, double cy, double r) {
  PecaPorta p;
  p.tipo = PecaPorta::Tipo::circulo;
  p.cx = cx;
  p.cy = cy;
  p.r = r;
  return p;
}

/// The rectangle of the points s a + t u, s in [s0, s1], t in [t0, t1],
/// with a = (sin th, -cos th) along it and u = (cos th, sin th) across.
PecaPorta retangulo(double th, double s0, double s1, double t0, double t1, bool subtrai) {
  const double c = cosseno(th), sn = seno(th);
  PecaPorta p;
  p.tipo = PecaPorta::Tipo::poligono;
  p.subtrai = subtrai;
  const double ss[4] = {s0, s1, s1, s0};
  const double tt[4] = {t0, t0, t1, t1};
  for (int k = 0; k < 4; ++k) {
    p.x.push_back(ss[k] * sn + tt[k] * c);
    p.y.push_back(-ss[k] * c + tt[k] * sn);
  }
  return p;
}

/// Axis-aligned rectangle [x0, x1] x [y0, y1].
PecaPorta caixa(double x0, double x1, double y0, double y1) {
  PecaPorta p;
  p.tipo = PecaPorta::Tipo::poligono;
  p.x = {x0, x1, x1, x0};
  p.y = {y0, y0, y1, y1};
  return p;
}

/// A star point along a = (sin th, -cos th): its half-width at a point of
/// the cross-section is w/2 (1 - r/L) with r the point's own distance from
/// the centre, from a little behind the centre (2.5 % of the grain's
/// radius, where the points meet) out to its tip at L.
PecaPorta ponta(double th, double w, double L, double Re) {
  constexpr int kAmostras = 64;
  const double c = cosseno(th), sn = seno(th);
  const double q = w / (2 * L);
  const double a0 = -0.025 * Re;
  // The half-width p at distance a along the axis solves
  // (1 - q^2) p^2 - w p + w^2/4 - q^2 a^2 = 0, its smaller root.
  const auto meia = [&](double a) {
    const double A = 1 - q * q;
    const double C = w * w / 4 - q * q * a * a;
    if (std::fabs(A) < 1e-12) return C / w;
    const double disc = w * w - 4 * A * C;
    const double p = (w - std::sqrt(disc > 0 ? disc : 0)) / (2 * A);
    return p > 0 ? p : 0;
  };
  PecaPorta p;
  p.tipo = PecaPorta::Tipo::poligono;
  for (int k = 0; k <= kAmostras; ++k) {
    const double a = a0 + (L - a0) * k / kAmostras;
    const double t = meia(a);
    p.x.push_back(a * sn + t * c);
    p.y.push_back(-a * c + t * sn);
  }
  for (int k = kAmostras - 1; k >= 0; --k) {
    const double a = a0 + (L - a0) * k / kAmostras;
    const double t = -meia(a);
    p.x.push_back(a * sn + t * c);
    p.y.push_back(-a * c + t * sn);
  }
  return p;
}

}  // namespace

bool porta_no_mapa(TipoSegmento tipo) {
  switch (tipo) {
    case TipoSegmento::finocyl:
    case TipoSegmento::estrela:
    case TipoSegmento::lua:
    case TipoSegmento::fenda_c:
    case TipoSegmento::fenda_d:
    case TipoSegmento::cruz:
    case TipoSegmento::personalizado: return true;
    case TipoSegmento::bates:
    case TipoSegmento::queima_topo:
    case TipoSegmento::haste_tubo:
    case TipoSegmento::conico: return false;
  }
  return false;
}

FormaPorta forma_da_porta(const Segmento& s) {
  FormaPorta f;
  f.Re = s.d_externo * 0.5;
  const PortaSegmento& p = s.porta;
  const double rc = s.d_alma * 0.5;
  const double longe = 4 * f.Re;  // past the casing, which clips the port
  switch (s.tipo) {
    case TipoSegmento::finocyl: {
      f.pecas.push_back(circulo(0, 0, rc));
      const double w = p.largura_aleta * 0.5;
      const double inicio = p.aletas_invertidas ? rc - p.comprimento_aleta : 0;
      const double fim = p.aletas_invertidas ? rc : rc + p.comprimento_aleta;
      for (std::int32_t i = 0; i < p.aletas; ++i) {
        const double th = 2 * kPi / p.aletas * i;
        f.pecas.push_back(retangulo(th, inicio, fim, -w, w, p.aletas_invertidas));
      }
      break;
    }
    case TipoSegmento::estrela:
      for (std::int32_t i = 0; i < p.pontas; ++i)
        f.pecas.push_back(
            ponta(2 * kPi / p.pontas * i, p.largura_ponta, p.comprimento_ponta, f.Re));
      break;
    case TipoSegmento::lua:
      f.pecas.push_back(circulo(p.deslocamento_alma, 0, rc));
      break;
    case TipoSegmento::fenda_c:
      f.pecas.push_back(
          caixa(p.deslocamento_fenda, longe, -p.largura_fenda * 0.5, p.largura_fenda * 0.5));
      break;
    case TipoSegmento::fenda_d:
      f.pecas.push_back(caixa(p.deslocamento_fenda, longe, -longe, longe));
      break;
    case TipoSegmento::cruz: {
      const double w = p.largura_fenda * 0.5, L = p.comprimento_fenda;
      f.pecas.push_back(caixa(-L, L, -w, w));
      f.pecas.push_back(caixa(-w, w, -L, L));
      break;
    }
    case TipoSegmento::personalizado:
      for (const PoligonoSegmento& q : p.poligonos) {
        PecaPorta peca;
        peca.tipo = PecaPorta::Tipo::poligono;
        peca.x = q.x;
        peca.y = q.y;
        f.pecas.push_back(peca);
      }
      break;
    case TipoSegmento::bates:
    case TipoSegmento::queima_topo:
    case TipoSegmento::haste_tubo:
    case TipoSegmento::conico: break;
  }
  return f;
}

double area_da_forma(const FormaPorta& forma) { return area_compartilhada(forma, 1 << 16); }
