// The port of a segment whose core is not a plain round hole: the shapes of
// the peer's grain types (fins on a core, a star, an offset core, slots, a
// chord, a rod in a tube, the builder's own polygons), by their dimensions
// as the builder gives them. Which fields a shape reads is told by its type
// (TipoSegmento); the others stay at 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// One closed polygon of a port drawn by the builder, in m, the grain's
/// centre at the origin.
struct PoligonoSegmento {
  std::vector<double> x, y;
};

struct PortaSegmento {
  // Fins on a round core (the core is the segment's d_alma).
  std::int32_t aletas = 0;
  double largura_aleta = 0;     ///< m
  double comprimento_aleta = 0; ///< m, from the core's edge outward (inward when inverted)
  /// The fins are propellant left inside the core, from its edge toward
  /// its centre, instead of slots out of it.
  bool aletas_invertidas = false;
  // A star.
  std::int32_t pontas = 0;
  double comprimento_ponta = 0;  ///< m, from the centre to a point's tip
  double largura_ponta = 0;      ///< m, a point's width at its base, the centre
  /// A round core (d_alma) off the grain's axis by this much, m.
  double deslocamento_alma = 0;
  // Slots: of a C grain from the casing in to deslocamento_fenda from the
  // axis; of a D grain all past the chord at deslocamento_fenda; of an X
  // core two crossed slots, comprimento_fenda each way from the axis.
  double largura_fenda = 0;       ///< m
  double deslocamento_fenda = 0;  ///< m, may be below 0
  double comprimento_fenda = 0;   ///< m
  // A rod in a tube: the tube's core is d_alma; the rod burns on its outside
  // from d_haste down to its support d_suporte.
  double d_haste = 0;    ///< m
  double d_suporte = 0;  ///< m
  /// A core that is a cone's frustum: its diameter at the head end and at
  /// the nozzle end, which differ.
  double d_alma_cabeca = 0;  ///< m
  double d_alma_bocal = 0;   ///< m
  /// The builder's own port, the union of these polygons.
  std::vector<PoligonoSegmento> poligonos;
};

/// The peer's default map size, cells across a grain's diameter.
inline constexpr std::int32_t kDimensaoMapa = 750;
