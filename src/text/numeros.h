// Parsing of one number of an input file, shared by the readers of
// entrada.txt, tabela_pq.txt and the sweep file and by the option parser:
// the whole text must be of the form, or the parse fails. And the text of a
// value read, for the messages about it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// Integer: optional sign and decimal digits, within 32 bits; false when the
/// text is not of the form, with `fora_do_alcance` set when only the range
/// failed.
bool analisar_inteiro(std::string_view texto, std::int32_t& valor, bool& fora_do_alcance);
/// Real: optional sign, digits with an optional point, optional exponent with
/// E or D in either case. NaN and Infinity are not of the form; a value beyond
/// the range of a 64-bit real fails with `fora_do_alcance` set; one too small
/// for it becomes 0 or subnormal.
bool analisar_real(std::string_view texto, double& valor, bool& fora_do_alcance);

/// The one wording of each failure to read a number, for every reader
/// (through text/lexico; the .ric and a static test's curve, whose numbers
/// their own parsers read, name them so too).
inline constexpr const char* kRealIlegivel = "valor real ilegivel";
inline constexpr const char* kRealForaDoAlcance = "real fora do alcance de 64 bits";
inline constexpr const char* kInteiroIlegivel = "valor inteiro ilegivel";
inline constexpr const char* kInteiroForaDoAlcance = "inteiro fora do alcance de 32 bits";

/// The shortest decimal that reads back to the same double, as a message
/// shows a value ("0.01", "1e-05", "inf", and "-nan" for a NaN whose sign
/// bit is set).
std::string real_em_texto(double v);
