// The map is the exact distance to the port's points on the map's grid lines
// (the lines through the cells' centres, both ways), not to the centres of
// the port's cells: along a line the port is a set of intervals whose ends
// are exact, and the lower envelope of parabolas of Felzenszwalb and
// Huttenlocher (linear in the cells) takes the 1-D distances of one family
// of lines to the 2-D distance to the port on those lines. The edge of the
// port crosses a grid line at least once a cell, so the distance found
// exceeds the true one by less than h^2 / (4 d) at a distance d, where a map
// of cell centres errs by up to h / 2 everywhere.
//
// The work is split over the machine's cores: the lines' intervals by
// blocks of lines, the envelopes by blocks of rows of cells. Each row's
// envelope takes the same samples in the same order whichever thread runs
// it, so the map has the same bits on one core or many.
#include "grain/mapa_porta.h"

#include <emmintrin.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/processador.h"

namespace {

using Intervalo = std::pair<double, double>;
using Intervalos = std::vector<Intervalo>;

/// A large finite square distance for a line that holds none of the set:
/// finite, so that the envelope's differences stay numbers.
constexpr double kLonge = 1e30;

/// The threads that draw one map and its table: started once (starting a
/// thread costs tens of microseconds, several milliseconds for a core's
/// worth on a busy machine) and handed each phase's tasks in turn.
class Equipe {
 public:
  Equipe() {
    constexpr int kMaximoThreads = 16;
    const int threads = std::min(nucleos_disponiveis(), kMaximoThreads);
    for (int t = 1; t < threads; ++t) {
      try {
        outras_.emplace_back([this] { esperar_fases(); });
      } catch (const std::system_error&) {
        break;  // fewer threads: the same work and the same bits
      }
    }
  }
  ~Equipe() {
    {
      std::lock_guard<std::mutex> trava(trava_);
      fim_ = true;
    }
    inicio_.notify_all();
    for (std::thread& t : outras_) t.join();
  }
  Equipe(const Equipe&) = delete;
  Equipe& operator=(const Equipe&) = delete;

  /// Runs tarefa(k, rascunho) for k = 0 .. tarefas - 1 on every thread of
  /// the team and the caller's, each with a scratch of its own (`Rascunho`
  /// built once per thread and phase), and returns when all are done; the
  /// tasks write disjoint parts of their output. The first exception a
  /// task throws (std::bad_alloc) ends the phase's other tasks and is
  /// thrown here once every thread has stopped.
  template <class Rascunho, class F>
  void executar(std::int32_t tarefas, const F& tarefa) {
    std::atomic<std::int32_t> proxima{0};
    std::exception_ptr erro;
    std::mutex trava_erro;
    const std::function<void()> trabalho = [&] {
      try {
        Rascunho r;
        for (std::int32_t k; (k = proxima.fetch_add(1, std::memory_order_relaxed)) < tarefas;)
          tarefa(k, r);
      } catch (...) {
        proxima.store(tarefas, std::memory_order_relaxed);
        std::lock_guard<std::mutex> trava(trava_erro);
        if (!erro) erro = std::current_exception();
      }
    };
    {
      std::lock_guard<std::mutex> trava(trava_);
      trabalho_ = &trabalho;
      ++fase_;
      ativas_ = static_cast<int>(outras_.size());
    }
    inicio_.notify_all();
    trabalho();
    {
      std::unique_lock<std::mutex> trava(trava_);
      fim_fase_.wait(trava, [this] { return ativas_ == 0; });
      trabalho_ = nullptr;
    }
    if (erro) std::rethrow_exception(erro);
  }

 private:
  void esperar_fases() {
    std::uint64_t vista = 0;
    for (;;) {
      const std::function<void()>* trabalho = nullptr;
      {
        std::unique_lock<std::mutex> trava(trava_);
        inicio_.wait(trava, [&] { return fim_ || fase_ != vista; });
        if (fim_) return;
        vista = fase_;
        trabalho = trabalho_;
      }
      (*trabalho)();
      std::lock_guard<std::mutex> trava(trava_);
      if (--ativas_ == 0) fim_fase_.notify_one();
    }
  }

