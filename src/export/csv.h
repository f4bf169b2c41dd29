// The time history as CSV, ./output/<title>.csv, for spreadsheets and
// pandas: ASCII (so UTF-8 as it is), LF line ends, comma-separated, one
// header line of names with their units, then the fifteen columns of every
// row in the units of the history file, each value the shortest decimal that
// reads back to the same double.
#pragma once

#include <array>
#include <string>
#include <string_view>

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

/// Creates the file (overwriting) and writes the header line.
Saida abrir_csv(const std::string& titulo_aparado, const PastaCorrida& pasta = {});

/// Appends one row, converted as the history file converts it (mm/s, bar,
/// g/s, mm).
void escrever_linha_csv(Saida& arquivo, const LinhaHistorico& linha);

/// The CSV file as a destination of the rows, written as they come, so that
/// a long run keeps no copy of its rows.
class DestinoCsv final : public DestinoLinhas {
 public:
  explicit DestinoCsv(Saida& arquivo) : arquivo_(arquivo) {}
  void linha(const LinhaHistorico& linha) override { escrever_linha_csv(arquivo_, linha); }

 private:
  Saida& arquivo_;
};
