#include "grain/segmentos.h"

#include <algorithm>
#include <cmath>

#include "grain/forma_porta.h"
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

/// The length of a segment burnt back by x, its faces that burn each taking
/// x off.
double comprimento_em(const Segmento& s, double x) {
  return s.comprimento - faces_queimando(s.inibidas) * x;
}

/// A segment's propellant at ignition; a shaped port's by its area at
/// ignition, not by its map, so that the loaded mass does not hang on the
/// map's size.
double volume_inicial(const Segmento& s) {
  if (!porta_no_mapa(s.tipo)) return geometria_segmento(s, 0).volume;
  const FormaPorta f = forma_da_porta(s);
  return (kPi * f.Re * f.Re - area_da_forma(f)) * s.comprimento;
}

double volume_inicial_graos(const DescricaoMotor& m) {
  double v = 0;
  for (const Segmento& s : m.segmentos) v += volume_inicial(s);
  return v;
}

bool mesma_porta(const Segmento& a, const Segmento& b) {
  const PortaSegmento& p = a.porta;
  const PortaSegmento& q = b.porta;
  if (a.tipo != b.tipo || a.d_externo != b.d_externo || a.d_alma != b.d_alma ||
      p.aletas != q.aletas || p.largura_aleta != q.largura_aleta ||
      p.comprimento_aleta != q.comprimento_aleta || p.aletas_invertidas != q.aletas_invertidas ||
      p.pontas != q.pontas || p.comprimento_ponta != q.comprimento_ponta ||
      p.largura_ponta != q.largura_ponta || p.deslocamento_alma != q.deslocamento_alma ||
      p.largura_fenda != q.largura_fenda || p.deslocamento_fenda != q.deslocamento_fenda ||
      p.comprimento_fenda != q.comprimento_fenda || p.poligonos.size() != q.poligonos.size())
    return false;
  for (std::size_t i = 0; i < p.poligonos.size(); ++i)
    if (p.poligonos[i].x != q.poligonos[i].x || p.poligonos[i].y != q.poligonos[i].y) return false;
  return true;
}

}  // namespace

