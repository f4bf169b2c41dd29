// The map is the exact distance to the port's points on the map's grid lines
// (the lines through the cells' centres, both ways), not to the centres of
// the port's cells: along a line the port is a set of intervals whose ends
// are exact, and the lower envelope of parabolas of Felzenszwalb and
// Huttenlocher (linear in the cells) takes the 1-D distances of one family
// of lines to the 2-D distance to the port on those lines. The edge of the
// port crosses a grid line at least once a cell, so the distance found
// exceeds the true one by less than h^2 / (4 d) at a distance d, where a map
// of cell centres errs by up to h / 2 everywhere.
#include "grain/mapa_porta.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using Intervalos = std::vector<std::pair<double, double>>;

/// A large finite square distance for a line that holds none of the set:
/// finite, so that the envelope's differences stay numbers.
constexpr double kLonge = 1e30;

/// The sorted union of `a`.
Intervalos unidos(Intervalos a) {
  std::sort(a.begin(), a.end());
  Intervalos r;
  for (const auto& v : a) {
    if (!r.empty() && v.first <= r.back().second) {
      r.back().second = std::max(r.back().second, v.second);
    } else {
      r.push_back(v);
    }
  }
  return r;
}

/// `a` less `b`, both sorted and disjoint.
Intervalos menos(const Intervalos& a, const Intervalos& b) {
  Intervalos r;
  for (auto v : a) {
    for (const auto& w : b) {
      if (w.second <= v.first || w.first >= v.second) continue;
      if (w.first > v.first) r.push_back({v.first, w.first});
      v.first = w.second;
      if (v.first >= v.second) break;
    }
    if (v.first < v.second) r.push_back(v);
  }
  return r;
}

/// The intervals of one piece on the line u = c, where (u, v) is (x, y) or,
/// `transposta`, (y, x); in v.
Intervalos na_linha(const PecaPorta& p, double c, bool transposta) {
  Intervalos r;
  if (p.tipo == PecaPorta::Tipo::circulo) {
    const double cu = transposta ? p.cy : p.cx;
    const double cv = transposta ? p.cx : p.cy;
    const double d = c - cu;
    const double s2 = p.r * p.r - d * d;
    if (s2 > 0) {
      const double s = std::sqrt(s2);
      r.push_back({cv - s, cv + s});
    }
    return r;
  }
  const std::vector<double>& u = transposta ? p.y : p.x;
  const std::vector<double>& v = transposta ? p.x : p.y;
  std::vector<double> cortes;
  const std::size_t m = u.size();
  for (std::size_t k = 0; k < m; ++k) {
    const std::size_t l = k + 1 == m ? 0 : k + 1;
    if ((u[k] <= c) == (u[l] <= c)) continue;
    cortes.push_back(v[k] + (c - u[k]) * (v[l] - v[k]) / (u[l] - u[k]));
  }
  std::sort(cortes.begin(), cortes.end());
  for (std::size_t k = 0; k + 1 < cortes.size(); k += 2) r.push_back({cortes[k], cortes[k + 1]});
  return r;
}

/// The port on a line, within the grain's outer circle.
Intervalos porta_na_linha(const FormaPorta& f, double c, bool transposta) {
  Intervalos porta;
  for (const PecaPorta& p : f.pecas) {
    Intervalos i = na_linha(p, c, transposta);
    if (p.subtrai) {
      porta = menos(porta, unidos(std::move(i)));
    } else {
      i.insert(i.end(), porta.begin(), porta.end());
      porta = unidos(std::move(i));
    }
  }
  const double s2 = f.Re * f.Re - c * c;
  if (!(s2 > 0)) return {};
  const double s = std::sqrt(s2);
  return menos(porta, {{-1e300, -s}, {s, 1e300}});
}

