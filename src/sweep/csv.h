// The rows of ./output/varredura.csv: UTF-8, LF, comma-separated, numbers in
// their shortest form that reads back to the same bits.
#pragma once

#include <cstdint>
#include <string>

#include "sweep/arquivo_varredura.h"
#include "sweep/caso.h"

/// The header line, with its LF: caso, the varying fields, then the figures.
std::string cabecalho_csv(const Varredura& varredura);

/// Appends the row of case `caso`, with its LF.
void anexar_linha_csv(std::string& destino, const Varredura& varredura, std::int64_t caso,
                      const ResultadoCaso& resultado);

/// "queimou", "frente_esgotada" or "limite_passos" (also when no step ran);
/// a case that could not run for want of memory has "sem_memoria", and one
/// that its single run refuses "recusado".
const char* texto_fim(FimQueima fim);