  std::vector<std::thread> outras_;
  std::mutex trava_;
  std::condition_variable inicio_, fim_fase_;
  const std::function<void()>* trabalho_ = nullptr;  ///< the phase's, alive while it runs
  std::uint64_t fase_ = 0;
  int ativas_ = 0;
  bool fim_ = false;
};

/// Sorts `a` and unites its overlapping intervals, in place.
void unir(Intervalos& a) {
  std::sort(a.begin(), a.end());
  std::size_t r = 0;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (r > 0 && a[k].first <= a[r - 1].second) {
      a[r - 1].second = std::max(a[r - 1].second, a[k].second);
    } else {
      a[r++] = a[k];
    }
  }
  a.resize(r);
}

/// `a` less `b`, both sorted and disjoint, into `r` (not `a`).
void menos(const Intervalo* a, std::size_t na, const Intervalo* b, std::size_t nb, Intervalos& r) {
  r.clear();
  for (std::size_t i = 0; i < na; ++i) {
    Intervalo v = a[i];
    for (std::size_t k = 0; k < nb; ++k) {
      const Intervalo& w = b[k];
      if (w.second <= v.first || w.first >= v.second) continue;
      if (w.first > v.first) r.push_back({v.first, w.first});
      v.first = w.second;
      if (v.first >= v.second) break;
    }
    if (v.first < v.second) r.push_back(v);
  }
}

/// The scratch of the port on a line, kept from line to line so that the
/// lines of a map and of an area allocate nothing once it has grown.
struct RascunhoLinha {
  Intervalos peca, porta, resto;
  std::vector<double> cortes;
};

/// The intervals of one piece on the line u = c, where (u, v) is (x, y) or,
/// `transposta`, (y, x); in v, into `r`.
void na_linha(const PecaPorta& p, double c, bool transposta, std::vector<double>& cortes,
              Intervalos& r) {
  r.clear();
  if (p.tipo == PecaPorta::Tipo::circulo) {
    const double cu = transposta ? p.cy : p.cx;
    const double cv = transposta ? p.cx : p.cy;
    const double d = c - cu;
    const double s2 = p.r * p.r - d * d;
    if (s2 > 0) {
      const double s = std::sqrt(s2);
      r.push_back({cv - s, cv + s});
    }
    return;
  }
  const std::vector<double>& u = transposta ? p.y : p.x;
  const std::vector<double>& v = transposta ? p.x : p.y;
  cortes.clear();
  const std::size_t m = u.size();
  for (std::size_t k = 0; k < m; ++k) {
    const std::size_t l = k + 1 == m ? 0 : k + 1;
    if ((u[k] <= c) == (u[l] <= c)) continue;
    cortes.push_back(v[k] + (c - u[k]) * (v[l] - v[k]) / (u[l] - u[k]));
  }
  std::sort(cortes.begin(), cortes.end());
  for (std::size_t k = 0; k + 1 < cortes.size(); k += 2) r.push_back({cortes[k], cortes[k + 1]});
}

/// The port on a line, within the grain's outer circle, into `saida`.
void porta_na_linha(const FormaPorta& f, double c, bool transposta, RascunhoLinha& r,
                    Intervalos& saida) {
  saida.clear();
  const double s2 = f.Re * f.Re - c * c;
  if (!(s2 > 0)) return;
  r.porta.clear();
  for (const PecaPorta& p : f.pecas) {
    na_linha(p, c, transposta, r.cortes, r.peca);
    if (p.subtrai) {
      unir(r.peca);
      menos(r.porta.data(), r.porta.size(), r.peca.data(), r.peca.size(), r.resto);
      std::swap(r.porta, r.resto);
    } else {
      r.peca.insert(r.peca.end(), r.porta.begin(), r.porta.end());
      unir(r.peca);
      std::swap(r.porta, r.peca);
    }
  }
  const double s = std::sqrt(s2);
  const Intervalo fora[2] = {{-1e300, -s}, {s, 1e300}};
  menos(r.porta.data(), r.porta.size(), fora, 2, saida);
}

/// The lines of one family a map takes per cell: the port's edge crosses
/// one of them at least every h / kLinhas along the other way, and the
/// distance found exceeds the true one by less than (h / kLinhas)^2 / (4 d).
constexpr std::int32_t kLinhas = 6;

/// The lines a block of work takes at a time: of a family's intervals, and
/// of rows of cells (whose samples, a row's across every line, stay in the
/// core's cache while its envelope is drawn).
constexpr std::int32_t kLinhasPorBloco = 256;
constexpr std::int32_t kFileirasPorBloco = 8;

