// The time history as CSV, ./output/<title>.csv, for spreadsheets and
// pandas: ASCII (so UTF-8 as it is), LF line ends, comma-separated, one
// header line of names with their units, then the fifteen columns of every
// row in the units of the history file (and a described motor's own after
// them), each value the shortest decimal that reads back to the same double.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ballistics/colunas_motor.h"
#include "ballistics/linhas.h"
#include "platform/pastas.h"
#include "text/saida.h"

/// The fifteen columns, by their names in the header line (each with its
/// unit): i, the eleven reals of reais_csv, iteracoes, a and n.
inline constexpr std::array<std::string_view, 15> kColunasCsv = {
    "i",    "t_s", "F_N",   "r_mm_s", "p_bar",     "Kn", "mdot_g_s", "Ve_m_s",
    "x_mm", "Cf",  "Isp_s", "dp_Pa",  "iteracoes", "a",  "n"};

/// Columns t_s to dp_Pa of a row in the units of the file, with the same
/// conversions, in the same order of operations, as the history file's row,
/// so that both show the same doubles.
inline std::array<double, 11> reais_csv(const LinhaHistorico& l) {
  return {l.tempo, l.Fd,       l.r * 1000, l.p / 100000, l.K,  l.fmt * 1000,
          l.Ve,    l.x * 1000, l.Cf,       l.Is,         l.dp};
}

/// The output folder of `pasta` + trimmed title + ".csv"
std::string caminho_csv(const std::string& titulo_aparado, const PastaCorrida& pasta = {});

/// Creates the file (overwriting) and writes the header line: the fifteen
/// columns, then a described motor's own (`motor`, empty for entrada.txt's
/// run).
Saida abrir_csv(const std::string& titulo_aparado, const PastaCorrida& pasta = {},
                std::span<const ColunaMotor> motor = {});

/// Appends one row, converted as the history file converts it (mm/s, bar,
/// g/s, mm), then its motor columns, each times its factor in `fatores`
/// (one a column of the header; a row without them leaves them empty).
void escrever_linha_csv(Saida& arquivo, const LinhaHistorico& linha,
                        std::span<const double> fatores = {});

/// The CSV file as a destination of the rows, written as they come, so that
/// a long run keeps no copy of its rows.
class DestinoCsv final : public DestinoLinhas {
 public:
  /// `motor`: the motor's columns of the header, whose factors it keeps.
  explicit DestinoCsv(Saida& arquivo, std::span<const ColunaMotor> motor = {})
      : arquivo_(arquivo) {
    for (const ColunaMotor& c : motor) fatores_.push_back(c.fator);
  }
  void linha(const LinhaHistorico& linha) override {
    escrever_linha_csv(arquivo_, linha, fatores_);
  }

 private:
  Saida& arquivo_;
  std::vector<double> fatores_;
};
