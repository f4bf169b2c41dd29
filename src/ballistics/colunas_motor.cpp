#include "ballistics/colunas_motor.h"

#include <algorithm>

namespace {

bool erosiva(const DescricaoMotor& m) { return m.erosao.modelo != ModeloErosao::nenhum; }

/// A segment's burnt distance: with slices its deepest slice's (its end
/// burner's face), held where it burns through; else the stack's, held
/// where the segment burns out or stops.
double x_do_segmento(const EstadoGrao& g, const DescricaoMotor& m, std::size_t i,
                     std::size_t& base) {
  const Segmento& s = m.segmentos[i];
  if (!g.x_segmentos.empty()) return g.x_segmentos[i];
  if (!erosiva(m)) return std::min(g.x, g.fim_segmentos[i]);
  if (s.tipo == TipoSegmento::queima_topo) return std::min(g.x_faces[2 * i + 1], s.comprimento);
  const std::size_t N = static_cast<std::size_t>(m.erosao.fatias);
  double x = 0;
  for (std::size_t k = 0; k < N; ++k) x = std::max(x, g.x_fatias[base + k]);
  base += N;
  const std::int32_t t = g.porta_do_segmento[i];
  return std::min(x, t >= 0 ? g.portas[static_cast<std::size_t>(t)].teia
                            : (s.d_externo - s.d_alma) * 0.5);
}

}  // namespace

std::vector<ColunaMotor> colunas_do_motor(const DescricaoMotor& m) {
  std::vector<ColunaMotor> c = {{"d_garganta_mm", 1000}};
  for (std::size_t i = 0; i < m.segmentos.size(); ++i) {
    const std::string n = "seg" + std::to_string(i + 1);
    c.push_back({"x_" + n + "_mm", 1000});
    c.push_back({"G_" + n + "_kg_m2_s", 1});
    if (erosiva(m)) {
      c.push_back({"Gmax_" + n + "_kg_m2_s", 1});
      c.push_back({"fator_erosivo_" + n, 1});
    }
  }
  return c;
}

void preencher_colunas_motor(const EstadoGrao& g, const DescricaoMotor& m, double rho_r,
                             double d_garganta, std::span<double> v) {
  std::size_t j = 0, base = 0;
  v[j++] = d_garganta;
  for (std::size_t i = 0; i < m.segmentos.size(); ++i) {
    v[j++] = x_do_segmento(g, m, i, base);
    // A motor of several propellants has each segment's flux of its own
    // groups' rates; in the tail-off nothing burns.
    v[j++] = !g.fluxo_segmentos.empty() ? (rho_r > 0 ? g.fluxo_segmentos[i] : 0)
                                        : rho_r * g.razao_segmentos[i];
    if (erosiva(m)) {
      v[j++] = rho_r * g.razao_maxima_segmentos[i];
      v[j++] = rho_r > 0 ? g.fator_maximo_segmentos[i] : 1;
    }
  }
}

void acumular_maximos_segmentos(const EstadoGrao& g, double rho_r, std::span<double> fluxo,
                                std::span<double> fator) {
  for (std::size_t i = 0; i < fluxo.size(); ++i) {
    fluxo[i] = std::max(fluxo[i], rho_r * g.razao_maxima_segmentos[i]);
    fator[i] = std::max(fator[i], g.fator_maximo_segmentos[i]);
  }
}