/// The port's intervals and the propellant's on every line of one family
/// (line l at u = -Re + l h / kLinhas), by blocks of kLinhasPorBloco lines.
struct LinhasFamilia {
  struct Bloco {
    Intervalos porta, propelente;
    /// Line l0 + k's intervals: [inicio_porta[k], inicio_porta[k + 1]).
    std::vector<std::uint32_t> inicio_porta, inicio_propelente;
  };
  std::vector<Bloco> blocos;

  /// The intervals of line l of the port (`de_porta`) or of the propellant.
  std::pair<const Intervalo*, std::size_t> linha(std::int32_t l, bool de_porta) const {
    const Bloco& b = blocos[static_cast<std::size_t>(l / kLinhasPorBloco)];
    const std::size_t k = static_cast<std::size_t>(l % kLinhasPorBloco);
    const Intervalos& v = de_porta ? b.porta : b.propelente;
    const std::vector<std::uint32_t>& i = de_porta ? b.inicio_porta : b.inicio_propelente;
    return {v.data() + i[k], i[k + 1] - i[k]};
  }
};

/// The intervals of the lines [l0, l0 + kLinhasPorBloco) (at most m) of a
/// family: `transposta` false takes the vertical lines.
void bloco_de_linhas(const FormaPorta& f, std::int32_t m, double h, bool transposta,
                     std::int32_t l0, RascunhoLinha& r, LinhasFamilia::Bloco& b) {
  const double v0 = -f.Re;
  b.inicio_porta.assign(1, 0);
  b.inicio_propelente.assign(1, 0);
  Intervalos porta, propelente;
  for (std::int32_t l = l0; l < std::min(m, l0 + kLinhasPorBloco); ++l) {
    const double c = v0 + (static_cast<double>(l) / kLinhas) * h;
    porta_na_linha(f, c, transposta, r, porta);
    const double s2 = f.Re * f.Re - c * c;
    const double s = s2 > 0 ? std::sqrt(s2) : 0;
    propelente.clear();
    if (s > 0) {
      const Intervalo grao[1] = {{-s, s}};
      menos(grao, 1, porta.data(), porta.size(), propelente);
    }
    b.porta.insert(b.porta.end(), porta.begin(), porta.end());
    b.propelente.insert(b.propelente.end(), propelente.begin(), propelente.end());
    b.inicio_porta.push_back(static_cast<std::uint32_t>(b.porta.size()));
    b.inicio_propelente.push_back(static_cast<std::uint32_t>(b.propelente.size()));
  }
}

/// Square distances, in cells, of the centres t_j = v0 + (j + 1/2) h of a
/// line, j = j0 .. j0 + nj - 1, from a set of intervals; kLonge when the
/// set is empty.
void distancias_na_linha(const Intervalo* conjunto, std::size_t nc, double v0, double h,
                         std::int32_t j0, std::int32_t nj, double* saida, std::ptrdiff_t salto) {
  std::size_t k = 0;
  for (std::int32_t b = 0; b < nj; ++b) {
    const std::int32_t j = j0 + b;
    const double t = v0 + (j + 0.5) * h;
    while (k < nc && conjunto[k].second < t) ++k;
    double d = kLonge;
    if (k < nc && conjunto[k].first <= t) {
      d = 0;
    } else {
      double m = -1;
      if (k < nc) m = (conjunto[k].first - t) / h;
      if (k > 0) {
        const double a = (t - conjunto[k - 1].second) / h;
        if (m < 0 || a < m) m = a;
      }
      if (m >= 0) d = m * m;
    }
    saida[b * salto] = d;
  }
}

/// The scratch of a block of rows: the samples of its rows on every line,
/// and the envelope's parabolas, allocated once per thread.
struct RascunhoEnvelope {
  std::vector<double> amostras;   ///< [fileira * m + l]
  std::vector<std::int32_t> v;    ///< the parabolas of the envelope
  std::vector<double> z;          ///< where each takes over
  std::vector<double> base;       ///< each one's f + t^2
  std::vector<double> t;          ///< the lines' abscissas in cells, t_p = p / kLinhas - 1/2
};

