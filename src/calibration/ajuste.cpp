#include "calibration/ajuste.h"

#include <nlopt.h>

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <thread>

#include "propellant/matematica.h"

namespace {

/// Points of the first stage (SLSQP, each with its 2p neighbours), of each
/// descent of the second (Subplex, one run each), and the descents at most.
constexpr int kPontosSlsqp = 100;
constexpr int kPontosDescida = 2000;
constexpr int kDescidasMaximas = 8;
/// The first step of the k-th descent is k times this, in every parameter.
constexpr double kPrimeiroPassoDescida = 0.002;

/// Each parameter's step of the central differences, its bounds and its start.
struct Limites {
  double passo, de, ate;
};
Limites limites_de(ParametroAjuste p) {
  switch (p) {
    case ParametroAjuste::a: return {1e-2, -1.6, 1.6};      // factor e^-1.6 to e^1.6
    case ParametroAjuste::n: return {1e-2, -0.5, 0.5};
    case ParametroAjuste::cstar: return {1e-2, 0.5, 1.5};
    case ParametroAjuste::bocal: return {1e-2, 0.3, 1.0};
    case ParametroAjuste::erosao: return {1e-2, 0.0, 5.0};
  }
  return {1e-3, 0, 1};
}

double inicio_de(ParametroAjuste p, const DescricaoMotor& m) {
  switch (p) {
    case ParametroAjuste::a: return 0;
    case ParametroAjuste::n: return 0;
    case ParametroAjuste::cstar: return 1;
    case ParametroAjuste::bocal: return m.bocal.eficiencia;
    case ParametroAjuste::erosao: return m.erosao.coeficiente;
  }
  return 0;
}

struct Problema {
  const DescricaoMotor& base;
  ModeloCamara modelo;
  const CurvaMedida& medida;
  std::vector<ParametroAjuste> quais;
  double p_ref;
  int threads;
  std::int32_t avaliacoes = 0;
  std::int32_t simulacoes = 0;
  /// One curve and one residual vector per run that goes at once.
  std::vector<CurvaPrevista> curvas;
  std::vector<std::vector<double>> residuos;
};

/// The residual vectors of the points `xs`, at most `threads` at once.
void residuos_em(Problema& pr, const std::vector<std::vector<double>>& xs) {
  if (pr.curvas.size() < xs.size()) {
    pr.curvas.resize(xs.size());
    pr.residuos.resize(xs.size());
  }
  const auto um = [&](std::size_t k) {
    const DescricaoMotor m = motor_no_ponto(pr.base, {pr.quais, xs[k]}, pr.p_ref);
    prever_curva(m, pr.modelo, pr.curvas[k]);
    residuos_curva(pr.medida, pr.curvas[k], m.p_atm, pr.residuos[k]);
  };
  const std::size_t lote = static_cast<std::size_t>(std::max(1, pr.threads));
  for (std::size_t inicio = 0; inicio < xs.size(); inicio += lote) {
    const std::size_t fim = std::min(xs.size(), inicio + lote);
    std::vector<std::thread> ts;
    for (std::size_t k = inicio + 1; k < fim; ++k) ts.emplace_back(um, k);
    um(inicio);
    for (std::thread& t : ts) t.join();
  }
  pr.simulacoes += static_cast<std::int32_t>(xs.size());
}

double soma_quadrados(const std::vector<double>& r) {
  double s = 0;
  for (double v : r) s += v * v;
  return s;
}

/// The point and, for a gradient, its 2p neighbours of the central
/// differences, in one batch of runs.
double objetivo(unsigned n, const double* x, double* gradiente, void* dados) {
  Problema& pr = *static_cast<Problema*>(dados);
  ++pr.avaliacoes;
  std::vector<std::vector<double>> xs(1, std::vector<double>(x, x + n));
  if (gradiente)
    for (unsigned j = 0; j < n; ++j)
      for (double sinal : {1.0, -1.0}) {
        std::vector<double> v(x, x + n);
        v[j] += sinal * limites_de(pr.quais[j]).passo;
        xs.push_back(v);
      }
  residuos_em(pr, xs);
  const double f = soma_quadrados(pr.residuos[0]);
  if (gradiente)
    for (unsigned j = 0; j < n; ++j)
      gradiente[j] = (soma_quadrados(pr.residuos[1 + 2 * j]) -
                      soma_quadrados(pr.residuos[2 + 2 * j])) /
                     (2 * limites_de(pr.quais[j]).passo);
  return f;
}

}  // namespace

