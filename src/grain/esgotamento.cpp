#include "grain/esgotamento.h"

#include <algorithm>
#include <limits>

#include "grain/segmentos.h"

namespace {

constexpr double kInfinito = std::numeric_limits<double>::infinity();

bool cabeca_queima(FacesInibidas f) {
  return f == FacesInibidas::nenhuma || f == FacesInibidas::bocal;
}
bool bocal_queima(FacesInibidas f) {
  return f == FacesInibidas::nenhuma || f == FacesInibidas::cabeca;
}

}  // namespace

double proxima_queima_total(const EstadoGrao& grao, const DescricaoMotor& m, double x) {
  double proxima = kInfinito;
  for (std::size_t i = 0; i < m.segmentos.size(); ++i) {
    const Segmento& s = m.segmentos[i];
    const std::int32_t k = grao.porta_do_segmento[i];
    double fim = k < 0 ? queima_total_segmento(s)
                       : queima_total_na_tabela(s, grao.portas[static_cast<std::size_t>(k)]);
    if (!grao.parada.empty()) fim = std::min(fim, grao.parada[i]);
    if (fim > x && fim < proxima) proxima = fim;
  }
  return proxima;
}

double tempo_ate_queima_fatias(const EstadoGrao& grao, const DescricaoMotor& m, double r0) {
  if (!(r0 > 0)) return kInfinito;
  const std::size_t N = static_cast<std::size_t>(m.erosao.fatias);
  double menor = kInfinito;
  std::size_t base = 0;
  for (std::size_t i = 0; i < m.segmentos.size(); ++i) {
    const Segmento& s = m.segmentos[i];
    const double h = grao.x_faces[2 * i];
    const double b = grao.x_faces[2 * i + 1];
    if (s.tipo == TipoSegmento::queima_topo) {
      const double resta = s.comprimento - b;
      if (resta > 0) menor = std::min(menor, resta / r0);
      continue;
    }
    if (s.tipo != TipoSegmento::bates) continue;
    const double folga = s.d_externo * 0.5 - s.d_alma * 0.5;
    // The segment lasts as long as its slowest slice.
    double ultima = 0;
    for (std::size_t k = 0; k < N; ++k) {
      const double resta = folga - grao.x_fatias[base + k];
      if (resta > 0) ultima = std::max(ultima, resta / (r0 * grao.fator_fatias[base + k]));
    }
    const double faces = (cabeca_queima(s.inibidas) ? 1.0 : 0.0) + (bocal_queima(s.inibidas) ? 1.0 : 0.0);
    const double comprimento = s.comprimento - b - h;
    if (faces > 0 && comprimento > 0) ultima = std::min(ultima, comprimento / (r0 * faces));
    if (ultima > 0) menor = std::min(menor, ultima);
    base += N;
  }
  return menor;
}

double queima_total_grao(const MotorEspecificado& p, const EstadoGrao& grao) {
  switch (p.grao) {
    case 5:
      return std::min(grao.Re, grao.L * 0.5);
    case 6:
      return std::min(grao.Re - grao.Ri, grao.L * 0.5);
    default:
      return grao.x_max;
  }
}