/// out[q] = min over p of (q - t_p)^2 + f[p] for the cells q = 0 .. n-1,
/// the samples at t_p = p / kLinhas - 1/2 (in cells), m of them: every
/// kLinhas-th line passes through the cells' centres. `minimo` keeps the
/// smaller of out[q] and the envelope's value.
void envelope(RascunhoEnvelope& e, const double* f, std::int32_t m, double* out,
              std::ptrdiff_t salto, std::int32_t n, bool minimo) {
  const double* t = e.t.data();
  std::int32_t* v = e.v.data();
  double* z = e.z.data();
  double* base = e.base.data();
  // A line that misses the set adds no parabola: the envelope starts at
  // the first sample that sees it.
  std::int32_t q0 = 0;
  while (q0 < m && !(f[q0] < kLonge)) ++q0;
  if (q0 == m) {
    if (!minimo)
      for (std::int32_t q = 0; q < n; ++q) out[q * salto] = kLonge;
    return;
  }
  std::int32_t k = 0;
  v[0] = q0;
  base[0] = f[q0] + t[q0] * t[q0];
  z[0] = -kLonge;
  z[1] = kLonge;
  for (std::int32_t q = q0 + 1; q < m; ++q) {
    if (!(f[q] < kLonge)) continue;
    const double tq = t[q];
    const double bq = f[q] + tq * tq;
    for (;;) {
      const double tp = t[v[k]];
      const double s = (bq - base[k]) / (2 * tq - 2 * tp);
      if (s <= z[k]) {
        if (k > 0) {
          --k;
          continue;
        }
        // The new parabola lies below the first everywhere.
        v[0] = q;
        base[0] = bq;
        z[1] = kLonge;
        break;
      }
      ++k;
      v[k] = q;
      base[k] = bq;
      z[k] = s;
      z[k + 1] = kLonge;
      break;
    }
  }
  k = 0;
  for (std::int32_t q = 0; q < n; ++q) {
    while (z[k + 1] < q) ++k;
    const double d = q - t[v[k]];
    const double r = d * d + f[v[k]];
    double& o = out[q * salto];
    o = minimo ? std::min(o, r) : r;
  }
}

MapaPorta mapa_na_equipe(const FormaPorta& forma, std::int32_t n, Equipe& equipe) {
  MapaPorta mapa;
  mapa.n = n;
  mapa.h = 2 * forma.Re / n;
  const double h = mapa.h;
  const std::int32_t m = n * kLinhas + 1;
  const std::int32_t blocos_linhas = (m + kLinhasPorBloco - 1) / kLinhasPorBloco;
  // Both families' intervals, the port's and the propellant's on each line.
  LinhasFamilia familias[2];
  for (LinhasFamilia& f : familias) f.blocos.resize(static_cast<std::size_t>(blocos_linhas));
  equipe.executar<RascunhoLinha>(2 * blocos_linhas, [&](std::int32_t k, RascunhoLinha& r) {
    const bool transposta = k >= blocos_linhas;
    const std::int32_t b = transposta ? k - blocos_linhas : k;
    bloco_de_linhas(forma, m, h, transposta, b * kLinhasPorBloco, r,
                    familias[transposta ? 1 : 0].blocos[static_cast<std::size_t>(b)]);
  });
  // Square distances (in cells) of every cell from the port (`fora`) and
  // from the propellant (`dentro`): the vertical lines first, then the
  // horizontal ones, which keep the smaller. r[j n + i] is cell (i, j).
  const std::size_t celulas = static_cast<std::size_t>(n) * n;
  std::unique_ptr<double[]> fora(new double[celulas]);
  std::unique_ptr<double[]> dentro(new double[celulas]);
  const std::int32_t blocos_fileiras = (n + kFileirasPorBloco - 1) / kFileirasPorBloco;
  // One family's envelopes of one set, by blocks of rows (of columns for
  // the horizontal lines); `com_celulas`, when given, the rows to draw.
  const auto passada = [&](bool transposta, bool de_porta, const std::vector<char>* com_celulas) {
    const LinhasFamilia& familia = familias[transposta ? 1 : 0];
    double* r = de_porta ? fora.get() : dentro.get();
    equipe.executar<RascunhoEnvelope>(blocos_fileiras, [&](std::int32_t k, RascunhoEnvelope& e) {
      const std::int32_t j0 = k * kFileirasPorBloco;
      const std::int32_t nj = std::min(kFileirasPorBloco, n - j0);
      if (com_celulas &&
          std::find(com_celulas->begin() + j0, com_celulas->begin() + j0 + nj, 1) ==
              com_celulas->begin() + j0 + nj)
        return;
      if (e.t.empty()) {
        e.amostras.resize(static_cast<std::size_t>(kFileirasPorBloco) * m);
        e.v.resize(static_cast<std::size_t>(m));
        e.z.resize(static_cast<std::size_t>(m) + 1);
        e.base.resize(static_cast<std::size_t>(m));
        e.t.resize(static_cast<std::size_t>(m));
        for (std::int32_t p = 0; p < m; ++p)
          e.t[static_cast<std::size_t>(p)] = static_cast<double>(p) / kLinhas - 0.5;
      }
      for (std::int32_t l = 0; l < m; ++l) {
        const auto [conjunto, nc] = familia.linha(l, de_porta);
        distancias_na_linha(conjunto, nc, -forma.Re, h, j0, nj,
                            &e.amostras[static_cast<std::size_t>(l)], m);
      }
      for (std::int32_t b = 0; b < nj; ++b) {
        const std::int32_t j = j0 + b;
        if (com_celulas && !(*com_celulas)[static_cast<std::size_t>(j)]) continue;
        const double* f = &e.amostras[static_cast<std::size_t>(b) * m];
        // Along the lines' normal: a row of cells for vertical lines, a
        // column for horizontal ones.
        if (transposta) {
          envelope(e, f, m, r + j, n, n, true);
        } else {
          envelope(e, f, m, r + static_cast<std::size_t>(j) * n, 1, n, false);
        }
      }
    });
  };
  passada(false, true, nullptr);
  passada(true, true, nullptr);
  // The depth inside the port is read only at the cells in the port (at
  // distance 0): only the rows and columns that hold one are drawn, and
  // the rest of the vertical lines' depths set far for the horizontal
  // ones to keep theirs.
  std::vector<char> fileira_na_porta(static_cast<std::size_t>(n), 0);
  std::vector<char> coluna_na_porta(static_cast<std::size_t>(n), 0);
  for (std::int32_t j = 0; j < n; ++j)
    for (std::int32_t i = 0; i < n; ++i)
      if (!(fora[static_cast<std::size_t>(j) * n + i] > 0)) {
        fileira_na_porta[static_cast<std::size_t>(j)] = 1;
        coluna_na_porta[static_cast<std::size_t>(i)] = 1;
      }
  for (std::int32_t j = 0; j < n; ++j)
    if (!fileira_na_porta[static_cast<std::size_t>(j)])
      std::fill(dentro.get() + static_cast<std::size_t>(j) * n,
                dentro.get() + static_cast<std::size_t>(j + 1) * n, kLonge);
  passada(false, false, &fileira_na_porta);
  passada(true, false, &coluna_na_porta);
  mapa.phi.resize(celulas);
  for (std::size_t k = 0; k < celulas; ++k)
    mapa.phi[k] = fora[k] > 0 ? std::sqrt(fora[k]) : -std::sqrt(dentro[k]);
  return mapa;
}

