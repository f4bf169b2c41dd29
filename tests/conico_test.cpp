// A core that is a cone's frustum, burnt back in closed form: its volume
// against the propellant left by the distance itself (a point is burnt
// when its distance to the cone's surface, or to a burning face, is below
// x), its burning area as the rate at which that volume goes, the cone of
// equal ends as the BATES segment, the peer's own worked values, and the
// burn-out distance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "grain/segmentos.h"
#include "input/motor.h"
#include "propellant/constantes.h"

namespace {

Segmento cone(double D, double d_cabeca, double d_bocal, double L, FacesInibidas f) {
  Segmento s;
  s.tipo = TipoSegmento::conico;
  s.d_externo = D;
  s.comprimento = L;
  s.inibidas = f;
  s.porta.d_alma_cabeca = d_cabeca;
  s.porta.d_alma_bocal = d_bocal;
  return s;
}

/// The propellant left at x by the definition: at each z (midpoints of
/// 200 000 slices) the ring from the surface's offset out to the casing,
/// the distance of (rho, z) to the line rho = rc + t z being
/// (rho - rc - t z) / sqrt(1 + t^2); nothing within x of a burning face.
double volume_pela_distancia(const Segmento& s, double x) {
  const double R = s.d_externo / 2, L = s.comprimento;
  const double rc = s.porta.d_alma_cabeca / 2;
  const double t = (s.porta.d_alma_bocal / 2 - rc) / L;
  const bool cabeca = s.inibidas == FacesInibidas::nenhuma || s.inibidas == FacesInibidas::bocal;
  const bool bocal = s.inibidas == FacesInibidas::nenhuma || s.inibidas == FacesInibidas::cabeca;
  const int n = 200000;
  double v = 0;
  for (int i = 0; i < n; ++i) {
    const double z = (i + 0.5) * L / n;
    if ((cabeca && z < x) || (bocal && z > L - x)) continue;
    const double rho = rc + t * z + x * std::sqrt(1 + t * t);
    if (rho < R) v += kPi * (R * R - rho * rho) * (L / n);
  }
  return v;
}

TEST(Conico, VolumeEAreaPelaDistancia) {
  const FacesInibidas faces[] = {FacesInibidas::ambas, FacesInibidas::nenhuma,
                                 FacesInibidas::cabeca, FacesInibidas::bocal};
  // Widening and narrowing toward the nozzle, and a steep one (25 degrees)
  // whose wide end reaches the casing long before its narrow one.
  const Segmento cones[] = {cone(0.083, 0.025, 0.040, 0.14, FacesInibidas::ambas),
                            cone(0.083, 0.045, 0.030, 0.14, FacesInibidas::ambas),
                            cone(0.060, 0.010, 0.050, 0.043, FacesInibidas::ambas)};
  for (Segmento s : cones) {
    for (FacesInibidas f : faces) {
      s.inibidas = f;
      const double x_fim = queima_total_segmento(s);
      for (double fracao : {0.0, 0.1, 0.35, 0.6, 0.85, 0.97}) {
        const double x = fracao * x_fim;
        SCOPED_TRACE(testing::Message() << s.porta.d_alma_cabeca << "/" << s.porta.d_alma_bocal
                                        << " " << nome_faces_inibidas(f) << " x=" << x);
        const GeometriaSegmento g = geometria_segmento(s, x);
        const double v = volume_pela_distancia(s, x);
        EXPECT_NEAR(g.volume, v, 1e-5 * geometria_segmento(s, 0).volume);
        // The burning area is what the volume loses per unit of x.
        const double h = 1e-7;
        const double dv = (geometria_segmento(s, x - h).volume -
                           geometria_segmento(s, x + h).volume) / (2 * h);
        if (x > h) {
          EXPECT_NEAR(g.Ab, dv, 1e-6 * g.Ab);
        }
      }
      EXPECT_GT(geometria_segmento(s, 0.999 * x_fim).volume, 0);
      EXPECT_EQ(geometria_segmento(s, 1.001 * x_fim).volume, 0);
      EXPECT_EQ(geometria_segmento(s, 1.001 * x_fim).Ab, 0);
    }
  }
}

// With equal ends the cone is the BATES tube, faces and all.
TEST(Conico, PontasIguaisSaoBates) {
  for (FacesInibidas f : {FacesInibidas::ambas, FacesInibidas::nenhuma, FacesInibidas::cabeca,
                          FacesInibidas::bocal}) {
    Segmento b;
    b.d_externo = 0.05;
    b.d_alma = 0.02;
    b.comprimento = 0.1;
    b.inibidas = f;
    const Segmento c = cone(0.05, 0.02, 0.02, 0.1, f);
    EXPECT_DOUBLE_EQ(queima_total_segmento(c), queima_total_segmento(b));
    for (double x : {0.0, 0.004, 0.011, 0.0149}) {
      EXPECT_NEAR(geometria_segmento(c, x).Ab, geometria_segmento(b, x).Ab, 1e-15);
      EXPECT_NEAR(geometria_segmento(c, x).volume, geometria_segmento(b, x).volume, 1e-18);
      const double ri = 0.01 + x;
      EXPECT_NEAR(geometria_segmento(c, x).porta, kPi * ri * ri, 1e-18);
    }
  }
}

// The peer's worked values for its cone (10 mm grain, 2.5 mm core at the
// head end, 2 mm at the nozzle, 100 mm long, both ends inhibited). At 0 they
// are the same frustum; burnt back, the peer widens the core by x cos(theta)
// and shortens the cone at the casing by the overshoot over sin(theta),
// where the cone's normal gives x / cos(theta) and tan(theta): the
// difference is of theta^2 (theta = 0.0025 rad here), a few parts in 10^6.
TEST(Conico, ValoresDoPar) {
  const Segmento s = cone(0.01, 0.0025, 0.002, 0.1, FacesInibidas::ambas);
  const struct {
    double x, Ab, volume;
  } casos[] = {
      {0, 0.00070686055598659, 7.454737567580781e-06},
      {0.001, 0.0013351790867045452, 6.433724127569215e-06},
      {0.0038, -1, 2.480054353678591e-07},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.x);
    const GeometriaSegmento g = geometria_segmento(s, c.x);
    if (c.Ab > 0) {
      EXPECT_NEAR(g.Ab / c.Ab, 1, 1e-5);
    }
    // Near the end, where the wide end has met the casing, the peer's
    // longer cone leaves 0.024 % more.
    EXPECT_NEAR(g.volume / c.volume, 1, c.x > 0.003 ? 5e-4 : 1e-5);
  }
  // Its web is the narrow end's 4 mm to the casing, radial; here along
  // the normal, 4 mm cos(theta).
  const double t = 0.00025 / 0.1;
  EXPECT_NEAR(queima_total_segmento(s), 0.004 / std::sqrt(1 + t * t), 1e-15);
}

}  // namespace
