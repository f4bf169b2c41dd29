// Decimal digits of a real rounded to a number of significant digits, the
// step every sci, dfrac and free-record real starts from. The exact way is
// std::to_chars, which rounds the exact binary value; a time-history row
// needs thirteen of them, so the digit counts that the hot records use (5 for
// sci(w,4), 15 and 16 for the free-record reals of the frames and the report)
// have a fast way that gives the same digits or declines:
//
// the value is scaled by a power of ten into [10^(n-1), 10^n) and rounded to
// an integer. For 5 digits plain double arithmetic is enough (the scaled
// value is off the exact product by at most about 2e-11); for 15 and 16 the
// scaled value is carried as a pair of doubles, exact to far beyond the digit
// that decides. Whenever its fraction lies within 1e-10 of one half the fast
// way declines and the caller converts exactly, so a tie or a near tie is
// always rounded by to_chars; zero, subnormal, very large or very small and
// non-finite values always decline too.
#pragma once

#include <cstdint>

/// |v| rounded to n significant digits: `m` has exactly n digits (10^(n-1)
/// <= m < 10^n) and the value is m 10^(expoente - n + 1). Zero has m 0 and
/// expoente 0.
struct DigitosDecimais {
  std::uint64_t m = 0;
  int expoente = 0;
};

/// The fast way, for n 5, 15 or 16 only (false for any other n). False when
/// the value must be converted exactly; true with `r` set otherwise, and then
/// `r` is what digitos_exatos gives.
bool digitos_rapidos(double v, int n, DigitosDecimais& r);

/// The exact rounding by std::to_chars, for any finite v and 1 <= n <= 17.
DigitosDecimais digitos_exatos(double v, int n);

/// Both in one: the fast way when it answers, otherwise the exact one.
inline DigitosDecimais digitos_decimais(double v, int n) {
  DigitosDecimais r;
  if (digitos_rapidos(v, n, r)) return r;
  return digitos_exatos(v, n);
}

/// Writes the n digits of m (10^(n-1) <= m < 10^n, n <= 17) at p; returns
/// the end. On 32-bit x86 one 64-bit division, the rest in 32 bits.
char* escrever_digitos(char* p, std::uint64_t m, int n);
