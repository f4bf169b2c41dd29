// Numbers and texts as the motor files of the flight simulators take them:
// plain decimals with no exponent (the oldest readers know no other form),
// the shortest decimal that reads back to the same double (for the CSV), and
// titles brought down to ASCII.
#pragma once

#include <string>

/// `v` rounded to `significativos` significant digits, written with no
/// exponent and no trailing zeros: 0.0377, 124, 0.000001. Negative values
/// keep their sign; a value that is not finite gives "0".
std::string decimal_significativo(double v, int significativos);

/// `v` rounded to `casas` decimals, with trailing zeros cut down to one:
/// 50.0, 0.001, 235.574. A value that is not finite gives "0.0".
std::string decimal_fixo(double v, int casas);

/// The shortest decimal that reads back to the same double (std::to_chars);
/// not-a-number of either sign as "nan", infinities as "inf" and "-inf".
std::string decimal_curto(double v);
/// The same, appended to `destino` without a temporary string.
void acrescentar_decimal_curto(std::string& destino, double v);

/// The text in printable ASCII: the letters of ISO 8859-1 lose their accents
/// ("ç" to "c", "ß" to "ss"), two-byte UTF-8 forms of those letters are read
/// as the letters, and every other byte outside printable ASCII becomes '?'.
std::string texto_ascii(const std::string& texto);
