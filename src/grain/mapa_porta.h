// The burn-back of a port of any shape: the port as a union of circles and
// polygons (less some, for propellant left inside a core), the exact
// Euclidean distance of every cell of the cross-section from it, and from
// that map the tables of port area and burning perimeter against burnt
// distance that a time step looks up. The front moves at one speed
// everywhere, so the distance a front has reached a point is the point's
// straight-line distance to the port at ignition.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

/// A piece of a port, in the cross-section's coordinates (m, the centre of
/// the grain at the origin). A piece that `subtrai` removes its area from
/// the pieces before it that add.
struct PecaPorta {
  enum class Tipo : std::int32_t { circulo, poligono } tipo = Tipo::circulo;
  bool subtrai = false;
  double cx = 0, cy = 0, r = 0;  ///< a circle
  /// A polygon's vertices in order, closed implicitly; it holds the points
  /// that an odd number of its edges surround.
  std::vector<double> x, y;
};

/// The port at ignition inside a round grain of outer radius `Re`.
struct FormaPorta {
  double Re = 0;  ///< m
  std::vector<PecaPorta> pecas;  ///< in order: a subtracting piece removes from those before it
};

/// Distances of the cells of a map `n` cells across the grain's diameter
/// from the port, in cells: positive in the propellant, the depth below the
/// port's edge (negative) inside the port. Cell (i, j) has its centre at
/// x = -Re + (i + 1/2) h, y = -Re + (j + 1/2) h, h = 2 Re / n; phi[j n + i].
struct MapaPorta {
  std::int32_t n = 0;
  double h = 0;  ///< m
  std::vector<double> phi;
};

/// Builds the map. Throws std::bad_alloc as a vector does.
MapaPorta mapa_da_porta(const FormaPorta& forma, std::int32_t n);

/// Port area and burning perimeter against burnt distance, sampled every
/// `passo` from 0: built once per segment, read in every step.
struct TabelaPorta {
  double passo = 0;      ///< m
  double inverso = 0;    ///< 1 / passo
  double area_grao = 0;  ///< the cross-section inside the grain's outer radius, m2
  double teia = 0;       ///< burnt distance at which no propellant is left, m
  /// The distance of the propellant farthest from the port, m: the web
  /// less the taper of the table's smoothing.
  double alcance = 0;
  std::vector<double> area;       ///< port area, m2
  std::vector<double> perimetro;  ///< burning perimeter, m
};

/// Port area and perimeter at burnt distance x, linear between samples;
/// past the web the whole cross-section and 0. Allocates nothing.
struct PortaEm {
  double area = 0;
  double perimetro = 0;
};
inline PortaEm porta_em(const TabelaPorta& t, double x) {
  if (!(x < t.teia)) return {t.area_grao, 0};
  const double u = (x > 0 ? x : 0) * t.inverso;
  const std::size_t k = static_cast<std::size_t>(u);
  const double f = u - static_cast<double>(k);
  return {t.area[k] + f * (t.area[k + 1] - t.area[k]),
          t.perimetro[k] + f * (t.perimetro[k + 1] - t.perimetro[k])};
}

/// The table of a port at a map of n cells across, in one call.
TabelaPorta tabela_da_forma(const FormaPorta& forma, std::int32_t n);

/// The port's area within the grain's outer circle from its lengths on
/// `linhas` evenly spaced lines across, m2.
double area_na_forma(const FormaPorta& forma, std::int32_t linhas);

/// tabela_da_forma and area_na_forma built once per port (every number of
/// its pieces to the bit) and size in the process, and handed out again:
/// the copies of a segment, the runs of one motor and the cases of a sweep
/// whose values leave a port alone share them. Safe from several threads
/// at once; a table handed out never changes.
std::shared_ptr<const TabelaPorta> tabela_compartilhada(const FormaPorta& forma, std::int32_t n);
double area_compartilhada(const FormaPorta& forma, std::int32_t linhas);
