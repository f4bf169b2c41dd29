#include "grain/segmentos.h"

#include <algorithm>

#include "propellant/constantes.h"

namespace {

/// End faces that burn.
double faces_queimando(FacesInibidas f) {
  switch (f) {
    case FacesInibidas::nenhuma: return 2;
    case FacesInibidas::cabeca:
    case FacesInibidas::bocal: return 1;
    case FacesInibidas::ambas: return 0;
  }
  return 0;
}

double volume_inicial_graos(const DescricaoMotor& m) {
  double v = 0;
  for (const Segmento& s : m.segmentos) v += geometria_segmento(s, 0).volume;
  return v;
}

}  // namespace

// The core and the end faces as for grain types 2 and 6: 2 pi ri l on the
// core, pi (Re^2 - ri^2) on each burning face; with both faces burning this
// is type 6's area, with none type 2's, and an end burner is type 1's face.
GeometriaSegmento geometria_segmento(const Segmento& s, double x) {
  const double Re = s.d_externo * 0.5;
  GeometriaSegmento g;
  if (s.tipo == TipoSegmento::queima_topo) {
    const double l = s.comprimento - x;
    if (l <= 0) return g;
    g.Ab = kPi * Re * Re;
    g.volume = g.Ab * l;
    return g;
  }
  const double e = faces_queimando(s.inibidas);
  const double ri = s.d_alma * 0.5 + x;
  const double l = s.comprimento - e * x;
  if (ri >= Re || l <= 0) return g;
  const double coroa = kPi * (Re * Re - ri * ri);
  g.Ab = 2 * kPi * ri * l + e * coroa;
  g.volume = coroa * l;
  return g;
}

double queima_total_segmento(const Segmento& s) {
  if (s.tipo == TipoSegmento::queima_topo) return s.comprimento;
  const double e = faces_queimando(s.inibidas);
  const double teia = (s.d_externo - s.d_alma) * 0.5;
  return e > 0 ? std::min(teia, s.comprimento / e) : teia;
}

double diametro_maximo(const DescricaoMotor& m) {
  double d = 0;
  for (const Segmento& s : m.segmentos) d = std::max(d, s.d_externo);
  return d;
}

double comprimento_graos(const DescricaoMotor& m) {
  double l = 0;
  for (const Segmento& s : m.segmentos) l += s.comprimento;
  return l;
}

void preparar_segmentos(const DescricaoMotor& m, double d_garganta, EstadoGrao& grao) {
  grao = EstadoGrao{};
  const double D = diametro_maximo(m);
  grao.Re = D * 0.5;
  grao.L = comprimento_graos(m);
  grao.At = (kPi / 4) * d_garganta * d_garganta;
  const double volume_graos = volume_inicial_graos(m);
  if (m.com_volume_livre) {
    grao.V0 = m.volume_livre;
  } else {
    const double L = m.com_comprimento_camara ? m.comprimento_camara : grao.L;
    grao.V0 = (kPi / 4) * D * D * L - volume_graos;
  }
  // V0 + (loaded - left) = the free volume; the loaded volume is kept as
  // the base so that Vc starts at V0 to the bit.
  grao.volume_carregado = volume_graos;
  grao.Vc = grao.V0;
  grao.Vc_ant = grao.V0;
  double Ab = 0, x_max = 0;
  for (const Segmento& s : m.segmentos) {
    Ab += geometria_segmento(s, 0).Ab;
    x_max = std::max(x_max, queima_total_segmento(s));
  }
  grao.Ab = Ab;
  grao.x_max = x_max;
}

void avancar_segmentos(EstadoGrao& grao, const DescricaoMotor& m, double ds) {
  grao.Vc_ant = grao.Vc;
  grao.x = grao.x + ds;
  double Ab = 0, restante = 0, razao = 0;
  for (const Segmento& s : m.segmentos) {
    const GeometriaSegmento g = geometria_segmento(s, grao.x);
    Ab += g.Ab;
    restante += g.volume;
    if (s.tipo == TipoSegmento::bates && g.Ab > 0) {
      const double ri = s.d_alma * 0.5 + grao.x;
      const double porta = kPi * ri * ri;
      if (Ab / porta > razao) razao = Ab / porta;
    }
  }
  grao.razao_fluxo = razao;
  grao.Ab = Ab;
  grao.Vc = grao.V0 + (grao.volume_carregado - restante);
}

double massa_segmentos(const DescricaoMotor& m) {
  return volume_inicial_graos(m) * m.propelente.rho;
}

double volume_segmentos(const DescricaoMotor& m) { return volume_inicial_graos(m); }
