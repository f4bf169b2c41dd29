// The rows of the time loop: one per step, burning and tail-off alike, and
// the destinations they are handed to (the history file in a run, the CSV
// and the thrust curve beside it, the figures of a sweep case). The loop
// hands every row to each destination of its list, in the list's order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

/// One row, in SI units as the loop computes them; escrever_linha_historico
/// converts to the units of the file (mm/s, bar, g/s, mm) as it writes.
struct LinhaHistorico {
  std::int32_t i = 0;
  double tempo = 0;       ///< s
  double Fd = 0;          ///< thrust, N
  double r = 0;           ///< burn rate, m/s (0 in the tail-off)
  double p = 0;           ///< chamber pressure, Pa
  double K = 0;           ///< Kn (0 in the tail-off)
  double fmt = 0;         ///< mass flow, kg/s
  double Ve = 0;          ///< exhaust velocity, m/s
  double x = 0;           ///< burnt distance, m
  double Cf = 0;
  double Is = 0;          ///< s
  double dp = 0;          ///< last iteration step, Pa
  std::int32_t iteracoes = 0;
  double a = 0;
  double n = 0;
  /// A described motor's own columns (ballistics/colunas_motor), in SI
  /// units; empty for entrada.txt's run. They live in the loop's buffer,
  /// which the next step overwrites: a destination that keeps the row past
  /// its call keeps no copy of them.
  std::span<const double> motor;
};

/// One destination of the rows; each has one job.
class DestinoLinhas {
 public:
  virtual void linha(const LinhaHistorico& linha) = 0;
  /// Returns once every row handed so far has reached its file, and throws
  /// what writing one of them threw. The loop calls it before it writes
  /// anything of its own (a frame file, a console line), so that it comes
  /// after those rows, as it would if the loop wrote them itself. A
  /// destination that writes each row at once has nothing to wait for.
  virtual void esvaziar() {}

 protected:
  ~DestinoLinhas() = default;
};

/// The destinations of a run's rows, in the order they get each row.
using DestinosLinhas = std::span<DestinoLinhas* const>;

/// A run's list of destinations, built before the first step: at most four.
struct ListaDestinos {
  std::array<DestinoLinhas*, 4> itens{};
  std::size_t quantos = 0;
  void adicionar(DestinoLinhas& destino) { itens.at(quantos++) = &destino; }
  operator DestinosLinhas() const { return {itens.data(), quantos}; }
};

inline void entregar_linha(DestinosLinhas destinos, const LinhaHistorico& linha) {
  for (DestinoLinhas* d : destinos) d->linha(linha);
}

inline void esvaziar_linhas(DestinosLinhas destinos) {
  for (DestinoLinhas* d : destinos) d->esvaziar();
}