/// Square distances, in cells, of the centres t_j = v0 + (j + 1/2) h of a
/// line from a set of intervals; kLonge when the set is empty.
void distancias_na_linha(const Intervalos& conjunto, double v0, double h, std::int32_t n,
                         double* saida, std::ptrdiff_t salto) {
  std::size_t k = 0;
  for (std::int32_t j = 0; j < n; ++j) {
    const double t = v0 + (j + 0.5) * h;
    while (k < conjunto.size() && conjunto[k].second < t) ++k;
    double d = kLonge;
    if (k < conjunto.size() && conjunto[k].first <= t) {
      d = 0;
    } else {
      double m = -1;
      if (k < conjunto.size()) m = (conjunto[k].first - t) / h;
      if (k > 0) {
        const double a = (t - conjunto[k - 1].second) / h;
        if (m < 0 || a < m) m = a;
      }
      if (m >= 0) d = m * m;
    }
    saida[j * salto] = d;
  }
}

/// The lines of one family a map takes per cell: the port's edge crosses
/// one of them at least every h / kLinhas along the other way, and the
/// distance found exceeds the true one by less than (h / kLinhas)^2 / (4 d).
constexpr std::int32_t kLinhas = 6;

/// Scratch of the lower envelope, allocated once per map.
struct Envelope {
  const double* f = nullptr;     ///< the samples' square distances
  std::vector<std::int32_t> v;   ///< the parabolas of the envelope
  std::vector<double> z;         ///< where each takes over
};

/// out[q] = min over p of (q - t_p)^2 + f[p] for the cells q = 0 .. n-1,
/// the samples at t_p = p / kLinhas - 1/2 (in cells), m of them: every
/// kLinhas-th line passes through the cells' centres.
void envelope(Envelope& e, std::int32_t linhas, std::int32_t m, double* out, std::ptrdiff_t salto,
              std::int32_t n) {
  const auto t = [linhas](std::int32_t p) { return static_cast<double>(p) / linhas - 0.5; };
  // A line that misses the set adds no parabola: the envelope starts at
  // the first sample that sees it.
  std::int32_t q0 = 0;
  while (q0 < m && !(e.f[q0] < kLonge)) ++q0;
  if (q0 == m) {
    for (std::int32_t q = 0; q < n; ++q) out[q * salto] = kLonge;
    return;
  }
  std::int32_t k = 0;
  e.v[0] = q0;
  e.z[0] = -kLonge;
  e.z[1] = kLonge;
  for (std::int32_t q = q0 + 1; q < m; ++q) {
    if (!(e.f[q] < kLonge)) continue;
    const double tq = t(q);
    for (;;) {
      const std::int32_t p = e.v[k];
      const double tp = t(p);
      const double s = ((e.f[q] + tq * tq) - (e.f[p] + tp * tp)) / (2 * tq - 2 * tp);
      if (s <= e.z[k]) {
        if (k > 0) {
          --k;
          continue;
        }
        // The new parabola lies below the first everywhere.
        e.v[0] = q;
        e.z[1] = kLonge;
        break;
      }
      ++k;
      e.v[k] = q;
      e.z[k] = s;
      e.z[k + 1] = kLonge;
      break;
    }
  }
  k = 0;
  for (std::int32_t q = 0; q < n; ++q) {
    while (e.z[k + 1] < q) ++k;
    const double d = q - t(e.v[k]);
    out[q * salto] = d * d + e.f[e.v[k]];
  }
}