/// Half-width of the hat that spreads each cell over the burnt distances
/// near its own, in cells. A cell's area is counted as the front passes
/// through it, not at once: the port area is then smooth, and its
/// derivative, the perimeter, is not the count of cells in a band, whose
/// lattice noise is of a few per cent at the map sizes a builder uses.
constexpr double kMeiaLargura = 3;

/// The cells a block of the table's work takes at a time: the table's rows
/// that a block of cells touches are looked up once for the block.
constexpr std::size_t kCelulasPorGrupo = 8;
/// The table's rows a task fills: each task adds the cells into its own
/// rows, in the cells' order, so every row's sum is in the one order.
constexpr std::ptrdiff_t kLinhasTabelaPorTarefa = 16;

struct SemRascunho {};

/// Adds a cell of area `base` at distance d into the rows lo .. hi of the
/// port area (the hat's integral) and the perimeter (the hat), `area` and
/// `perimetro` holding the rows from q0 on, two rows to
/// an SSE2 instruction: each lane rounds as the one-row formula does, so
/// the sums have its bits.
void chapeu(double base, double d, double w, double passo, std::ptrdiff_t lo, std::ptrdiff_t hi,
            std::ptrdiff_t q0, double* area, double* perimetro) {
  const __m128d vbase = _mm_set1_pd(base), vd = _mm_set1_pd(d), vw = _mm_set1_pd(w);
  const __m128d vpasso = _mm_set1_pd(passo), um = _mm_set1_pd(1), meio = _mm_set1_pd(0.5);
  const __m128d sinal = _mm_set1_pd(-0.0);
  std::ptrdiff_t q = lo;
  for (; q + 1 <= hi; q += 2) {
    const __m128d vq = _mm_set_pd(static_cast<double>(q + 1), static_cast<double>(q));
    const __m128d u = _mm_div_pd(_mm_sub_pd(_mm_mul_pd(vq, vpasso), vd), vw);
    const __m128d a = _mm_add_pd(um, u);
    const __m128d b = _mm_sub_pd(um, u);
    const __m128d antes = _mm_mul_pd(_mm_mul_pd(meio, a), a);
    const __m128d depois = _mm_sub_pd(um, _mm_mul_pd(_mm_mul_pd(meio, b), b));
    const __m128d negativo = _mm_cmplt_pd(u, _mm_setzero_pd());
    const __m128d cdf = _mm_or_pd(_mm_and_pd(negativo, antes), _mm_andnot_pd(negativo, depois));
    double* a_q = area + (q - q0);
    double* p_q = perimetro + (q - q0);
    _mm_storeu_pd(a_q, _mm_add_pd(_mm_loadu_pd(a_q), _mm_mul_pd(vbase, cdf)));
    const __m128d modulo = _mm_andnot_pd(sinal, u);
    const __m128d p = _mm_div_pd(_mm_mul_pd(vbase, _mm_sub_pd(um, modulo)), vw);
    _mm_storeu_pd(p_q, _mm_add_pd(_mm_loadu_pd(p_q), p));
  }
  for (; q <= hi; ++q) {
    const double u = (static_cast<double>(q) * passo - d) / w;
    const double cdf = u < 0 ? 0.5 * (1 + u) * (1 + u) : 1 - 0.5 * (1 - u) * (1 - u);
    area[q - q0] += base * cdf;
    perimetro[q - q0] += base * (1 - std::fabs(u)) / w;
  }
}

