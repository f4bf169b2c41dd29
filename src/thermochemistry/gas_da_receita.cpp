#include "thermochemistry/gas_da_receita.h"

#include <cstdio>

#include "text/erro.h"
#include "thermochemistry/desempenho.h"
#include "thermochemistry/especies.h"
#include "thermochemistry/logaritmo.h"

GasDaReceita gas_da_receita(const Receita& receita, double p, const std::string& arquivo,
                            int linha) {
  SistemaEquilibrio s;
  preparar_sistema(s, especies_embutidas(), receita.elementos);
  Desempenho d;
  // The exit is not used; half the chamber pressure lies past any throat.
  if (calcular_desempenho(s, p, Expansao{true, p / 2}, d) != FalhaDesempenho::nenhuma) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g Pa", p);
    throw ErroES(ErroES::Tipo::entrada, arquivo, linha, "receita",
                 std::string("sem equilibrio convergido a ") + buf, texto_receita(receita));
  }
  GasDaReceita g;
  g.k = d.camara.gama_s;
  if (!(g.k > 1)) {
    // A chamber on a melting point expands at first at constant
    // temperature (its exponent below 1, no perfect gas's): k is then the
    // one whose critical pressure ratio, (2 / (k + 1))^(k / (k - 1)), is
    // the equilibrium's throat over chamber, found by bisection (the ratio
    // falls as k grows).
    const double alvo = ln(d.garganta.p / p);
    double lo = 1.0001, hi = 3.0;
    for (int i = 0; i < 100; ++i) {
      const double k = 0.5 * (lo + hi);
      const double r = k / (k - 1) * ln(2 / (k + 1));
      if (r > alvo) lo = k; else hi = k;
    }
    g.k = 0.5 * (lo + hi);
  }
  g.T = d.camara.T;
  g.c_estrela = d.c_estrela;
  const double k = g.k;
  // Gamma(k)^2 = k (2 / (k + 1))^((k + 1) / (k - 1)); c*^2 = Ru T / (M Gamma^2).
  const double gama2 = k * exponencial((k + 1) / (k - 1) * ln(2 / (k + 1)));
  g.M = 8314.462618 * g.T / (gama2 * g.c_estrela * g.c_estrela);
  return g;
}
