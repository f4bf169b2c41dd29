#include "export/pontos.h"

#include <cmath>
#include <queue>

namespace {

// Times are kept as whole numbers of this grid, so that the gaps the files
// show are the gaps checked here.
constexpr double kGradePorSegundo = 100000;  // 10 us
constexpr double kIntervaloGrade = 50;         // kIntervaloMinimoPontos on the grid

/// The interior point of points[a..b] farthest in thrust from the chord
/// through a and b. Stretches are split in the order of the impulse their
/// chord can miss, the distance times their length: a long stretch a little
/// off the curve goes before a short steep one, and the knees still come
/// early, where the chord is far off over a long time.
struct Trecho {
  double peso;     ///< N s; -1 when the stretch has no interior point
  std::size_t a, b, k;
  bool operator<(const Trecho& outro) const { return peso < outro.peso; }
};

Trecho trecho(const std::vector<PontoEng>& p, std::size_t a, std::size_t b) {
  Trecho t{-1, a, b, a};
  const double inclinacao = (p[b].F - p[a].F) / (p[b].t - p[a].t);
  double maior = -1;
  for (std::size_t k = a + 1; k < b; ++k) {
    const double desvio = std::abs(p[k].F - (p[a].F + inclinacao * (p[k].t - p[a].t)));
    if (desvio > maior) {
      maior = desvio;
      t.k = k;
    }
  }
  if (maior >= 0) t.peso = maior * (p[b].t - p[a].t);
  return t;
}

std::vector<PontoEng> simplificar(const std::vector<PontoEng>& p, std::size_t pico,
                                  std::size_t max_pontos) {
  std::vector<bool> escolhido(p.size(), false);
  escolhido.front() = escolhido.back() = escolhido[pico] = true;
  std::size_t n = pico == 0 || pico + 1 == p.size() ? 2 : 3;

  std::priority_queue<Trecho> fila;
  const auto abrir = [&](std::size_t a, std::size_t b) {
    if (b > a + 1) fila.push(trecho(p, a, b));
  };
  if (pico == 0 || pico + 1 == p.size()) {
    abrir(0, p.size() - 1);
  } else {
    abrir(0, pico);
    abrir(pico, p.size() - 1);
  }
  while (n < max_pontos && !fila.empty()) {
    const Trecho t = fila.top();
    fila.pop();
    escolhido[t.k] = true;
    ++n;
    abrir(t.a, t.k);
    abrir(t.k, t.b);
  }

  std::vector<PontoEng> r;
  r.reserve(n);
  for (std::size_t k = 0; k < p.size(); ++k)
    if (escolhido[k]) r.push_back(p[k]);
  return r;
}

bool empuxo_de_ponto(double F) { return std::isfinite(F) && F > kEmpuxoMinimoPonto; }

}  // namespace

double inicio_da_curva(const CurvaEmpuxo& curva) {
  for (std::size_t k = 0; k < curva.empuxo.size(); ++k)
    if (empuxo_de_ponto(curva.empuxo[k])) return k == 0 ? 0.0 : curva.tempo[k - 1];
  return 0;
}

std::vector<PontoEng> pontos_eng(const CurvaEmpuxo& curva, double dt, std::size_t max_pontos) {
  const std::size_t linhas = curva.tempo.size();
  const double inicio = inicio_da_curva(curva);

  // Rows that may be points, with their time on the grid.
  std::vector<PontoEng> candidatos;
  for (std::size_t k = 0; k < linhas; ++k) {
    const double F = curva.empuxo[k];
    const double q = std::round((curva.tempo[k] - inicio) * kGradePorSegundo);
    if (empuxo_de_ponto(F) && std::isfinite(q) && q >= kIntervaloGrade)
      candidatos.push_back({q, F, curva.volume_queimado[k]});
  }
  if (candidatos.empty()) return {};

  std::size_t pico = 0;
  for (std::size_t k = 1; k < candidatos.size(); ++k)
    if (candidatos[k].F > candidatos[pico].F) pico = k;

  // Rows closer than the least interval are thinned out from the peak
  // outwards, so that the peak stays.
  std::vector<PontoEng> antes;
  for (std::size_t k = pico; k-- > 0;)
    if (candidatos[k].t <= (antes.empty() ? candidatos[pico].t : antes.back().t) - kIntervaloGrade)
      antes.push_back(candidatos[k]);
  std::vector<PontoEng> p(antes.rbegin(), antes.rend());
  const std::size_t indice_pico = p.size();
  p.push_back(candidatos[pico]);
  for (std::size_t k = pico + 1; k < candidatos.size(); ++k)
    if (candidatos[k].t >= p.back().t + kIntervaloGrade) p.push_back(candidatos[k]);

  // The final point at thrust 0.
  const double t_ultima = curva.tempo[linhas - 1] - inicio;
  const double t_fim = curva.empuxo[linhas - 1] == 0 ? t_ultima : t_ultima + dt;
  double q_fim = std::round(t_fim * kGradePorSegundo);
  if (!(q_fim >= p.back().t + kIntervaloGrade)) q_fim = p.back().t + kIntervaloGrade;
  p.push_back({q_fim, 0.0, curva.volume_queimado[linhas - 1]});

  if (max_pontos < 3) max_pontos = 3;
  if (p.size() > max_pontos) p = simplificar(p, indice_pico, max_pontos);
  for (PontoEng& ponto : p) ponto.t = ponto.t / kGradePorSegundo;
  return p;
}
