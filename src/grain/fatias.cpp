#include "grain/fatias.h"

#include <algorithm>
#include <cmath>

#include "grain/segmentos.h"
#include "propellant/constantes.h"
#include "propellant/matematica.h"

namespace {

bool cabeca_queima(FacesInibidas f) {
  return f == FacesInibidas::nenhuma || f == FacesInibidas::bocal;
}
bool bocal_queima(FacesInibidas f) {
  return f == FacesInibidas::nenhuma || f == FacesInibidas::cabeca;
}

/// The slice of a segment that holds the point at distance z from its
/// head end, 0 .. N-1.
std::size_t fatia_em(double z, double l, std::size_t N) {
  if (!(z > 0)) return 0;
  const std::size_t k = static_cast<std::size_t>(z / l);
  return std::min(k, N - 1);
}

/// The rate factor r/r0 of a slice at flux G; `reynolds` its
/// (Re0/1000)^-0.125 (Mukunda-Paul).
double fator(const ErosaoMotor& e, double G, double r0, double rho, double reynolds, double L) {
  if (!(r0 > 0) || !(G > 0)) return 1;
  switch (e.modelo) {
    case ModeloErosao::nenhum: return 1;
    case ModeloErosao::mukunda_paul:
      return 1 + e.coeficiente * aumento_mukunda_paul_com(G, r0, rho, reynolds);
    case ModeloErosao::lenoir_robillard:
      return taxa_lenoir_robillard(r0, G, L, rho, e.coeficiente * e.alfa, e.beta) / r0;
  }
  return 1;
}

}  // namespace

double aumento_mukunda_paul(double G, double r0, double rho, double d, double mu) {
  const double Re0 = rho * r0 * d / mu;
  return aumento_mukunda_paul_com(G, r0, rho, potencia(Re0 / 1000, -0.125));
}

double aumento_mukunda_paul_com(double G, double r0, double rho, double fator_reynolds) {
  constexpr double kLimiar = 35;
  // The threshold's power once for the run.
  static const double kLimiar08 = potencia(kLimiar, 0.8);
  const double g = G / (rho * r0) * fator_reynolds;
  if (!(g > kLimiar)) return 0;
  return 0.023 * (potencia(g, 0.8) - kLimiar08);
}

double taxa_lenoir_robillard(double r0, double G, double L, double rho, double alfa,
                             double beta) {
  if (!(alfa > 0) || !(G > 0) || !(L > 0)) return r0;
  const double c = alfa * potencia(G, 0.8) / potencia(L, 0.2);
  // r - r0 - c exp(-k r) = 0 grows with r: Newton from r0, which lies below
  // the root, climbs to it without overshooting (the function is concave).
  const double k = beta * rho / G;
  double r = r0;
  for (int i = 0; i < 50; ++i) {
    const double e = std::exp(-k * r);
    const double f = r - r0 - c * e;
    const double proximo = r - f / (1 + k * c * e);
    if (std::abs(proximo - r) <= 1e-14 * r) return proximo;
    r = proximo;
  }
  return r;
}

void preparar_fatias(const DescricaoMotor& m, EstadoGrao& grao) {
  std::size_t n = 0;
  for (const Segmento& s : m.segmentos)
    if (s.tipo == TipoSegmento::bates) n += static_cast<std::size_t>(m.erosao.fatias);
  grao.x_fatias.assign(n, 0.0);
  grao.fator_fatias.assign(n, 1.0);
  grao.x_faces.assign(2 * m.segmentos.size(), 0.0);
  grao.reynolds_fatias.assign(n + 1, 1.0);
}