namespace {

/// A tube whose core (d_alma) burns outward and a rod inside it that burns
/// inward from d_haste to its support d_suporte, both on the same faces.
GeometriaSegmento haste_tubo(const Segmento& s, double x) {
  GeometriaSegmento g;
  const double l = comprimento_em(s, x);
  if (l <= 0) return g;
  const double e = faces_queimando(s.inibidas);
  const double Re = s.d_externo * 0.5;
  const double ri = s.d_alma * 0.5 + x;
  const double rh = s.porta.d_haste * 0.5 - x;
  const double rs = s.porta.d_suporte * 0.5;
  double perimetro = 0, face = 0;
  if (ri < Re) {
    perimetro += 2 * kPi * ri;
    face += kPi * (Re * Re - ri * ri);
  }
  if (rh > rs) {
    perimetro += 2 * kPi * rh;
    face += kPi * (rh * rh - rs * rs);
  }
  if (!(perimetro > 0)) return g;
  g.Ab = perimetro * l + e * face;
  g.volume = face * l;
  g.porta = kPi * Re * Re - face;
  return g;
}

/// A core that is a frustum of a cone, r(z) = rc + t z from the head end
/// (z = 0) to the nozzle end (z = L). The surface of a cone burnt back by x
/// along its normal is the same cone widened by x / cos(theta) at every z,
/// so the port at z is rc + t z + x sqrt(1 + t^2); a burning face moves x
/// along the axis; the casing clips the cone where its radius passes Re.
struct Cone {
  double Re, rc, t, c;
  double z0, z1;  ///< the propellant left, from the head end, m
  bool cabeca, bocal;  ///< the faces that burn
};

Cone cone_em(const Segmento& s, double x) {
  Cone k;
  k.Re = s.d_externo * 0.5;
  k.rc = s.porta.d_alma_cabeca * 0.5;
  k.t = (s.porta.d_alma_bocal * 0.5 - k.rc) / s.comprimento;
  k.c = std::sqrt(1 + k.t * k.t);
  k.cabeca = s.inibidas == FacesInibidas::nenhuma || s.inibidas == FacesInibidas::bocal;
  k.bocal = s.inibidas == FacesInibidas::nenhuma || s.inibidas == FacesInibidas::cabeca;
  k.z0 = k.cabeca ? x : 0;
  k.z1 = k.bocal ? s.comprimento - x : s.comprimento;
  return k;
}

GeometriaSegmento conico(const Segmento& s, double x) {
  GeometriaSegmento g;
  const Cone k = cone_em(s, x);
  const double r0 = k.rc + x * k.c;  // the port at z = 0
  const auto raio = [&](double z) { return r0 + k.t * z; };
  // Where the port is inside the casing: a run of z, the cone being
  // straight.
  double a = k.z0, b = k.z1;
  if (k.t > 0) b = std::min(b, (k.Re - r0) / k.t);
  else if (k.t < 0) a = std::max(a, (k.Re - r0) / k.t);
  else if (!(r0 < k.Re)) b = a;
  const double Re2 = k.Re * k.Re;
  g.porta = raio(k.z1) < k.Re ? kPi * raio(k.z1) * raio(k.z1) : kPi * Re2;
  g.porta_cabeca = raio(k.z0) < k.Re ? kPi * raio(k.z0) * raio(k.z0) : kPi * Re2;
  if (!(b > a)) {
    g.porta = g.porta_cabeca = kPi * Re2;
    return g;
  }
  const double ra = raio(a), rb = raio(b), h = b - a;
  g.Ab = kPi * (ra + rb) * h * k.c;
  if (k.cabeca && a == k.z0) g.Ab += kPi * (Re2 - ra * ra);
  if (k.bocal && b == k.z1) g.Ab += kPi * (Re2 - rb * rb);
  g.volume = kPi * Re2 * h - kPi * h * (ra * ra + ra * rb + rb * rb) / 3;
  return g;
}

/// Where the narrow end of the cone reaches the casing, or its faces meet.
double queima_total_conico(const Segmento& s) {
  const Cone k = cone_em(s, 0);
  const bool cabeca_estreita = k.t > 0;
  const double r_min = cabeca_estreita ? k.rc : s.porta.d_alma_bocal * 0.5;
  // The narrow end's face, burning, moves up the cone and widens the port
  // there by |t| for each unit of x besides the normal's c.
  const bool face = cabeca_estreita ? k.cabeca : k.bocal;
  const double teia = (k.Re - r_min) / (k.c + (face ? std::fabs(k.t) : 0));
  const double e = faces_queimando(s.inibidas);
  return e > 0 ? std::min(teia, s.comprimento / e) : teia;
}

}  // namespace

GeometriaSegmento geometria_na_tabela(const Segmento& s, const TabelaPorta& t, double x) {
  GeometriaSegmento g;
  const double l = comprimento_em(s, x);
  if (l <= 0 || !(x < t.teia)) return g;
  const PortaEm p = porta_em(t, x);
  const double face = t.area_grao - p.area;
  g.Ab = p.perimetro * l + faces_queimando(s.inibidas) * face;
  g.volume = face * l;
  g.porta = p.area;
  return g;
}

double queima_total_na_tabela(const Segmento& s, const TabelaPorta& t) {
  const double e = faces_queimando(s.inibidas);
  return e > 0 ? std::min(t.teia, s.comprimento / e) : t.teia;
}

void preparar_portas(const DescricaoMotor& m, EstadoGrao& grao) {
  grao.portas.clear();
  grao.porta_do_segmento.assign(m.segmentos.size(), -1);
  for (std::size_t i = 0; i < m.segmentos.size(); ++i) {
    const Segmento& s = m.segmentos[i];
    if (!porta_no_mapa(s.tipo)) continue;
    for (std::size_t j = 0; j < i; ++j) {
      if (grao.porta_do_segmento[j] >= 0 && mesma_porta(m.segmentos[j], s)) {
        grao.porta_do_segmento[i] = grao.porta_do_segmento[j];
        break;
      }
    }
    if (grao.porta_do_segmento[i] >= 0) continue;
    grao.porta_do_segmento[i] = static_cast<std::int32_t>(grao.portas.size());
    // A copy of the shared table: the grain's state owns its tables, and the
    // copy costs a few microseconds where the map took milliseconds.
    grao.portas.push_back(*tabela_compartilhada(forma_da_porta(s), m.dimensao_mapa));
  }
}

