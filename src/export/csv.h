// The time history as CSV, ./output/<title>.csv, for spreadsheets and
// pandas: ASCII (so UTF-8 as it is), LF line ends, comma-separated, one
// header line of names with their units, then the fifteen columns of every
// row in the units of the history file, each value the shortest decimal that
// reads back to the same double.
#pragma once

#include <string>

#include "ballistics/linhas.h"
#include "text/saida.h"

/// "./output/" + trimmed title + ".csv"
std::string caminho_csv(const std::string& titulo_aparado);

/// Creates the file (overwriting) and writes the header line.
Saida abrir_csv(const std::string& titulo_aparado);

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
