// The one lexer of the files a user writes (entrada.txt, tabela_pq.txt, the
// motor file, the sweep file): what a blank, an item and a decimal comma
// are, a number with its unit after it, and the one wording of each failure
// to read a value, so that the same slip reads the same in every file. The
// readers own their layouts (a value a line, "chave = valor", a list after
// '='); they split their lines and read their numbers only through here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/numeros.h"
#include "text/unidades.h"

inline bool branco(char c) { return c == ' ' || c == '\t'; }
inline bool digito(char c) { return c >= '0' && c <= '9'; }
/// An item ends at a blank, a comma or a slash (after the slash, the label).
inline bool fim_de_item(char c) { return branco(c) || c == ',' || c == '/'; }

std::string_view sem_brancos_iniciais(std::string_view s);
/// Without the blanks (spaces and tabs) of either end.
std::string_view sem_brancos(std::string_view s);

/// The item that starts at `i` (which the caller has put past the blanks),
/// up to the end of an item; `i` is left at that end.
std::string_view item_em(std::string_view s, std::size_t& i);
/// The first item of a line.
std::string_view primeiro_item(std::string_view linha);

/// When the item s[inicio, fim) is a plain run of digits (with an optional
/// sign) followed at once by a comma and a digit ("0,010", "20,5"), the text
/// of that decimal comma, through the digits after the comma; empty
/// otherwise. "0.02,0.05" is a value and a comma, never a decimal comma.
std::string_view virgula_decimal(std::string_view s, std::size_t inicio, std::size_t fim);

/// The one wording of a key or field whose value is not there.
inline constexpr const char* kValorAusente = "valor ausente";

/// Reads `item` whole: a real by analisar_real, an integer by
/// analisar_inteiro. Null when it was read, else the wording of why not.
const char* falha_real(std::string_view item, double& valor);
const char* falha_inteiro(std::string_view item, std::int32_t& valor);

/// A value with its unit after it, "20 mm": the number and the unit (empty
/// when none), apart at the first blank.
struct NumeroComUnidade {
  std::string_view numero;
  std::string_view unidade;
};
NumeroComUnidade separar_unidade(std::string_view valor);

/// The factor to SI of the unit named `unidade` (as written) for
/// `grandeza`, by the one table of units; false when the table has none.
bool fator_da_unidade(Grandeza grandeza, std::string_view unidade, double& fator);
/// The one wording of a unit the table does not have for that quantity.
std::string falha_unidade(Grandeza grandeza);
