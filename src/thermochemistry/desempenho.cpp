#include "thermochemistry/desempenho.h"

#include <algorithm>
#include <cmath>

#include "thermochemistry/logaritmo.h"

namespace {

constexpr int kMaxIteracoes = 60;

void guardar_fracoes(const SistemaEquilibrio& s, std::vector<double>& f) {
  const size_t ng = s.gas.size();
  f.resize(ng + s.cond.size());
  for (size_t j = 0; j < ng; ++j) f[j] = fracao_molar_gas(s, static_cast<int>(j));
  for (size_t c = 0; c < s.cond.size(); ++c)
    f[ng + c] = fracao_molar_condensada(s, static_cast<int>(c));
}

/// Velocity of the flow expanded from the chamber: the enthalpy drop.
double velocidade(const EstadoTermo& camara, const EstadoTermo& e) {
  const double dh = camara.h - e.h;
  return dh > 0 ? raiz(2.0 * dh) : 0.0;
}

/// A root of an increasing function of x = ln(pc/p): the bracket of the
/// points seen below (lo) and above (hi) it, and the next point, Newton's
/// when it falls inside, the bracket's middle (or a step out, while no point
/// above is known) when it does not.
struct Colchete {
  double lo = 0;
  double hi = INFINITY;

  double proximo(double x, double f, double inclinacao) {
    if (f < 0) lo = std::max(lo, x);
    if (f > 0) hi = std::min(hi, x);
    const double newton = inclinacao > 0 ? x - f / inclinacao : NAN;
    if (newton > lo && newton < hi) return newton;
    return std::isfinite(hi) ? 0.5 * (lo + hi) : lo + 1.0;
  }
};

}  // namespace

FalhaDesempenho calcular_desempenho(SistemaEquilibrio& s, double p_camara,
                                    const Expansao& expansao, Desempenho& d) {
  if (!equilibrio_ph(s, p_camara, d.camara)) return FalhaDesempenho::camara;
  guardar_fracoes(s, d.fracoes_camara);
  const double s_R = d.camara.s / kR;

  // Throat: the pressure at which the velocity equals the speed of sound.
  // Newton on u^2 - a^2 in x = ln(pc/p), whose slope for a perfect gas is
  // n R T (gamma_s + 1), kept inside the bracket of the signs seen so far:
  // on a melting plateau the slope jumps and a bare Newton step can swing
  // between the two sides for ever.
  const double g = d.camara.gama_s;
  Colchete c;
  double x = g / (g - 1) * ln((g + 1) / 2);
  bool achou = false;
  for (int it = 0; it < kMaxIteracoes && !achou; ++it) {
    if (!equilibrio_ps(s, p_camara / exponencial(x), s_R, d.garganta)) {
      c.hi = x;  // past the records' range: the throat lies before
      x = c.proximo(x, 0, 0);
      continue;
    }
    const double u = velocidade(d.camara, d.garganta);
    const double a2 = d.garganta.a * d.garganta.a;
    const double f = u * u - a2;
    achou = std::fabs(f) <= 1e-9 * a2;
    if (!achou) x = c.proximo(x, f, d.garganta.n * kR * d.garganta.T * (d.garganta.gama_s + 1));
  }
  if (!achou) return FalhaDesempenho::garganta;
  const double x_garganta = x;
  const double u_t = velocidade(d.camara, d.garganta);
  const double fluxo_t = d.garganta.rho * u_t;  // kg/(s m2) at the throat
  d.c_estrela = p_camara / fluxo_t;

  // Exit.
  if (expansao.por_pressao) {
    if (!equilibrio_ps(s, expansao.valor, s_R, d.saida)) return FalhaDesempenho::saida;
  } else {
    // Newton on ln(Ae/At) in x, slope (M^2 - 1)/(gamma_s M^2) on the
    // supersonic branch, inside the bracket as above. The first guess is
    // the perfect gas's pressure ratio at the area ratio, from a Mach number
    // found by its own few Newton steps.
    const double alvo = ln(expansao.valor);
    const double gg = d.garganta.gama_s;
    double M = 2.0;
    for (int k = 0; k < 30; ++k) {
      const double t = 1 + (gg - 1) / 2 * M * M;
      const double ln_area = (gg + 1) / (2 * (gg - 1)) * ln(2 * t / (gg + 1)) - ln(M);
      const double deriv = (M * M - 1) / (M * t);
      M -= (ln_area - alvo) / deriv;
      if (M < 1.0001) M = 1.0001;
    }
    Colchete e;
    e.lo = x_garganta;
    x = x_garganta + gg / (gg - 1) * ln((1 + (gg - 1) / 2 * M * M) / ((gg + 1) / 2));
    achou = false;
    for (int it = 0; it < kMaxIteracoes && !achou; ++it) {
      if (!equilibrio_ps(s, p_camara / exponencial(x), s_R, d.saida)) {
        e.hi = x;
        x = e.proximo(x, 0, 0);
        continue;
      }
      const double u = velocidade(d.camara, d.saida);
      const double erro = ln(fluxo_t / (d.saida.rho * u)) - alvo;
      const double M2 = u * u / (d.saida.a * d.saida.a);
      achou = std::fabs(erro) <= 1e-9;
      if (!achou) x = e.proximo(x, erro, (M2 - 1) / (d.saida.gama_s * M2));
    }
    if (!achou) return FalhaDesempenho::saida;
  }
  guardar_fracoes(s, d.fracoes_saida);
  d.velocidade_saida = velocidade(d.camara, d.saida);
  d.razao_areas = fluxo_t / (d.saida.rho * d.velocidade_saida);
  d.Cf = d.velocidade_saida / d.c_estrela;
  d.Isp_vacuo = d.velocidade_saida + d.saida.p * d.razao_areas / fluxo_t;
  return FalhaDesempenho::nenhuma;
}
