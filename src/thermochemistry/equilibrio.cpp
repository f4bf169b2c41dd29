#include "thermochemistry/equilibrio.h"

#include <algorithm>
#include <cmath>

#include "thermochemistry/logaritmo.h"

namespace {

constexpr double kP0 = 1e5;             // standard pressure of the records, Pa
constexpr double kTraco = 18.420681;    // -ln(1e-8): below it a species is a trace
constexpr double kRetorno = 9.2103404;  // -ln(1e-4): how far a trace may come back in a step
constexpr int kMaxIteracoes = 120;
constexpr int kMaxPassagens = 40;
constexpr double kTMin = 150.0;  // bounds of a Newton step's temperature
constexpr double kTMax = 20000.0;

enum class Problema { pt, ph, ps };

bool mesma_formula(const EspecieTermo& a, const EspecieTermo& b) {
  return a.atomos == b.atomos;
}

/// Properties of the gas species and of the condensed phases in the system
/// (of every condensed phase with `todas`, for the test of which enters) at
/// s.T, and the gas potentials mu/(RT).
void avaliar(SistemaEquilibrio& s, bool todas = true) {
  const double lnT = ln(s.T);
  const double lnP = ln(s.p / kP0);
  const int ng = static_cast<int>(s.gas.size());
  for (int j = 0; j < ng; ++j) {
    const PropriedadesTermo pr = propriedades_termo(*s.gas[j], s.T, lnT);
    s.h_gas[j] = pr.h_RT;
    s.s_gas[j] = pr.s_R;
    s.cp_gas[j] = pr.cp_R;
    const double relativo = s.ln_nj[j] - s.ln_n;
    s.nj[j] = relativo > -kTraco ? exponencial(s.ln_nj[j]) : 0.0;
    s.mu_gas[j] = pr.h_RT - pr.s_R + relativo + lnP;
  }
  const int nc = static_cast<int>(s.cond.size());
  for (int c = 0; c < nc; ++c) {
    if (!todas && !s.ativa[c]) continue;
    const PropriedadesTermo pr = propriedades_termo(*s.cond[c], s.T, lnT);
    s.h_cond[c] = pr.h_RT;
    s.s_cond[c] = pr.s_R;
    s.cp_cond[c] = pr.cp_R;
  }
}

/// Gaussian elimination with partial pivoting of the n x n system in
/// s.matriz (row-major, stride n) and s.rhs; the solution replaces s.rhs.
bool resolver_linear(SistemaEquilibrio& s, int n) {
  double* A = s.matriz.data();
  double* b = s.rhs.data();
  for (int k = 0; k < n; ++k) {
    int piv = k;
    double maior = std::fabs(A[k * n + k]);
    for (int i = k + 1; i < n; ++i) {
      const double v = std::fabs(A[i * n + k]);
      if (v > maior) {
        maior = v;
        piv = i;
      }
    }
    if (!(maior > 1e-200)) return false;
    if (piv != k) {
      for (int j = 0; j < n; ++j) std::swap(A[k * n + j], A[piv * n + j]);
      std::swap(b[k], b[piv]);
    }
    const double inv = 1.0 / A[k * n + k];
    for (int i = k + 1; i < n; ++i) {
      const double f = A[i * n + k] * inv;
      if (f == 0.0) continue;
      for (int j = k; j < n; ++j) A[i * n + j] -= f * A[k * n + j];
      b[i] -= f * b[k];
    }
  }
  for (int k = n - 1; k >= 0; --k) {
    double soma = b[k];
    for (int j = k + 1; j < n; ++j) soma -= A[k * n + j] * b[j];
    b[k] = soma / A[k * n + k];
    if (!std::isfinite(b[k])) return false;
  }
  return true;
}

void listar_ativas(SistemaEquilibrio& s) {
  s.ativas.clear();
  for (int c = 0; c < static_cast<int>(s.cond.size()); ++c)
    if (s.ativa[c]) s.ativas.push_back(c);
}

/// The iteration matrix of the corrections (pi, dn of the condensed phases,
/// dln n and, unless at fixed temperature, dln T) and its right-hand side.
/// Returns its size.
int montar(SistemaEquilibrio& s, Problema prob, double s0_R) {
  const int l = s.n_el;
  const int m = static_cast<int>(s.ativas.size());
  const int ng = static_cast<int>(s.gas.size());
  const int N = l + m + 1 + (prob == Problema::pt ? 0 : 1);
  const int cn = l + m;      // column of dln n
  const int cT = l + m + 1;  // column of dln T
  std::fill(s.matriz.begin(), s.matriz.begin() + N * N, 0.0);
  std::fill(s.rhs.begin(), s.rhs.begin() + N, 0.0);
  double* A = s.matriz.data();
  double* b = s.rhs.data();
  const double lnP = ln(s.p / kP0);
  const double n = exponencial(s.ln_n);

  double soma_n = 0, soma_nH = 0, soma_nmu = 0, soma_ncp = 0, soma_nHH = 0, soma_nHmu = 0;
  double soma_nS = 0, soma_nHS = 0, soma_nSmu = 0, total_H = 0, total_S = 0;
  std::array<double, kNumElementos>& bi = s.b_atual;
  std::fill(bi.begin(), bi.end(), 0.0);
  for (int j = 0; j < ng; ++j) {
    const double nj = s.nj[j];
    if (nj == 0.0) continue;
    const double H = s.h_gas[j];
    const double mu = s.mu_gas[j];
    const double S = s.s_gas[j] - (s.ln_nj[j] - s.ln_n) - lnP;
    const double* a = &s.a_gas[j * l];
    for (int i = 0; i < l; ++i) {
      if (a[i] == 0.0) continue;
      const double ani = a[i] * nj;
      bi[i] += ani;
      for (int k = 0; k < l; ++k) A[i * N + k] += ani * a[k];
      A[i * N + cn] += ani;
      b[i] += ani * mu;
      if (prob != Problema::pt) {
        A[i * N + cT] += ani * H;
        // Energy or entropy row, pi columns.
        A[cT * N + i] += ani * (prob == Problema::ph ? H : S);
      }
      A[cn * N + i] += ani;
    }
    soma_n += nj;
    soma_nH += nj * H;
    soma_nmu += nj * mu;
    soma_ncp += nj * s.cp_gas[j];
    soma_nHH += nj * H * H;
    soma_nHmu += nj * H * mu;
    soma_nS += nj * S;
    soma_nHS += nj * H * S;
    soma_nSmu += nj * S * mu;
  }
  total_H = soma_nH;
  total_S = soma_nS;
  // Element balances: b0 - b over every species.
  for (int i = 0; i < l; ++i) {
    for (int c : s.ativas) bi[i] += s.a_cond[c * l + i] * s.nc[c];
    b[i] += s.b0[i] - bi[i];
  }
  for (int q = 0; q < m; ++q) {
    const int c = s.ativas[q];
    const double* a = &s.a_cond[c * l];
    for (int i = 0; i < l; ++i) {
      A[i * N + l + q] = a[i];
      A[(l + q) * N + i] = a[i];
    }
    b[l + q] = s.h_cond[c] - s.s_cond[c];
    if (prob != Problema::pt) {
      A[(l + q) * N + cT] = s.h_cond[c];
      A[cT * N + l + q] = prob == Problema::ph ? s.h_cond[c] : s.s_cond[c];
    }
    soma_ncp += s.nc[c] * s.cp_cond[c];
    total_H += s.nc[c] * s.h_cond[c];
    total_S += s.nc[c] * s.s_cond[c];
  }
  A[cn * N + cn] = soma_n - n;
  b[cn] = n - soma_n + soma_nmu;
  if (prob == Problema::pt) return N;
  A[cn * N + cT] = soma_nH;
  if (prob == Problema::ph) {
    A[cT * N + cn] = soma_nH;
    A[cT * N + cT] = soma_ncp + soma_nHH;
    b[cT] = s.h0_R / s.T - total_H + soma_nHmu;
  } else {
    A[cT * N + cn] = soma_nS;
    A[cT * N + cT] = soma_ncp + soma_nHS;
    b[cT] = s0_R - total_S + n - soma_n + soma_nSmu;
  }
  return N;
}

enum class Passo { convergiu, continua, singular };

/// One Newton step; sets s.pi. Updates the state unless singular.
Passo passo_newton(SistemaEquilibrio& s, Problema prob, double s0_R) {
  avaliar(s, false);
  const int N = montar(s, prob, s0_R);
  if (!resolver_linear(s, N)) return Passo::singular;
  const int l = s.n_el;
  const int m = static_cast<int>(s.ativas.size());
  const int ng = static_cast<int>(s.gas.size());
  const double* x = s.rhs.data();
  const double dln_n = x[l + m];
  const double dlnT = prob == Problema::pt ? 0.0 : x[l + m + 1];
  for (int i = 0; i < l; ++i) s.pi[i] = x[i];

  double total = 0;
  for (int j = 0; j < ng; ++j) total += s.nj[j];
  for (int c : s.ativas) total += s.nc[c];
  const double n = exponencial(s.ln_n);

  bool convergiu = std::fabs(dlnT) <= 1e-4 && n * std::fabs(dln_n) / total <= 0.5e-5;
  double maior = std::max(5 * std::fabs(dlnT), 5 * std::fabs(dln_n));
  double lambda2 = 1.0;
  for (int j = 0; j < ng; ++j) {
    const double* a = &s.a_gas[j * l];
    double d = -s.mu_gas[j] + dln_n + s.h_gas[j] * dlnT;
    for (int i = 0; i < l; ++i) d += a[i] * x[i];
    s.dln_nj[j] = d;
    const double relativo = s.ln_nj[j] - s.ln_n;
    if (relativo > -kTraco) {
      if (d > 0) maior = std::max(maior, d);
      if (s.nj[j] * std::fabs(d) / total > 0.5e-5) convergiu = false;
    } else if (d - dln_n > 0) {
      lambda2 = std::min(lambda2, std::fabs((-relativo - kRetorno) / (d - dln_n)));
    }
  }
  for (int q = 0; q < m; ++q)
    if (std::fabs(x[l + q]) / total > 0.5e-5) convergiu = false;
  double maior_b0 = 0;
  for (int i = 0; i < l; ++i) maior_b0 = std::max(maior_b0, s.b0[i]);
  for (int i = 0; i < l; ++i)
    if (std::fabs(s.b0[i] - s.b_atual[i]) > 1e-6 * maior_b0) convergiu = false;

  double lambda = 1.0;
  if (maior > 2.0) lambda = 2.0 / maior;
  lambda = std::min(lambda, lambda2);
  for (int j = 0; j < ng; ++j) s.ln_nj[j] += lambda * s.dln_nj[j];
  for (int q = 0; q < m; ++q) {
    const int c = s.ativas[q];
    s.nc[c] += lambda * x[l + q];
  }
  s.ln_n += lambda * dln_n;
  double lnT = ln(s.T) + lambda * dlnT;
  s.T = std::clamp(exponencial(lnT), kTMin, kTMax);
  return convergiu ? Passo::convergiu : Passo::continua;
}

enum class Convergencia { convergiu, falhou, frio };

/// Newton to convergence with the active phases, dropping a phase whose
/// amount turns negative or that makes the matrix singular. `frio` when the
/// temperature sits at the lowest bound step after step: the gas alone
/// cannot hold the heat, and a condensed phase must come in before the
/// iteration can go on.
Convergencia convergir(SistemaEquilibrio& s, Problema prob, double s0_R) {
  int no_limite = 0;
  for (int it = 0; it < kMaxIteracoes; ++it) {
    listar_ativas(s);
    const Passo r = passo_newton(s, prob, s0_R);
    ++s.iteracoes;
    if (r == Passo::singular) {
      // Drop the smallest condensed phase; with none, no way on.
      int menor = -1;
      for (int c : s.ativas)
        if (menor < 0 || s.nc[c] < s.nc[menor]) menor = c;
      if (menor < 0) return Convergencia::falhou;
      s.ativa[menor] = 0;
      s.nc[menor] = 0;
      continue;
    }
    bool removida = false;
    for (int c : s.ativas) {
      if (s.nc[c] <= 0.0) {
        s.ativa[c] = 0;
        s.nc[c] = 0;
        removida = true;
      }
    }
    if (r == Passo::convergiu && !removida) return Convergencia::convergiu;
    no_limite = s.T <= kTMin ? no_limite + 1 : 0;
    if (no_limite >= 3) return Convergencia::frio;
  }
  return Convergencia::falhou;
}

/// The phase of compound k whose range holds T, -1 if none.
int fase_em(const SistemaEquilibrio& s, int k, double T) {
  for (int c = 0; c < static_cast<int>(s.cond.size()); ++c)
    if (s.composto[c] == k && T >= s.cond[c]->t_min() && T <= s.cond[c]->t_max()) return c;
  return -1;
}

/// After a converged solve: a phase past its range gives way to the phase of
/// its compound at T, or, when that is the phase it just left, both stay.
bool trocar_fases(SistemaEquilibrio& s) {
  const int nc = static_cast<int>(s.cond.size());
  for (int c = 0; c < nc; ++c) {
    if (!s.ativa[c]) continue;
    const int k = s.composto[c];
    double t_min = s.cond[c]->t_min();
    double t_max = s.cond[c]->t_max();
    for (int o = 0; o < nc; ++o) {
      if (o != c && s.ativa[o] && s.composto[o] == k) {
        t_min = std::min(t_min, s.cond[o]->t_min());
        t_max = std::max(t_max, s.cond[o]->t_max());
      }
    }
    const double folga = 1e-3;
    if (s.T >= t_min - folga && s.T <= t_max + folga) continue;
    const int nova = fase_em(s, k, s.T);
    if (nova < 0) {
      // Past the compound's last range: above it the gas takes over; below
      // the records' lowest temperature the phase stays as it is.
      if (s.T > t_max) {
        s.ativa[c] = 0;
        s.nc[c] = 0;
        return true;
      }
      continue;
    }
    if (s.fase_deixada[k] == nova) {
      s.ativa[nova] = 1;
      s.nc[nova] = s.nc[c] / 2;
      s.nc[c] = s.nc[c] / 2;
    } else {
      s.fase_deixada[k] = c;
      s.ativa[nova] = 1;
      s.nc[nova] = s.nc[c];
      s.ativa[c] = 0;
      s.nc[c] = 0;
    }
    return true;
  }
  return false;
}

/// A condensed phase at T that would lower the Gibbs energy: the one whose
/// potential lies furthest below the elements' potentials enters.
bool incluir_condensada(SistemaEquilibrio& s) {
  const int l = s.n_el;
  const int nc = static_cast<int>(s.cond.size());
  int melhor = -1;
  double menor = -1e-7;
  for (int c = 0; c < nc; ++c) {
    if (s.ativa[c]) continue;
    if (s.T < s.cond[c]->t_min() || s.T > s.cond[c]->t_max()) continue;
    bool composto_presente = false;
    for (int o = 0; o < nc; ++o)
      if (s.ativa[o] && s.composto[o] == s.composto[c]) composto_presente = true;
    if (composto_presente) continue;
    double d = s.h_cond[c] - s.s_cond[c];
    for (int i = 0; i < l; ++i) d -= s.a_cond[c * l + i] * s.pi[i];
    if (d < menor) {
      menor = d;
      melhor = c;
    }
  }
  if (melhor < 0) return false;
  s.ativa[melhor] = 1;
  s.nc[melhor] = 0;
  return true;
}

/// Solves the derivative system at fixed T (size of the pt matrix) for the
/// right-hand side of the temperature (derivada_T) or the pressure.
bool derivadas(SistemaEquilibrio& s, bool derivada_T, double& dln_n, double& cp_extra) {
  const int l = s.n_el;
  const int ng = static_cast<int>(s.gas.size());
  // Two phases of one compound at its melting point are one unknown here:
  // at fixed temperature only their sum is defined.
  s.ativas.clear();
  for (int c = 0; c < static_cast<int>(s.cond.size()); ++c) {
    if (!s.ativa[c]) continue;
    bool repetida = false;
    for (int o : s.ativas)
      if (s.composto[o] == s.composto[c]) repetida = true;
    if (!repetida) s.ativas.push_back(c);
  }
  const int m = static_cast<int>(s.ativas.size());
  const int N = montar(s, Problema::pt, 0.0);
  double* b = s.rhs.data();
  for (int i = 0; i < l; ++i) {
    double v = 0;
    for (int j = 0; j < ng; ++j)
      v += s.a_gas[j * l + i] * s.nj[j] * (derivada_T ? -s.h_gas[j] : 1.0);
    b[i] = v;
  }
  for (int q = 0; q < m; ++q) b[l + q] = derivada_T ? -s.h_cond[s.ativas[q]] : 0.0;
  double v = 0;
  for (int j = 0; j < ng; ++j) v += s.nj[j] * (derivada_T ? -s.h_gas[j] : 1.0);
  b[l + m] = v;
  // At convergence the gas moles equal n: the dln n coefficient of the
  // total row is zero.
  s.matriz[(l + m) * N + l + m] = 0.0;
  if (!resolver_linear(s, N)) return false;
  const double* x = s.rhs.data();
  dln_n = x[l + m];
  cp_extra = 0;
  if (derivada_T) {
    for (int i = 0; i < l; ++i) {
      double nH = 0;
      for (int j = 0; j < ng; ++j) nH += s.a_gas[j * l + i] * s.nj[j] * s.h_gas[j];
      cp_extra += nH * x[i];
    }
    for (int q = 0; q < m; ++q) cp_extra += s.h_cond[s.ativas[q]] * x[l + q];
    double soma_nH = 0;
    for (int j = 0; j < ng; ++j) soma_nH += s.nj[j] * s.h_gas[j];
    cp_extra += soma_nH * dln_n;
  }
  return true;
}

/// Whether two phases of one compound are in the system: the state sits on
/// its melting point.
bool no_patamar(const SistemaEquilibrio& s) {
  const int nc = static_cast<int>(s.cond.size());
  for (int c = 0; c < nc; ++c)
    for (int o = c + 1; o < nc; ++o)
      if (s.ativa[c] && s.ativa[o] && s.composto[c] == s.composto[o]) return true;
  return false;
}

bool concluir(SistemaEquilibrio& s, EstadoTermo& e) {
  avaliar(s);
  const int ng = static_cast<int>(s.gas.size());
  const int nc = static_cast<int>(s.cond.size());
  const double lnP = ln(s.p / kP0);
  double n = 0, H = 0, S = 0, cp = 0, HH = 0, massa_cond = 0;
  for (int j = 0; j < ng; ++j) {
    const double nj = s.nj[j];
    if (nj == 0.0) continue;
    n += nj;
    H += nj * s.h_gas[j];
    S += nj * (s.s_gas[j] - (s.ln_nj[j] - s.ln_n) - lnP);
    cp += nj * s.cp_gas[j];
    HH += nj * s.h_gas[j] * s.h_gas[j];
  }
  for (int c = 0; c < nc; ++c) {
    if (!s.ativa[c]) continue;
    H += s.nc[c] * s.h_cond[c];
    S += s.nc[c] * s.s_cond[c];
    cp += s.nc[c] * s.cp_cond[c];
    massa_cond += s.nc[c] * s.cond[c]->massa_molar / 1000.0;
  }
  double dln_n_T = 0, cp_extra = 0, dln_n_P = 0, nada = 0;
  if (!derivadas(s, true, dln_n_T, cp_extra)) return false;
  if (!derivadas(s, false, dln_n_P, nada)) return false;
  const double cp_R = cp_extra + cp + HH;
  e.T = s.T;
  e.p = s.p;
  e.n = n;
  e.M = 1000.0 / n;
  e.M_gas = (1000.0 - 1000.0 * massa_cond) / n;
  e.fracao_condensada = massa_cond;
  e.h = kR * s.T * H;
  e.s = kR * S;
  e.dlnV_dlnT = 1.0 + dln_n_T;
  e.dlnV_dlnP = -1.0 + dln_n_P;
  e.rho = s.p / (n * kR * s.T);
  if (no_patamar(s)) {
    // On a melting point the temperature holds while the phases trade
    // mass: the heat capacity and the expansion with temperature have no
    // bound, and an expansion at constant entropy runs at constant
    // temperature, so its exponent is the isothermal one.
    e.dlnV_dlnT = INFINITY;
    e.cp = INFINITY;
    e.gama = NAN;
    e.gama_s = -1.0 / e.dlnV_dlnP;
  } else {
    const double cv_R = cp_R + n * e.dlnV_dlnT * e.dlnV_dlnT / e.dlnV_dlnP;
    e.cp = kR * cp_R;
    e.gama = cp_R / cv_R;
    e.gama_s = -e.gama / e.dlnV_dlnP;
  }
  e.a = raiz(n * kR * s.T * e.gama_s);
  // Products with next to no gas (KNO3 alone stays a solid at 291 K) are
  // not a flow a nozzle could pass: no solution for a motor.
  const bool com_gas = massa_cond < 1 - 1e-6;
  return com_gas && std::isfinite(e.a) && e.gama_s > 0.0;
}

bool resolver(SistemaEquilibrio& s, Problema prob, double s0_R, EstadoTermo& e) {
  s.iteracoes = 0;
  std::fill(s.fase_deixada.begin(), s.fase_deixada.end(), -1);
  for (int passagem = 0; passagem < kMaxPassagens; ++passagem) {
    const Convergencia c = convergir(s, prob, s0_R);
    if (c == Convergencia::frio && prob != Problema::pt) {
      // The potentials at the lowest bound of a diverging step mean
      // nothing; those of the equilibrium at 1000 K with the phases so far
      // say which condensed phase would hold the heat.
      // The phases enter one by one, each time at equilibrium, so that the
      // chamber's iteration starts from amounts it will not drop at once.
      s.T = 1000.0;
      bool entrou = false;
      for (int k = 0; k < kMaxPassagens; ++k) {
        if (convergir(s, Problema::pt, 0.0) != Convergencia::convergiu) break;
        avaliar(s);
        if (!incluir_condensada(s)) break;
        entrou = true;
      }
      if (entrou) continue;
    }
    if (c != Convergencia::convergiu) {
      s.iniciado = false;
      return false;
    }
    if (trocar_fases(s)) continue;
    avaliar(s);
    if (incluir_condensada(s)) continue;
    if (s.T <= kTMin * 1.0001) break;
    s.iniciado = concluir(s, e);
    return s.iniciado;
  }
  s.iniciado = false;
  return false;
}

void estado_inicial(SistemaEquilibrio& s, double T = 3800.0) {
  const int ng = static_cast<int>(s.gas.size());
  s.T = T;
  s.ln_n = ln(100.0);  // 0.1 mol per gram
  const double ln_cada = ln(100.0 / ng);
  for (int j = 0; j < ng; ++j) s.ln_nj[j] = ln_cada;
  std::fill(s.nc.begin(), s.nc.end(), 0.0);
  std::fill(s.ativa.begin(), s.ativa.end(), 0);
}

}  // namespace

