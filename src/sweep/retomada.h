// Resuming a sweep from the CSV it left (--retomar): what of the file can be
// kept. Re-running every case written would take as long as the sweep, so
// the rows are checked against the sweep file as it is now by what they say
// of themselves: the header, the case number of each row (the part's cases
// in order, from its first) and the value of each varying field as the
// case number decodes it. The driver re-runs the last row's case besides,
// which catches an entrada.txt that changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sweep/arquivo_varredura.h"
#include "sweep/varredura.h"

struct Retomada {
  bool com_cabecalho = false;  ///< the header is there, whole
  std::int64_t escritos = 0;   ///< whole rows, the part's first cases
  std::size_t tamanho = 0;     ///< bytes kept: what follows is a partial last line
  std::size_t inicio_ultima = 0;  ///< where the last whole row starts (with escritos > 0)
};

/// Checks `conteudo`, the CSV named `nome`, against the sweep: a header
/// other than this sweep's, a row with another number of columns, another
/// case number than the next of the part, a varying field's value other
/// than its case's, or more rows than the part has, throws ErroES (entrada)
/// naming the file and its line. An empty file, or the header cut short, is
/// a sweep that wrote no row yet.
Retomada verificar_retomada(const std::string& nome, std::string_view conteudo,
                            const Varredura& varredura, const CasosDaParte& casos);