// The core and the end faces as for grain types 2 and 6: 2 pi ri l on the
// core, pi (Re^2 - ri^2) on each burning face; with both faces burning this
// is type 6's area, with none type 2's, and an end burner is type 1's face.
GeometriaSegmento geometria_segmento(const Segmento& s, double x) {
  const double Re = s.d_externo * 0.5;
  GeometriaSegmento g;
  if (s.tipo == TipoSegmento::haste_tubo) return haste_tubo(s, x);
  if (s.tipo == TipoSegmento::conico) return conico(s, x);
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
  if (s.tipo == TipoSegmento::conico) return queima_total_conico(s);
  if (s.tipo == TipoSegmento::haste_tubo) {
    const double e = faces_queimando(s.inibidas);
    const double teia = std::max((s.d_externo - s.d_alma) * 0.5,
                                 (s.porta.d_haste - s.porta.d_suporte) * 0.5);
    return e > 0 ? std::min(teia, s.comprimento / e) : teia;
  }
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
  preparar_portas(m, grao);
  // A shaped port's loaded volume is its table's, so that Vc starts at V0
  // and the propellant burnt is the table's too.
  double carregado = 0;
  double Ab = 0, x_max = 0;
  for (std::size_t i = 0; i < m.segmentos.size(); ++i) {
    const Segmento& s = m.segmentos[i];
    const std::int32_t k = grao.porta_do_segmento[i];
    if (k < 0) {
      const GeometriaSegmento g = geometria_segmento(s, 0);
      carregado += g.volume;
      Ab += g.Ab;
      x_max = std::max(x_max, queima_total_segmento(s));
    } else {
      const TabelaPorta& t = grao.portas[static_cast<std::size_t>(k)];
      const GeometriaSegmento g = geometria_na_tabela(s, t, 0);
      carregado += g.volume;
      Ab += g.Ab;
      x_max = std::max(x_max, queima_total_na_tabela(s, t));
    }
  }
  grao.volume_carregado = grao.portas.empty() ? volume_graos : carregado;
  if (m.limiar_teia > 0) {
    // The peer's test at a step's start: a segment whose web left (to its
    // farthest propellant, or its length) is at most the threshold burns no
    // more.
    for (std::size_t i = 0; i < m.segmentos.size(); ++i) {
      const Segmento& s = m.segmentos[i];
      const std::int32_t k = grao.porta_do_segmento[i];
      double x = 0;
      GeometriaSegmento g;
      if (k < 0) {
        x = std::max(0.0, queima_total_segmento(s) - m.limiar_teia);
        g = geometria_segmento(s, x);
      } else {
        const TabelaPorta& t = grao.portas[static_cast<std::size_t>(k)];
        const double e = faces_queimando(s.inibidas);
        const double fim = e > 0 ? std::min(t.alcance, s.comprimento / e) : t.alcance;
        x = std::max(0.0, fim - m.limiar_teia);
        g = geometria_na_tabela(s, t, x);
      }
      grao.parada.push_back(x);
      grao.sobra.push_back(g.volume);
    }
  }
  grao.razao_segmentos.assign(m.segmentos.size(), 0.0);
  grao.fim_segmentos.assign(m.segmentos.size(), 0.0);
  for (std::size_t i = 0; i < m.segmentos.size(); ++i) {
    const std::int32_t k = grao.porta_do_segmento[i];
    grao.fim_segmentos[i] =
        !grao.parada.empty() ? grao.parada[i]
        : k < 0 ? queima_total_segmento(m.segmentos[i])
                : queima_total_na_tabela(m.segmentos[i], grao.portas[static_cast<std::size_t>(k)]);
  }
  grao.Vc = grao.V0;
  grao.Vc_ant = grao.V0;
  grao.Ab = Ab;
  grao.x_max = x_max;
}