void preparar_sistema(SistemaEquilibrio& s, const std::vector<EspecieTermo>& especies,
                      const ElementosMistura& mistura) {
  s = SistemaEquilibrio{};
  // An element below a millionth of the most abundant one is left out, with
  // its species: its trace would empty its row of the matrix (every species
  // of it below the trace threshold) and make the matrix singular.
  double maior = 0;
  for (int e = 0; e < kNumElementos; ++e) maior = std::max(maior, mistura.b0[e]);
  std::array<bool, kNumElementos> presente{};
  for (int e = 0; e < kNumElementos; ++e) presente[e] = mistura.b0[e] > 1e-6 * maior;
  for (int e = 0; e < kNumElementos; ++e) {
    if (presente[e]) {
      s.el[s.n_el] = e;
      s.b0[s.n_el] = mistura.b0[e];
      ++s.n_el;
    }
  }
  s.h0_R = mistura.h0_R;
  for (const EspecieTermo& esp : especies) {
    bool cabe = true;
    for (int e = 0; e < kNumElementos; ++e)
      if (esp.atomos[e] != 0 && !presente[e]) cabe = false;
    if (!cabe) continue;
    (esp.condensada ? s.cond : s.gas).push_back(&esp);
  }
  const int l = s.n_el;
  for (const EspecieTermo* g : s.gas)
    for (int i = 0; i < l; ++i) s.a_gas.push_back(g->atomos[s.el[i]]);
  int compostos = 0;
  for (size_t c = 0; c < s.cond.size(); ++c) {
    for (int i = 0; i < l; ++i) s.a_cond.push_back(s.cond[c]->atomos[s.el[i]]);
    int k = -1;
    for (size_t o = 0; o < c; ++o)
      if (mesma_formula(*s.cond[o], *s.cond[c])) k = s.composto[o];
    if (k < 0) k = compostos++;
    s.composto.push_back(k);
  }
  const size_t ng = s.gas.size();
  const size_t nc = s.cond.size();
  for (auto* v : {&s.ln_nj, &s.nj, &s.h_gas, &s.s_gas, &s.cp_gas, &s.mu_gas, &s.dln_nj})
    v->assign(ng, 0.0);
  for (auto* v : {&s.nc, &s.h_cond, &s.s_cond, &s.cp_cond}) v->assign(nc, 0.0);
  s.ativa.assign(nc, 0);
  s.ativas.reserve(nc);
  s.fase_deixada.assign(static_cast<size_t>(compostos), -1);
  const size_t N = static_cast<size_t>(l) + nc + 2;
  s.matriz.assign(N * N, 0.0);
  s.rhs.assign(N, 0.0);
}