const char* nome_parametro(ParametroAjuste p) {
  switch (p) {
    case ParametroAjuste::a: return "a";
    case ParametroAjuste::n: return "n";
    case ParametroAjuste::cstar: return "cstar";
    case ParametroAjuste::bocal: return "bocal";
    case ParametroAjuste::erosao: return "erosao";
  }
  return "?";
}

bool ler_parametros_ajuste(const std::string& texto, std::vector<ParametroAjuste>& lista) {
  lista.clear();
  std::size_t inicio = 0;
  for (;;) {
    const std::size_t fim = texto.find(',', inicio);
    const std::string nome = texto.substr(inicio, fim == std::string::npos ? fim : fim - inicio);
    bool achou = false;
    for (ParametroAjuste p : {ParametroAjuste::a, ParametroAjuste::n, ParametroAjuste::cstar,
                              ParametroAjuste::bocal, ParametroAjuste::erosao})
      if (nome == nome_parametro(p)) {
        if (std::find(lista.begin(), lista.end(), p) != lista.end()) return false;
        lista.push_back(p);
        achou = true;
      }
    if (!achou) return false;
    if (fim == std::string::npos) return true;
    inicio = fim + 1;
  }
}

DescricaoMotor motor_no_ponto(const DescricaoMotor& base, const PontoAjuste& ponto,
                              double p_ref) {
  DescricaoMotor m = base;
  double log_fator = 0, dn = 0, eta = 1;
  bool bocal = false;
  double eficiencia = base.bocal.eficiencia;
  for (std::size_t j = 0; j < ponto.quais.size(); ++j) {
    switch (ponto.quais[j]) {
      case ParametroAjuste::a: log_fator = ponto.x[j]; break;
      case ParametroAjuste::n: dn = ponto.x[j]; break;
      case ParametroAjuste::cstar: eta = ponto.x[j]; break;
      case ParametroAjuste::bocal: bocal = true; eficiencia = ponto.x[j]; break;
      case ParametroAjuste::erosao: m.erosao.coeficiente = ponto.x[j]; break;
    }
  }
  // r = a p^n: the rate at p_ref times e^x_a, with the exponent n + dn, is
  // a' = a e^x_a p_ref^(-dn).
  const double fator_a = std::exp(log_fator) * potencia(p_ref, -dn);
  PropelenteMotor& p = m.propelente;
  if (p.embutido >= 0) {
    p.a *= fator_a;
    p.n += dn;
    p.Et *= eta * eta;
  } else {
    for (FaixaPropelente& f : p.faixas) {
      f.a *= fator_a;
      f.n += dn;
      f.T *= eta * eta;
    }
  }
  if (bocal) {
    m.bocal.eficiencia = eficiencia;
    m.bocal.com_perdas = true;
  }
  return m;
}