double avancar_fatias(EstadoGrao& grao, const DescricaoMotor& m, double rho, double r0,
                    double dt) {
  grao.Vc_ant = grao.Vc;
  grao.x = grao.x + r0 * dt;
  const std::size_t N = static_cast<std::size_t>(m.erosao.fatias);
  // Burn back at the factors of the last geometry.
  std::size_t base = 0;
  for (std::size_t i = 0; i < m.segmentos.size(); ++i) {
    const Segmento& s = m.segmentos[i];
    double& h = grao.x_faces[2 * i];
    double& b = grao.x_faces[2 * i + 1];
    if (s.tipo == TipoSegmento::queima_topo) {
      b += r0 * dt;
      continue;
    }
    for (std::size_t k = 0; k < N; ++k)
      grao.x_fatias[base + k] += r0 * grao.fator_fatias[base + k] * dt;
    // The end faces stand across the core flow, not along it: they burn at
    // the propellant's rate.
    if (cabeca_queima(s.inibidas)) h += r0 * dt;
    if (bocal_queima(s.inibidas)) b += r0 * dt;
    base += N;
  }

  // The new geometry, head end first, the mass flow growing along the ports.
  double Ab = 0, restante = 0, fluxo = 0, razao = 0, maior = 0, z0 = 0;
  base = 0;
  for (std::size_t i = 0; i < m.segmentos.size(); ++i) {
    const Segmento& s = m.segmentos[i];
    const double Re = s.d_externo * 0.5;
    const double h = grao.x_faces[2 * i];
    const double b = grao.x_faces[2 * i + 1];
    if (s.tipo == TipoSegmento::queima_topo) {
      const GeometriaSegmento g = geometria_segmento(s, b);
      Ab += g.Ab;
      restante += g.volume;
      fluxo += rho * g.Ab * r0;
      z0 += s.comprimento;
      continue;
    }
    const double l = s.comprimento / static_cast<double>(N);
    const double ri = s.d_alma * 0.5;
    const double fim = s.comprimento - b;
    const auto coroa = [&](std::size_t k) {
      const double R = ri + grao.x_fatias[base + k];
      return R < Re ? kPi * (Re * Re - R * R) : 0.0;
    };
    if (m.erosao.modelo == ModeloErosao::mukunda_paul && r0 > 0) {
      // Each slice's Reynolds power depends on its own diameter alone: two
      // slices to a call of the two-lane power (the scratch holds one more).
      const double c = rho * r0 / m.erosao.viscosidade / 1000;
      for (std::size_t k = 0; k < N; k += 2) {
        const double d0 = 2 * std::min(ri + grao.x_fatias[base + k], Re);
        const double d1 = k + 1 < N ? 2 * std::min(ri + grao.x_fatias[base + k + 1], Re) : d0;
        const ParPotencias p = potencias(c * d0, -0.125, c * d1, -0.125);
        grao.reynolds_fatias[base + k] = p.primeira;
        grao.reynolds_fatias[base + k + 1] = p.segunda;
      }
    }
    const std::size_t kh = fatia_em(h, l, N);
    const std::size_t kb = fatia_em(fim, l, N);
    const bool inteiro = fim > h;
    double Ah = 0, Ab_face = 0;
    if (inteiro && cabeca_queima(s.inibidas)) Ah = coroa(kh);
    if (inteiro && bocal_queima(s.inibidas)) Ab_face = coroa(kb);
    // The head face's flow enters the port first.
    fluxo += rho * Ah * r0;
    Ab += Ah;
    for (std::size_t k = 0; k < N; ++k) {
      const double R = std::min(ri + grao.x_fatias[base + k], Re);
      const double de = std::max(static_cast<double>(k) * l, h);
      const double ate = std::min(static_cast<double>(k + 1) * l, fim);
      const double trecho = ate > de ? ate - de : 0;
      const double lateral = R < Re ? 2 * kPi * R * trecho : 0;
      restante += coroa(k) * trecho;
      const double porta = kPi * R * R;
      const double G = (fluxo + 0.5 * rho * lateral * r0) / porta;
      const double f = lateral > 0 ? fator(m.erosao, G, r0, rho, grao.reynolds_fatias[base + k],
                                           z0 + (de + ate) * 0.5)
                                   : 1;
      grao.fator_fatias[base + k] = f;
      if (f - 1 > maior) maior = f - 1;
      fluxo += rho * lateral * r0 * f;
      Ab += lateral * f;
      if (lateral > 0 && r0 > 0) razao = std::max(razao, fluxo / (rho * r0 * porta));
    }
    fluxo += rho * Ab_face * r0;
    Ab += Ab_face;
    z0 += s.comprimento;
    base += N;
  }
  grao.Ab = Ab;
  grao.razao_fluxo = razao;
  grao.Vc = grao.V0 + (grao.volume_carregado - restante);
  return maior;
}