/// Square distances (in cells) of every cell from the set that `de_porta`
/// picks (the port, or the propellant inside the grain), through the lines
/// of one family: `transposta` false takes the vertical lines.
std::vector<double> quadrados(const FormaPorta& f, std::int32_t n, double h, bool de_porta,
                              bool transposta) {
  // The depth inside the port takes as many lines: it sets how much of an
  // edge cell has burnt over the first cells of burnt distance.
  const std::int32_t linhas = kLinhas;
  const std::int32_t m = n * linhas + 1;
  const double v0 = -f.Re;
  // g[j m + l]: line l, cell centre j along it, the lines of one cell
  // centre side by side for the envelope.
  std::vector<double> g(static_cast<std::size_t>(m) * n);
  // A block of lines at a time, written out a cell centre at a time, so
  // that the writes are not one cache line each.
  constexpr std::int32_t kBloco = 8;
  std::vector<double> bloco(static_cast<std::size_t>(kBloco) * n);
  for (std::int32_t l0 = 0; l0 < m; l0 += kBloco) {
    const std::int32_t nl = std::min(kBloco, m - l0);
    for (std::int32_t b = 0; b < nl; ++b) {
      const double c = v0 + (static_cast<double>(l0 + b) / linhas) * h;
      Intervalos conjunto = porta_na_linha(f, c, transposta);
      if (!de_porta) {
        const double s2 = f.Re * f.Re - c * c;
        const double s = s2 > 0 ? std::sqrt(s2) : 0;
        conjunto = s > 0 ? menos({{-s, s}}, conjunto) : Intervalos{};
      }
      distancias_na_linha(conjunto, v0, h, n, &bloco[static_cast<std::size_t>(b)], kBloco);
    }
    for (std::int32_t j = 0; j < n; ++j)
      for (std::int32_t b = 0; b < nl; ++b)
        g[static_cast<std::size_t>(j) * m + l0 + b] =
            bloco[static_cast<std::size_t>(j) * kBloco + b];
  }
  std::vector<double> r(static_cast<std::size_t>(n) * n);
  Envelope e{{}, std::vector<std::int32_t>(m), std::vector<double>(static_cast<std::size_t>(m) + 1)};
  for (std::int32_t j = 0; j < n; ++j) {
    e.f = &g[static_cast<std::size_t>(j) * m];
    // Along the lines' normal: a row of cells for vertical lines, a column
    // for horizontal ones; r[j n + i] is cell (i, j).
    if (transposta) {
      envelope(e, linhas, m, &r[static_cast<std::size_t>(j)], n, n);
    } else {
      envelope(e, linhas, m, &r[static_cast<std::size_t>(j) * n], 1, n);
    }
  }
  return r;
}

}  // namespace

MapaPorta mapa_da_porta(const FormaPorta& forma, std::int32_t n) {
  MapaPorta m;
  m.n = n;
  m.h = 2 * forma.Re / n;
  std::vector<double> fora = quadrados(forma, n, m.h, true, false);
  {
    const std::vector<double> b = quadrados(forma, n, m.h, true, true);
    for (std::size_t k = 0; k < fora.size(); ++k) fora[k] = std::min(fora[k], b[k]);
  }
  std::vector<double> dentro = quadrados(forma, n, m.h, false, false);
  {
    const std::vector<double> b = quadrados(forma, n, m.h, false, true);
    for (std::size_t k = 0; k < dentro.size(); ++k) dentro[k] = std::min(dentro[k], b[k]);
  }
  m.phi.resize(fora.size());
  for (std::size_t k = 0; k < fora.size(); ++k)
    m.phi[k] = fora[k] > 0 ? std::sqrt(fora[k]) : -std::sqrt(dentro[k]);
  return m;
}

namespace {

/// Half-width of the hat that spreads each cell over the burnt distances
/// near its own, in cells. A cell's area is counted as the front passes
/// through it, not at once: the port area is then smooth, and its
/// derivative, the perimeter, is not the count of cells in a band, whose
/// lattice noise is of a few per cent at the map sizes a builder uses.
constexpr double kMeiaLargura = 3;

}  // namespace

