#include "calibration/comparacao.h"

#include <algorithm>
#include <cmath>

#include "ballistics/linhas.h"
#include "ballistics/simulacao.h"

namespace {

class DestinoPrevista final : public DestinoLinhas {
 public:
  explicit DestinoPrevista(CurvaPrevista& c) : c_(c) {}
  void linha(const LinhaHistorico& l) override {
    c_.tempo.push_back(l.tempo);
    c_.empuxo.push_back(l.Fd);
    c_.pressao.push_back(l.p);
  }

 private:
  CurvaPrevista& c_;
};

double media(const std::vector<double>& v) {
  double s = 0;
  for (double x : v) s += x;
  return v.empty() ? 0 : s / static_cast<double>(v.size());
}

/// The shift of the measured times and the mean thrust and pressure measured.
struct Base {
  double deslocamento;
  double empuxo_medio;
  double pressao_media;
};

/// A record that starts already burning (the stand triggered on the
/// thrust, as the peer's do) keeps its clock; one that starts before the
/// ignition is shifted so that its start meets the prediction's.
Base base_de(const CurvaMedida& m, const CurvaPrevista& p) {
  const double pico = *std::max_element(m.empuxo.begin(), m.empuxo.end());
  const double deslocamento =
      m.empuxo.front() >= kFracaoInicio * pico
          ? 0
          : tempo_de_inicio(p.tempo, p.empuxo, kFracaoInicio) -
                tempo_de_inicio(m.tempo, m.empuxo, kFracaoInicio);
  return {deslocamento, media(m.empuxo), media(m.pressao)};
}

}  // namespace

void prever_curva(const DescricaoMotor& motor, ModeloCamara modelo, CurvaPrevista& curva) {
  curva.tempo.clear();
  curva.empuxo.clear();
  curva.pressao.clear();
  // The run starts at rest: no thrust at p_atm, the point before its first row.
  curva.tempo.push_back(0);
  curva.empuxo.push_back(0);
  curva.pressao.push_back(motor.p_atm);
  // The fixed step: the fit compares this curve with the stand's at the
  // stand's times, between rows, and an error-controlled step would move
  // its rows with every trial of the parameters, a noise of the order of
  // its tolerance that the fit would chase.
  DescricaoMotor fixo = motor;
  fixo.tol_passo = 0;
  const Motor m{.tipo = std::move(fixo), .modelo = modelo};
  Simulacao s;
  DestinoPrevista destino(curva);
  ListaDestinos destinos;
  destinos.adicionar(destino);
  simular_em_memoria(m, nullptr, s, destinos);
}

double tempo_de_inicio(const std::vector<double>& t, const std::vector<double>& F,
                       double fracao) {
  if (t.empty()) return 0;
  const double limiar = fracao * *std::max_element(F.begin(), F.end());
  if (F[0] >= limiar) return t[0];
  for (std::size_t i = 1; i < t.size(); ++i)
    if (F[i] >= limiar) return t[i - 1] + (limiar - F[i - 1]) / (F[i] - F[i - 1]) * (t[i] - t[i - 1]);
  return t[0];
}

double interpolar(const std::vector<double>& t, const std::vector<double>& v, double x,
                  double fora) {
  if (t.empty() || x < t.front() || x > t.back()) return fora;
  const auto it = std::upper_bound(t.begin(), t.end(), x);
  if (it == t.end()) return v.back();
  const std::size_t i = static_cast<std::size_t>(it - t.begin());
  if (i == 0) return v.front();
  const double w = (x - t[i - 1]) / (t[i] - t[i - 1]);
  return v[i - 1] + w * (v[i] - v[i - 1]);
}

FigurasCurva figuras_curva(const std::vector<double>& t, const std::vector<double>& F,
                           const std::vector<double>& p) {
  FigurasCurva f;
  if (t.empty()) return f;
  f.empuxo_maximo = *std::max_element(F.begin(), F.end());
  for (std::size_t i = 1; i < t.size(); ++i) f.impulso += 0.5 * (F[i] + F[i - 1]) * (t[i] - t[i - 1]);
  const double limiar = kFracaoQueima * f.empuxo_maximo;
  std::size_t primeiro = 0, ultimo = 0;
  bool achou = false;
  for (std::size_t i = 0; i < t.size(); ++i)
    if (F[i] >= limiar) {
      if (!achou) primeiro = i;
      ultimo = i;
      achou = true;
    }
  f.tempo_queima = t[ultimo] - t[primeiro];
  double impulso_queima = 0;
  for (std::size_t i = primeiro + 1; i <= ultimo; ++i)
    impulso_queima += 0.5 * (F[i] + F[i - 1]) * (t[i] - t[i - 1]);
  f.empuxo_medio = f.tempo_queima > 0 ? impulso_queima / f.tempo_queima : 0;
  if (!p.empty() && f.tempo_queima > 0) {
    const double de = t[primeiro] + 0.2 * f.tempo_queima;
    const double ate = t[primeiro] + 0.8 * f.tempo_queima;
    // The time average on a fine even grid, so that the two curves' rows
    // weigh alike.
    constexpr int kPontos = 1000;
    double s = 0;
    for (int k = 0; k <= kPontos; ++k) {
      const double x = de + (ate - de) * k / kPontos;
      s += (k == 0 || k == kPontos ? 0.5 : 1.0) * interpolar(t, p, x, 0);
    }
    f.pressao_media = s / kPontos;
  }
  return f;
}

void residuos_curva(const CurvaMedida& m, const CurvaPrevista& p, double p_atm,
                    std::vector<double>& r) {
  const Base b = base_de(m, p);
  const std::size_t n = m.tempo.size();
  r.resize(m.com_pressao() ? 2 * n : n);
  const double raiz = std::sqrt(static_cast<double>(n));
  for (std::size_t i = 0; i < n; ++i) {
    const double t = m.tempo[i] + b.deslocamento;
    r[i] = (interpolar(p.tempo, p.empuxo, t, 0) - m.empuxo[i]) / b.empuxo_medio / raiz;
    if (m.com_pressao())
      r[n + i] = (interpolar(p.tempo, p.pressao, t, p_atm) - m.pressao[i]) / b.pressao_media / raiz;
  }
}

Comparacao comparar(const CurvaMedida& m, const CurvaPrevista& p, double p_atm) {
  Comparacao c;
  const Base b = base_de(m, p);
  c.deslocamento = b.deslocamento;
  std::vector<double> r;
  residuos_curva(m, p, p_atm, r);
  const std::size_t n = m.tempo.size();
  double se = 0, sp = 0;
  for (std::size_t i = 0; i < n; ++i) {
    se += r[i] * r[i];
    if (m.com_pressao()) sp += r[n + i] * r[n + i];
  }
  c.rms_empuxo = std::sqrt(se);
  c.rms_pressao = std::sqrt(sp);
  c.medida = figuras_curva(m.tempo, m.empuxo, m.pressao);
  c.prevista = figuras_curva(p.tempo, p.empuxo, p.pressao);
  return c;
}