ResultadoAjuste ajustar(const DescricaoMotor& base, ModeloCamara modelo,
                        const CurvaMedida& medida, const std::vector<ParametroAjuste>& quais,
                        int threads) {
  ResultadoAjuste r;
  r.ponto.quais = quais;
  CurvaPrevista curva_base;
  prever_curva(base, modelo, curva_base);
  if (medida.com_pressao()) {
    r.p_ref = figuras_curva(medida.tempo, medida.empuxo, medida.pressao).pressao_media;
  } else {
    r.p_ref = figuras_curva(curva_base.tempo, curva_base.empuxo, curva_base.pressao).pressao_media;
  }
  if (!(r.p_ref > base.p_atm)) r.p_ref = base.p_atm;

  Problema pr{base, modelo, medida, quais, r.p_ref, threads, 0, 1, {}, {}};
  const unsigned n = static_cast<unsigned>(quais.size());
  std::vector<double> x(n), de(n), ate(n);
  for (unsigned j = 0; j < n; ++j) {
    const Limites l = limites_de(quais[j]);
    x[j] = std::clamp(inicio_de(quais[j], base), l.de, l.ate);
    de[j] = l.de;
    ate[j] = l.ate;
  }
  std::vector<double> r0;
  residuos_curva(medida, curva_base, base.p_atm, r0);
  r.soma_inicial = soma_quadrados(r0);

  // First the basin: SLSQP on the central differences, whose steps span
  // many stairs of the burn-out and so see the trend beneath them.
  nlopt_opt opt = nlopt_create(NLOPT_LD_SLSQP, n);
  nlopt_set_lower_bounds(opt, de.data());
  nlopt_set_upper_bounds(opt, ate.data());
  nlopt_set_min_objective(opt, objetivo, &pr);
  nlopt_set_xtol_abs1(opt, 1e-7);
  nlopt_set_ftol_rel(opt, 1e-12);
  nlopt_set_maxeval(opt, kPontosSlsqp);
  std::vector<double> passos(n);
  for (unsigned j = 0; j < n; ++j) passos[j] = 0.05;
  nlopt_set_initial_step(opt, passos.data());
  double f = 0;
  r.codigo_slsqp = static_cast<int>(nlopt_optimize(opt, x.data(), &f));
  nlopt_destroy(opt);
  r.avaliacoes = pr.avaliacoes;

  // Then the stair itself: the sum of squares is flat between two steps of
  // the burn-out and jumps at each, which no gradient follows. Subplex,
  // which compares values alone, walks down the stairs to the lowest; one
  // descent a thread, each from the basin with its own first step, the
  // lowest end taken (the first on a tie, so the result does not depend on
  // the threads' timing).
  const std::size_t descidas = static_cast<std::size_t>(std::clamp(threads, 1, kDescidasMaximas));
  std::vector<Problema> problemas(descidas, Problema{base, modelo, medida, quais, r.p_ref, 1, 0, 0, {}, {}});
  std::vector<std::vector<double>> fins(descidas, x);
  std::vector<double> valores(descidas, f);
  std::vector<int> codigos(descidas, 0);
  const auto descer = [&](std::size_t k) {
    nlopt_opt o = nlopt_create(NLOPT_LN_SBPLX, n);
    nlopt_set_lower_bounds(o, de.data());
    nlopt_set_upper_bounds(o, ate.data());
    nlopt_set_min_objective(o, objetivo, &problemas[k]);
    nlopt_set_xtol_abs1(o, 1e-6);
    nlopt_set_ftol_rel(o, 1e-9);
    nlopt_set_maxeval(o, kPontosDescida);
    std::vector<double> primeiro(n, kPrimeiroPassoDescida * static_cast<double>(k + 1));
    nlopt_set_initial_step(o, primeiro.data());
    codigos[k] = static_cast<int>(nlopt_optimize(o, fins[k].data(), &valores[k]));
    nlopt_destroy(o);
  };
  {
    std::vector<std::thread> ts;
    for (std::size_t k = 1; k < descidas; ++k) ts.emplace_back(descer, k);
    descer(0);
    for (std::thread& t : ts) t.join();
  }
  std::size_t melhor = 0;
  for (std::size_t k = 1; k < descidas; ++k)
    if (valores[k] < valores[melhor]) melhor = k;
  for (const Problema& q : problemas) {
    r.avaliacoes += q.avaliacoes;
    pr.simulacoes += q.simulacoes;
  }
  // A descent that ends above the basin (it cannot: it starts there) keeps the basin.
  if (valores[melhor] <= f) x = fins[melhor];
  r.codigo_nlopt = codigos[melhor];
  r.ponto.x = x;

  // The Jacobian of the residuals at the optimum, by central differences,
  // and s^2 (J^T J)^-1 with s^2 the sum of squares over the degrees of freedom.
  std::vector<std::vector<double>> xs(1, x);
  for (unsigned j = 0; j < n; ++j)
    for (double sinal : {1.0, -1.0}) {
      std::vector<double> v = x;
      v[j] += sinal * limites_de(quais[j]).passo;
      xs.push_back(v);
    }
  residuos_em(pr, xs);
  r.soma_quadrados = soma_quadrados(pr.residuos[0]);
  const std::size_t m = pr.residuos[0].size();
  Eigen::MatrixXd J(static_cast<Eigen::Index>(m), n);
  for (unsigned j = 0; j < n; ++j) {
    const double h = limites_de(quais[j]).passo;
    for (std::size_t i = 0; i < m; ++i)
      J(static_cast<Eigen::Index>(i), j) =
          (pr.residuos[1 + 2 * j][i] - pr.residuos[2 + 2 * j][i]) / (2 * h);
  }
  const double graus = static_cast<double>(m) - n;
  const double s2 = graus > 0 ? r.soma_quadrados / graus : 0;
  const Eigen::MatrixXd JtJ = J.transpose() * J;
  const Eigen::MatrixXd cov = s2 * JtJ.completeOrthogonalDecomposition().pseudoInverse();
  r.sigma.resize(n);
  for (unsigned j = 0; j < n; ++j) r.sigma[j] = std::sqrt(std::max(0.0, cov(j, j)));
  r.simulacoes = pr.simulacoes;
  r.motor = motor_no_ponto(base, r.ponto, r.p_ref);
  return r;
}