TabelaPorta tabela_na_equipe(const MapaPorta& mapa, double Re, Equipe& equipe) {
  TabelaPorta t;
  const std::int32_t n = mapa.n;
  const double h = mapa.h;
  const double w = kMeiaLargura * h;
  t.passo = 0.5 * h;
  t.inverso = 1 / t.passo;
  const double celula = h * h;
  const std::size_t celulas = mapa.phi.size();
  // Each cell's share inside the grain's outer circle, by its signed
  // distance from it, as the port's share by the distance from the port;
  // the first and last row of the table it spreads over; each group of
  // cells' rows, for the tasks to pass over the groups that miss their
  // own; each block of rows' farthest propellant.
  std::vector<double> peso(celulas);
  std::vector<std::int32_t> k_lo(celulas), k_hi(celulas);
  const std::size_t grupos = (celulas + kCelulasPorGrupo - 1) / kCelulasPorGrupo;
  std::vector<std::int32_t> grupo_lo(grupos, std::numeric_limits<std::int32_t>::max());
  std::vector<std::int32_t> grupo_hi(grupos, -1);
  const std::int32_t blocos = (n + kFileirasPorBloco - 1) / kFileirasPorBloco;
  std::vector<double> phi_max_bloco(static_cast<std::size_t>(blocos), 0);
  equipe.executar<SemRascunho>(blocos, [&](std::int32_t b, SemRascunho&) {
    double phi_max = 0;
    for (std::int32_t j = b * kFileirasPorBloco; j < std::min(n, (b + 1) * kFileirasPorBloco); ++j) {
      const double y = -Re + (j + 0.5) * h;
      for (std::int32_t i = 0; i < n; ++i) {
        const double x = -Re + (i + 0.5) * h;
        const double r = std::sqrt(x * x + y * y);
        const double c = std::clamp(0.5 + (Re - r) / h, 0.0, 1.0);
        const std::size_t k = static_cast<std::size_t>(j) * n + i;
        peso[k] = c;
        if (!(c > 0)) continue;
        phi_max = std::max(phi_max, mapa.phi[k]);
        const double d = mapa.phi[k] * h;
        const double lo = std::ceil((d - w) * t.inverso);
        const double hi = std::floor((d + w) * t.inverso);
        k_lo[k] = lo < 0 ? 0 : static_cast<std::int32_t>(lo);
        // Deep inside the port (or under a port that fills the grain, at
        // the far distance) a cell is burnt through from the first row.
        k_hi[k] = hi < -1 ? -1 : static_cast<std::int32_t>(hi);
        const std::size_t g = k / kCelulasPorGrupo;  // a block's groups are its own
        grupo_lo[g] = std::min(grupo_lo[g], k_lo[k]);
        grupo_hi[g] = std::max(grupo_hi[g], k_hi[k]);
      }
    }
    phi_max_bloco[static_cast<std::size_t>(b)] = phi_max;
  });
  const double phi_max = *std::max_element(phi_max_bloco.begin(), phi_max_bloco.end());
  t.alcance = phi_max * h;
  t.teia = phi_max * h + w;
  const std::size_t m = static_cast<std::size_t>(std::ceil(t.teia * t.inverso)) + 2;
  t.area.assign(m, 0);
  t.perimetro.assign(m, 0);
  // Task 0 sums the cross-section and the cells burnt through before each
  // row, which count whole from it on; the others, the hat's rows.
  std::vector<double> cheio(m + 1, 0);
  const std::ptrdiff_t linhas = static_cast<std::ptrdiff_t>(m);
  const auto tarefas =
      static_cast<std::int32_t>((linhas + kLinhasTabelaPorTarefa - 1) / kLinhasTabelaPorTarefa);
  equipe.executar<SemRascunho>(tarefas + 1, [&](std::int32_t tarefa, SemRascunho&) {
    if (tarefa == 0) {
      double area = 0;
      for (std::size_t k = 0; k < celulas; ++k) {
        if (!(peso[k] > 0)) continue;
        const double base = peso[k] * celula;
        area += base;
        const std::ptrdiff_t desde = k_hi[k] + 1 < 0 ? 0 : k_hi[k] + 1;
        if (desde < linhas) cheio[static_cast<std::size_t>(desde)] += base;
      }
      t.area_grao = area;
      return;
    }
    const std::ptrdiff_t qa = (tarefa - 1) * kLinhasTabelaPorTarefa;
    const std::ptrdiff_t qb = std::min(linhas, qa + kLinhasTabelaPorTarefa);
    // The task's rows apart from its neighbours' until they are summed, so
    // that no two cores write one cache line.
    double area[kLinhasTabelaPorTarefa] = {}, perimetro[kLinhasTabelaPorTarefa] = {};
    for (std::size_t g = 0; g < grupos; ++g) {
      if (grupo_hi[g] < qa || grupo_lo[g] >= qb) continue;
      for (std::size_t k = g * kCelulasPorGrupo; k < std::min(celulas, (g + 1) * kCelulasPorGrupo); ++k) {
        if (!(peso[k] > 0)) continue;
        const std::ptrdiff_t lo = std::max<std::ptrdiff_t>(k_lo[k], qa);
        const std::ptrdiff_t hi = std::min<std::ptrdiff_t>(k_hi[k], qb - 1);
        chapeu(peso[k] * celula, mapa.phi[k] * h, w, t.passo, lo, hi, qa, area, perimetro);
      }
    }
    std::copy(area, area + (qb - qa), t.area.begin() + qa);
    std::copy(perimetro, perimetro + (qb - qa), t.perimetro.begin() + qa);
  });
  double acumulado = 0;
  for (std::size_t q = 0; q < m; ++q) {
    acumulado += cheio[q];
    t.area[q] += acumulado;
  }
  return t;
}

}  // namespace

