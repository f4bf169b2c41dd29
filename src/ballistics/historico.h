// The time-history table ./output/<title>.txt: a header of literals at fixed
// columns, then one 211-column row per step, burning and tail-off alike.
#pragma once

#include <cstdint>
#include <string>

#include "text/saida.h"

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
};

/// "./output/" + trimmed title + ".txt"
std::string caminho_historico(const std::string& titulo_aparado);

/// Creates the file (overwriting) and writes the header record.
Saida abrir_historico(const std::string& titulo_aparado);
/// Renders one row into the file's buffer; allocates nothing once the
/// buffer has grown.
void escrever_linha_historico(Saida& arquivo, const LinhaHistorico& linha);
/// Flushes and closes; throws ErroES when the data did not reach the disk.
void fechar_historico(Saida& arquivo);

/// Where the rows of the time loop go, one call a step: the history file in
/// a run, only the totals in a sweep case, a copy of the curve for an export.
class DestinoLinhas {
 public:
  virtual ~DestinoLinhas() = default;
  virtual void linha(const LinhaHistorico& linha) = 0;
};

/// The history file as the destination of the rows; `seguinte`, when given,
/// receives every row after the file has it.
class DestinoHistorico final : public DestinoLinhas {
 public:
  explicit DestinoHistorico(Saida& arquivo, DestinoLinhas* seguinte = nullptr)
      : arquivo_(arquivo), seguinte_(seguinte) {}
  void linha(const LinhaHistorico& linha) override {
    escrever_linha_historico(arquivo_, linha);
    if (seguinte_) seguinte_->linha(linha);
  }

 private:
  Saida& arquivo_;
  DestinoLinhas* seguinte_;
};
