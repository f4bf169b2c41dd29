#include "export/estatisticas.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

constexpr double kFracaoLimiar = 0.05;  // burn window: 5 % of the peak

/// Time where the segment (t0, f0)-(t1, f1) meets thrust f, f between f0 and
/// f1 (f0 != f1).
double cruzamento(double t0, double f0, double t1, double f1, double f) {
  return t0 + (f - f0) * (t1 - t0) / (f1 - f0);
}

}  // namespace

EstatisticasEmpuxo estatisticas_empuxo(const double* tempo, const double* empuxo,
                                       std::size_t n) {
  EstatisticasEmpuxo e;
  // Point k of the curve, with k = 0 the implied origin.
  const auto t = [&](std::size_t k) { return k == 0 ? 0.0 : tempo[k - 1]; };
  const auto f = [&](std::size_t k) { return k == 0 ? 0.0 : empuxo[k - 1]; };
  const std::size_t pontos = n + 1;

  for (std::size_t k = 1; k < pontos; ++k) {
    e.impulso_total += (t(k) - t(k - 1)) * (f(k - 1) + f(k)) / 2;
    if (f(k) > e.empuxo_maximo) e.empuxo_maximo = f(k);
  }
  if (!(e.empuxo_maximo > 0)) return e;

  const double limiar = kFracaoLimiar * e.empuxo_maximo;
  // The origin is below the threshold, and the peak is at or above it, so
  // both searches find a point and primeiro <= ultimo.
  std::size_t primeiro = 1;
  while (f(primeiro) < limiar) ++primeiro;
  std::size_t ultimo = pontos - 1;
  while (f(ultimo) < limiar) --ultimo;

  const double f0 = f(primeiro - 1);
  e.inicio_queima = cruzamento(t(primeiro - 1), f0, t(primeiro), f(primeiro), limiar);
  if (ultimo + 1 < pontos)
    e.fim_queima = cruzamento(t(ultimo), f(ultimo), t(ultimo + 1), f(ultimo + 1), limiar);
  else
    e.fim_queima = t(ultimo);  // the curve ends above the threshold

  // Impulse inside the window: the two partial segments at its ends, which
  // meet the threshold there, and the whole segments between.
  double impulso = (t(primeiro) - e.inicio_queima) * (limiar + f(primeiro)) / 2;
  for (std::size_t k = primeiro + 1; k <= ultimo; ++k)
    impulso += (t(k) - t(k - 1)) * (f(k - 1) + f(k)) / 2;
  if (ultimo + 1 < pontos) impulso += (e.fim_queima - t(ultimo)) * (f(ultimo) + limiar) / 2;

  e.tempo_queima = e.fim_queima - e.inicio_queima;
  if (e.tempo_queima > 0) e.empuxo_medio = impulso / e.tempo_queima;
  return e;
}

std::string letra_impulso(double impulso_total) {
  if (!(impulso_total > 0.3125)) return "1/8A";
  if (impulso_total <= 0.625) return "1/4A";
  if (impulso_total <= 1.25) return "1/2A";
  double limite = 2.5;
  for (char letra = 'A'; letra < 'Z'; ++letra, limite *= 2)
    if (impulso_total <= limite) return std::string(1, letra);
  return "Z";
}

std::string empuxo_inteiro(double empuxo_medio) {
  if (!(empuxo_medio > 0) || !std::isfinite(empuxo_medio)) return "0";
  // std::round takes halves away from zero; the fixed form of any finite
  // double with no decimals fits in 309 digits.
  char buffer[320];
  const std::to_chars_result r =
      std::to_chars(buffer, buffer + sizeof buffer, std::round(empuxo_medio),
                    std::chars_format::fixed, 0);
  return std::string(buffer, r.ptr);
}

std::string designacao_motor(double impulso_total, double empuxo_medio) {
  return letra_impulso(impulso_total) + empuxo_inteiro(empuxo_medio);
}