bool equilibrio_ph(SistemaEquilibrio& s, double p, EstadoTermo& estado) {
  s.p = p;
  if (!s.iniciado) estado_inicial(s);
  if (resolver(s, Problema::ph, 0.0, estado)) return true;
  // A start from a previous state that went astray: once more from the
  // standard first guess, then from cooler ones. From 3800 K the gas alone
  // can cool below the records before the condensed phases that hold the
  // heat are let in (KNO3 90 %, or metals with KNO3, at a few bar).
  for (double T0 : {3800.0, 2000.0, 1200.0}) {
    estado_inicial(s, T0);
    if (resolver(s, Problema::ph, 0.0, estado)) return true;
  }
  return false;
}

bool equilibrio_ps(SistemaEquilibrio& s, double p, double s_R, EstadoTermo& estado) {
  s.p = p;
  if (!s.iniciado) estado_inicial(s);
  return resolver(s, Problema::ps, s_R, estado);
}

bool equilibrio_pt(SistemaEquilibrio& s, double p, double T, EstadoTermo& estado) {
  s.p = p;
  if (!s.iniciado) estado_inicial(s);
  s.T = T;
  return resolver(s, Problema::pt, 0.0, estado);
}

double fracao_molar_gas(const SistemaEquilibrio& s, int j) {
  double total = 0;
  for (double v : s.nj) total += v;
  for (size_t c = 0; c < s.nc.size(); ++c) total += s.nc[c];
  return s.nj[j] / total;
}

double fracao_molar_condensada(const SistemaEquilibrio& s, int c) {
  double total = 0;
  for (double v : s.nj) total += v;
  for (size_t o = 0; o < s.nc.size(); ++o) total += s.nc[o];
  return s.nc[c] / total;
}