MapaPorta mapa_da_porta(const FormaPorta& forma, std::int32_t n) {
  Equipe equipe;
  return mapa_na_equipe(forma, n, equipe);
}

TabelaPorta tabela_da_forma(const FormaPorta& forma, std::int32_t n) {
  Equipe equipe;
  return tabela_na_equipe(mapa_na_equipe(forma, n, equipe), forma.Re, equipe);
}

double area_na_forma(const FormaPorta& forma, std::int32_t linhas) {
  // The port's length on a line is smooth between the abscissas of the
  // pieces' vertices and of the circles' sides, and may jump there (an edge
  // along the lines): each stretch between them gets its own lines, so that
  // no line straddles a jump.
  std::vector<double> quebras = {-forma.Re, forma.Re};
  for (const PecaPorta& p : forma.pecas) {
    if (p.tipo == PecaPorta::Tipo::circulo) {
      quebras.push_back(p.cx - p.r);
      quebras.push_back(p.cx + p.r);
    } else {
      quebras.insert(quebras.end(), p.x.begin(), p.x.end());
    }
  }
  std::sort(quebras.begin(), quebras.end());
  // The lines in order, each at c and of width h.
  std::vector<Intervalo> lista;
  lista.reserve(static_cast<std::size_t>(linhas) + quebras.size());
  for (std::size_t k = 0; k + 1 < quebras.size(); ++k) {
    const double a = std::max(quebras[k], -forma.Re);
    const double b = std::min(quebras[k + 1], forma.Re);
    if (!(b > a)) continue;
    const double n = std::ceil(linhas * (b - a) / (2 * forma.Re));
    const double h = (b - a) / n;
    for (double l = 0; l < n; ++l) lista.push_back({a + (l + 0.5) * h, h});
  }
  // Each interval's strip, by blocks of lines over the cores, summed after
  // in the lines' order: the same sum on one core or many.
  constexpr std::size_t kLinhasPorTarefa = 2048;
  const std::size_t tarefas = (lista.size() + kLinhasPorTarefa - 1) / kLinhasPorTarefa;
  std::vector<std::vector<double>> faixas(tarefas);
  struct Rascunho {
    RascunhoLinha linha;
    Intervalos porta;
  };
  Equipe equipe;
  equipe.executar<Rascunho>(static_cast<std::int32_t>(tarefas), [&](std::int32_t k, Rascunho& r) {
    const std::size_t l0 = static_cast<std::size_t>(k) * kLinhasPorTarefa;
    std::vector<double>& f = faixas[static_cast<std::size_t>(k)];
    for (std::size_t l = l0; l < std::min(lista.size(), l0 + kLinhasPorTarefa); ++l) {
      const auto [c, h] = lista[l];
      porta_na_linha(forma, c, false, r.linha, r.porta);
      for (const auto& v : r.porta) f.push_back((v.second - v.first) * h);
    }
  });
  double area = 0;
  for (const std::vector<double>& f : faixas)
    for (const double a : f) area += a;
  return area;
}