TabelaPorta tabela_da_porta(const MapaPorta& mapa, double Re) {
  TabelaPorta t;
  const std::int32_t n = mapa.n;
  const double h = mapa.h;
  const double w = kMeiaLargura * h;
  t.passo = 0.5 * h;
  t.inverso = 1 / t.passo;
  const double celula = h * h;
  // Each cell's share inside the grain's outer circle, by its signed
  // distance from it, as the port's share by the distance from the port.
  std::vector<double> peso(mapa.phi.size());
  double phi_max = 0;
  double area = 0;
  for (std::int32_t j = 0; j < n; ++j) {
    const double y = -Re + (j + 0.5) * h;
    for (std::int32_t i = 0; i < n; ++i) {
      const double x = -Re + (i + 0.5) * h;
      const double r = std::sqrt(x * x + y * y);
      const double c = std::clamp(0.5 + (Re - r) / h, 0.0, 1.0);
      const std::size_t k = static_cast<std::size_t>(j) * n + i;
      peso[k] = c;
      if (c > 0) {
        area += c * celula;
        phi_max = std::max(phi_max, mapa.phi[k]);
      }
    }
  }
  t.area_grao = area;
  t.alcance = phi_max * h;
  t.teia = phi_max * h + w;
  const std::size_t m = static_cast<std::size_t>(std::ceil(t.teia * t.inverso)) + 2;
  t.area.assign(m, 0);
  t.perimetro.assign(m, 0);
  std::vector<double> cheio(m + 1, 0);
  for (std::size_t k = 0; k < mapa.phi.size(); ++k) {
    if (!(peso[k] > 0)) continue;
    const double base = peso[k] * celula;
    const double d = mapa.phi[k] * h;
    const double lo = std::ceil((d - w) * t.inverso);
    const double hi = std::floor((d + w) * t.inverso);
    const std::ptrdiff_t k_lo = lo < 0 ? 0 : static_cast<std::ptrdiff_t>(lo);
    const std::ptrdiff_t k_hi = static_cast<std::ptrdiff_t>(hi);
    for (std::ptrdiff_t q = k_lo; q <= k_hi && q < static_cast<std::ptrdiff_t>(m); ++q) {
      const double u = (static_cast<double>(q) * t.passo - d) / w;
      const double cdf = u < 0 ? 0.5 * (1 + u) * (1 + u) : 1 - 0.5 * (1 - u) * (1 - u);
      t.area[static_cast<std::size_t>(q)] += base * cdf;
      t.perimetro[static_cast<std::size_t>(q)] += base * (1 - std::fabs(u)) / w;
    }
    const std::ptrdiff_t desde = k_hi + 1 < 0 ? 0 : k_hi + 1;
    if (desde < static_cast<std::ptrdiff_t>(m)) cheio[static_cast<std::size_t>(desde)] += base;
  }
  double acumulado = 0;
  for (std::size_t q = 0; q < m; ++q) {
    acumulado += cheio[q];
    t.area[q] += acumulado;
  }
  return t;
}

TabelaPorta tabela_da_forma(const FormaPorta& forma, std::int32_t n) {
  return tabela_da_porta(mapa_da_porta(forma, n), forma.Re);
}

double area_na_forma(const FormaPorta& forma, std::int32_t linhas) {
  // The port's length on a line is smooth between the abscissas of the
  // pieces' vertices and of the circles' sides, and may jump there (an edge
  // along the lines): each stretch between them gets its own lines, so that
  // no line straddles a jump.
  std::vector<double> quebras = {-forma.Re, forma.Re};
  for (const PecaPorta& p : forma.pecas) {
    if (p.tipo == PecaPorta::Tipo::circulo) {
      quebras.push_back(p.cx - p.r);
      quebras.push_back(p.cx + p.r);
    } else {
      quebras.insert(quebras.end(), p.x.begin(), p.x.end());
    }
  }
  std::sort(quebras.begin(), quebras.end());
  double area = 0;
  for (std::size_t k = 0; k + 1 < quebras.size(); ++k) {
    const double a = std::max(quebras[k], -forma.Re);
    const double b = std::min(quebras[k + 1], forma.Re);
    if (!(b > a)) continue;
    const double n = std::ceil(linhas * (b - a) / (2 * forma.Re));
    const double h = (b - a) / n;
    for (double l = 0; l < n; ++l) {
      const double c = a + (l + 0.5) * h;
      for (const auto& v : porta_na_linha(forma, c, false)) area += (v.second - v.first) * h;
    }
  }
  return area;
}
