#include "ballistics/passo.h"

#include <algorithm>
#include <cmath>

#include "propellant/matematica.h"

ControlePasso controle_passo(double dt, double tol) {
  ControlePasso c;
  c.tol = tol;
  c.h_min = dt / kDivisorPassoMinimo;
  c.h_max = dt * kMultiploPassoMaximo;
  c.h_referencia = dt * kMultiploPassoReferencia;
  c.h = dt;
  c.h_anterior = dt;
  return c;
}

double pressao_prevista(const ControlePasso& c, double h, double p0) {
  return p0 + c.inclinacao * h;
}

double taxa_do_passo(const ControlePasso& c, double h, double p0, double r0, double n,
                     double p_min) {
  const double p = std::max(pressao_prevista(c, h, p0), p_min);
  if (!(p0 > 0) || p == p0) return r0;
  return 0.5 * (r0 + r0 * potencia(p / p0, n));
}

double erro_do_passo(const ControlePasso& c, double h, double p0, double p1, bool queimando,
                     double n, double variacao_taxa) {
  const double escala = std::max(std::abs(p0), std::abs(p1));
  const double inclinacao = (p1 - p0) / h;
  // p'' ~ 2 (s1 - s0) / (h + h0), so h^2 p''/2 = h^2 (s1 - s0) / (h + h0).
  const double erro_p = h * h * std::abs(inclinacao - c.inclinacao) / (h + c.h_anterior);
  // The distance's error as the time it shifts the burn, h |r1 - r_prev| /
  // (2 r): the step burnt back at the mean of its start rate and the
  // predicted end's; against tol max(h, h_ref): a step shorter than h_ref
  // may shift it by tol h_ref, so that the filling, whose rate climbs from
  // p_atm's in a few milliseconds, is not cut into thousands of steps for a
  // sliver of web.
  const double fator = queimando ? std::max(std::abs(n), 1.0) : 0.0;
  const double erro_x =
      0.5 * (fator * std::abs(p1 - pressao_prevista(c, h, p0)) / escala + variacao_taxa) * h;
  const double permitido_x = c.tol * std::max(h, c.h_referencia);
  return std::max(erro_p / (c.tol * escala), erro_x / permitido_x);
}

double proximo_passo(const ControlePasso& c, double h, double erro) {
  double fator = kCrescimentoMaximoPasso;
  if (std::isnan(erro)) {
    fator = kReducaoMaximaPasso;
  } else if (erro > 0) {
    fator = std::clamp(0.9 / std::sqrt(erro), kReducaoMaximaPasso, kCrescimentoMaximoPasso);
  }
  return std::clamp(h * fator, c.h_min, c.h_max);
}

void aceitar_passo(ControlePasso& c, double h, double p0, double p1, double empuxo,
                   double fluxo) {
  c.inclinacao = (p1 - p0) / h;
  c.h_anterior = h;
  c.empuxo_anterior = empuxo;
  c.fluxo_anterior = fluxo;
}

double passo_ate_fronteira(const ControlePasso& c, double h, double fracao) {
  if (!(fracao >= 0 && fracao <= 1)) fracao = 0.5;
  if ((1 - fracao) * h <= c.h_min) return 0;
  return std::max(fracao * h + 0.5 * c.h_min, c.h_min);
}