namespace {

/// A port and a map size as the bits of every number that shapes its
/// table: two keys are equal only where the tables would be.
std::vector<std::uint64_t> chave_da_forma(const FormaPorta& f, std::int32_t n) {
  std::vector<std::uint64_t> c;
  c.push_back(static_cast<std::uint64_t>(static_cast<std::uint32_t>(n)));
  c.push_back(std::bit_cast<std::uint64_t>(f.Re));
  for (const PecaPorta& p : f.pecas) {
    c.push_back(static_cast<std::uint64_t>(p.tipo) << 1 | (p.subtrai ? 1 : 0));
    c.push_back(std::bit_cast<std::uint64_t>(p.cx));
    c.push_back(std::bit_cast<std::uint64_t>(p.cy));
    c.push_back(std::bit_cast<std::uint64_t>(p.r));
    c.push_back(p.x.size());
    for (const double v : p.x) c.push_back(std::bit_cast<std::uint64_t>(v));
    for (const double v : p.y) c.push_back(std::bit_cast<std::uint64_t>(v));
  }
  return c;
}

/// The tables and areas this process has built, by key: each is built once
/// (the first thread to ask builds it, the others wait for it) and never
/// changed after, so that any thread may read it. The oldest are dropped
/// past kGuardadas of each, which bounds a sweep over a port's dimensions;
/// whoever holds one keeps it alive.
template <class Valor>
class Memoria {
 public:
  template <class Construir>
  std::shared_ptr<const Valor> obter(std::vector<std::uint64_t> chave, const Construir& construir) {
    std::shared_ptr<Entrada> e;
    {
      std::lock_guard<std::mutex> trava(trava_);
      auto [it, nova] = entradas_.try_emplace(chave);
      if (nova) {
        it->second = std::make_shared<Entrada>();
        ordem_.push_back(std::move(chave));
        if (ordem_.size() > kGuardadas) {
          entradas_.erase(ordem_.front());
          ordem_.pop_front();
        }
      }
      e = it->second;
    }
    std::call_once(e->feito, [&] { e->valor = std::make_shared<const Valor>(construir()); });
    return e->valor;
  }

 private:
  static constexpr std::size_t kGuardadas = 256;
  struct Entrada {
    std::once_flag feito;
    std::shared_ptr<const Valor> valor;
  };
  std::mutex trava_;
  std::map<std::vector<std::uint64_t>, std::shared_ptr<Entrada>> entradas_;
  std::deque<std::vector<std::uint64_t>> ordem_;
};

}  // namespace

std::shared_ptr<const TabelaPorta> tabela_compartilhada(const FormaPorta& forma, std::int32_t n) {
  static Memoria<TabelaPorta> tabelas;
  return tabelas.obter(chave_da_forma(forma, n), [&] { return tabela_da_forma(forma, n); });
}

double area_compartilhada(const FormaPorta& forma, std::int32_t linhas) {
  static Memoria<double> areas;
  return *areas.obter(chave_da_forma(forma, linhas), [&] { return area_na_forma(forma, linhas); });
}