void avancar_segmentos(EstadoGrao& grao, const DescricaoMotor& m, double ds) {
  grao.Vc_ant = grao.Vc;
  grao.x = grao.x + ds;
  double Ab = 0, restante = 0, razao = 0;
  const std::size_t n = m.segmentos.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Segmento& s = m.segmentos[i];
    const std::int32_t k = grao.porta_do_segmento[i];
    const double Re = s.d_externo * 0.5;
    // A port burnt through to the casing lets the flow through the whole
    // case; an end burner has no port, and no flux of its own.
    double porta = kPi * Re * Re;
    if (!grao.parada.empty() && !(grao.x < grao.parada[i])) {
      restante += grao.sobra[i];
      grao.razao_segmentos[i] = s.tipo == TipoSegmento::queima_topo ? 0 : Ab / porta;
      continue;
    }
    if (k >= 0) {
      const GeometriaSegmento g =
          geometria_na_tabela(s, grao.portas[static_cast<std::size_t>(k)], grao.x);
      Ab += g.Ab;
      restante += g.volume;
      if (g.Ab > 0) porta = g.porta;
      if (g.Ab > 0 && Ab / g.porta > razao) razao = Ab / g.porta;
      grao.razao_segmentos[i] = Ab / porta;
      continue;
    }
    const GeometriaSegmento g = geometria_segmento(s, grao.x);
    Ab += g.Ab;
    restante += g.volume;
    if (s.tipo == TipoSegmento::bates && g.Ab > 0) {
      const double ri = s.d_alma * 0.5 + grao.x;
      porta = kPi * ri * ri;
      if (Ab / porta > razao) razao = Ab / porta;
    }
    if (s.tipo == TipoSegmento::haste_tubo && g.Ab > 0) {
      porta = g.porta;
      if (Ab / g.porta > razao) razao = Ab / g.porta;
    }
    // A cone narrower at its head end may have its largest flux there, of
    // what burns upstream of it alone.
    if (s.tipo == TipoSegmento::conico && g.Ab > 0) {
      porta = g.porta;
      if (Ab / g.porta > razao) razao = Ab / g.porta;
      if ((Ab - g.Ab) / g.porta_cabeca > razao) razao = (Ab - g.Ab) / g.porta_cabeca;
    }
    grao.razao_segmentos[i] = s.tipo == TipoSegmento::queima_topo ? 0 : Ab / porta;
  }
  grao.razao_fluxo = razao;
  grao.Ab = Ab;
  grao.Vc = grao.V0 + (grao.volume_carregado - restante);
}

double massa_segmentos(const DescricaoMotor& m) {
  if (!motor_misto(m)) return volume_inicial_graos(m) * m.propelente.rho;
  // Each segment at its own propellant's density: the volumes of one
  // density summed first, in the stack's order.
  double massa = 0;
  for (std::size_t i = 0; i < m.segmentos.size(); ++i) {
    const double rho = propelente_do_segmento(m, m.segmentos[i]).rho;
    bool vista = false;
    for (std::size_t j = 0; j < i && !vista; ++j)
      vista = propelente_do_segmento(m, m.segmentos[j]).rho == rho;
    if (vista) continue;
    double volume = 0;
    for (std::size_t j = i; j < m.segmentos.size(); ++j)
      if (propelente_do_segmento(m, m.segmentos[j]).rho == rho) volume += volume_inicial(m.segmentos[j]);
    massa += volume * rho;
  }
  return massa;
}

double volume_segmentos(const DescricaoMotor& m) { return volume_inicial_graos(m); }

double area_porta_inicial(const Segmento& s) {
  switch (s.tipo) {
    case TipoSegmento::bates: return 0.25 * kPi * s.d_alma * s.d_alma;
    case TipoSegmento::queima_topo: return 0;
    case TipoSegmento::haste_tubo:
    case TipoSegmento::conico: return geometria_segmento(s, 0).porta;
    default: return area_da_forma(forma_da_porta(s));
  }
}
