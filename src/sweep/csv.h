// The rows of ./output/varredura.csv: UTF-8, LF, comma-separated, numbers in
// their shortest form that reads back to the same bits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sweep/arquivo_varredura.h"
#include "sweep/caso.h"

/// How a reader of the file takes a column's values.
enum class TipoColuna { inteiro, real, texto };

struct ColunaVarredura {
  std::string_view nome;
  TipoColuna tipo;
};

/// The columns after `caso` and the varying fields, in the order of a row:
/// the one list the header, every kind of row and the Python module's table
/// read.
inline constexpr ColunaVarredura kColunasVarredura[] = {
    {"d_garganta_usado", TipoColuna::real},   {"impulso_Ns", TipoColuna::real},
    {"designacao", TipoColuna::texto},        {"tempo_queima_s", TipoColuna::real},
    {"empuxo_medio_N", TipoColuna::real},     {"empuxo_max_N", TipoColuna::real},
    {"p_max_Pa", TipoColuna::real},           {"p_media_Pa", TipoColuna::real},
    {"isp_gas_s", TipoColuna::real},          {"isp_embarcado_s", TipoColuna::real},
    {"kn_inicial", TipoColuna::real},         {"kn_max", TipoColuna::real},
    {"massa_propelente_kg", TipoColuna::real}, {"passos", TipoColuna::inteiro},
    {"fim", TipoColuna::texto},               {"avisos", TipoColuna::inteiro},
    {"alertas", TipoColuna::texto},
};

/// The header line, with its LF: caso, the varying fields, then the figures.
std::string cabecalho_csv(const Varredura& varredura);

/// Appends the row of case `caso`, with its LF.
void anexar_linha_csv(std::string& destino, const Varredura& varredura, std::int64_t caso,
                      const ResultadoCaso& resultado);

/// "queimou", "frente_esgotada" or "limite_passos" (also when no step ran);
/// a case that could not run for want of memory has "sem_memoria", and one
/// that its single run refuses "recusado".
const char* texto_fim(FimQueima fim);
