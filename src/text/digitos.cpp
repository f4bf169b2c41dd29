#include "text/digitos.h"

#include <bit>
#include <charconv>
#include <cstring>

namespace {

// 10^0 .. 10^308 as the compiler reads the decimal literals: exact up to
// 10^22, correctly rounded beyond.
#define MOTOR_SIM_P(k) 1e##k
#define MOTOR_SIM_D10(a)                                                            \
  MOTOR_SIM_P(a##0), MOTOR_SIM_P(a##1), MOTOR_SIM_P(a##2), MOTOR_SIM_P(a##3),       \
      MOTOR_SIM_P(a##4), MOTOR_SIM_P(a##5), MOTOR_SIM_P(a##6), MOTOR_SIM_P(a##7),   \
      MOTOR_SIM_P(a##8), MOTOR_SIM_P(a##9)
constexpr double kPotencias[] = {
    MOTOR_SIM_D10(),   MOTOR_SIM_D10(1),  MOTOR_SIM_D10(2),  MOTOR_SIM_D10(3),
    MOTOR_SIM_D10(4),  MOTOR_SIM_D10(5),  MOTOR_SIM_D10(6),  MOTOR_SIM_D10(7),
    MOTOR_SIM_D10(8),  MOTOR_SIM_D10(9),  MOTOR_SIM_D10(10), MOTOR_SIM_D10(11),
    MOTOR_SIM_D10(12), MOTOR_SIM_D10(13), MOTOR_SIM_D10(14), MOTOR_SIM_D10(15),
    MOTOR_SIM_D10(16), MOTOR_SIM_D10(17), MOTOR_SIM_D10(18), MOTOR_SIM_D10(19),
    MOTOR_SIM_D10(20), MOTOR_SIM_D10(21), MOTOR_SIM_D10(22), MOTOR_SIM_D10(23),
    MOTOR_SIM_D10(24), MOTOR_SIM_D10(25), MOTOR_SIM_D10(26), MOTOR_SIM_D10(27),
    MOTOR_SIM_D10(28), MOTOR_SIM_D10(29), 1e300, 1e301, 1e302, 1e303, 1e304,
    1e305, 1e306, 1e307, 1e308};
#undef MOTOR_SIM_D10
#undef MOTOR_SIM_P
constexpr int kMaiorPotencia = 308;
static_assert(sizeof kPotencias / sizeof kPotencias[0] == kMaiorPotencia + 1);
static_assert(kPotencias[22] == 10000000000000000000000.0);

constexpr std::uint64_t kPotenciasInteiras[] = {
    1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull, 10000000ull,
    100000000ull, 1000000000ull, 10000000000ull, 100000000000ull, 1000000000000ull,
    10000000000000ull, 100000000000000ull, 1000000000000000ull, 10000000000000000ull,
    100000000000000000ull};

// How close to one half the fraction of the scaled value may come before the
// exact conversion decides: far wider than the error of either scaling.
constexpr double kMargemEmpate = 1e-10;

/// floor(log10 a) or one less, from the binary exponent alone (a normal and
/// positive): 1233 / 4096 is log10 2 to within 5e-6.
int estimativa_expoente(double a) {
  const int e2 = static_cast<int>((std::bit_cast<std::uint64_t>(a) >> 52) & 0x7ff) - 1023;
  return (e2 * 1233) >> 12;
}

/// Rounds the scaled value (an integer part and a fraction in [0, 1]) to the
/// nearest integer; false when the fraction is too close to one half to tell.
bool arredondar(std::uint64_t inteiro, double fracao, std::uint64_t& m) {
  if (fracao > 0.5 - kMargemEmpate && fracao < 0.5 + kMargemEmpate) return false;
  m = inteiro + (fracao > 0.5 ? 1 : 0);
  return true;
}

/// Five digits in plain doubles. The scaled value a 10^k carries one rounding
/// with an exact power and two with a rounded one: at most about 2.2e-11 off
/// below 10^5.
bool cinco_digitos(double a, DigitosDecimais& r) {
  if (!(a >= 1e-290 && a <= 1e290)) return false;
  int e = estimativa_expoente(a);
  double s = 0;
  for (int vez = 0;; ++vez) {
    if (vez == 3) return false;
    const int k = 4 - e;
    s = k >= 0 ? a * kPotencias[k] : a / kPotencias[-k];
    if (s < 1e4) {
      --e;
    } else if (s >= 1e5) {
      ++e;
    } else {
      break;
    }
  }
  // s < 10^5: the conversion to 32 bits truncates and is a single instruction
  // on both builds.
  const std::uint32_t inteiro = static_cast<std::uint32_t>(s);
  std::uint64_t m = 0;
  if (!arredondar(inteiro, s - static_cast<double>(inteiro), m)) return false;
  if (m == 100000) {
    m = 10000;
    ++e;
  }
  r = {m, e};
  return true;
}

/// a = hi + lo exactly, with hi = fl(a): Veltkamp's split into two halves of
/// 26 bits each, whose products are exact.
void partir(double a, double& hi, double& lo) {
  const double c = 134217729.0 * a;  // 2^27 + 1
  hi = c - (c - a);
  lo = a - hi;
}

/// p + e == a b exactly (Dekker), for products far from overflow and
/// underflow.
void produto_exato(double a, double b, double& p, double& e) {
  p = a * b;
  double ah, al, bh, bl;
  partir(a, ah, al);
  partir(b, bh, bl);
  e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

/// 15 or 16 digits: the scaled value as hi + lo. With an exact power 10^k
/// (k <= 22) the product is exact; the quotient by one is correct to far
/// below 1e-10, since its remainder is exact. Other scales decline.
bool digitos_longos(double a, int n, DigitosDecimais& r) {
  if (!(a >= 1e-30 && a <= 1e40)) return false;
  const double baixo = kPotencias[n - 1];
  const double alto = kPotencias[n];
  int e = estimativa_expoente(a);
  double hi = 0, lo = 0;
  for (int vez = 0;; ++vez) {
    if (vez == 3) return false;
    const int k = (n - 1) - e;
    if (k > 22 || k < -22) return false;
    if (k >= 0) {
      produto_exato(a, kPotencias[k], hi, lo);
    } else {
      const double P = kPotencias[-k];
      hi = a / P;
      double ph, pl;
      produto_exato(hi, P, ph, pl);
      lo = ((a - ph) - pl) / P;
    }
    // hi alone can round up onto 10^(n-1) from a value below it, which has
    // one digit more at the scale below.
    if (hi < baixo || (hi == baixo && lo < 0)) {
      --e;
    } else if (hi >= alto) {
      ++e;
    } else {
      break;
    }
  }
  // hi < 10^16: its integer part fits 64 bits and converts back exactly.
  std::uint64_t inteiro = static_cast<std::uint64_t>(hi);
  double fracao = (hi - static_cast<double>(inteiro)) + lo;
  if (fracao < 0) {
    --inteiro;
    fracao += 1;
  } else if (fracao >= 1) {
    ++inteiro;
    fracao -= 1;
  }
  std::uint64_t m = 0;
  if (!arredondar(inteiro, fracao, m)) return false;
  const std::uint64_t limite = kPotenciasInteiras[n];
  if (m == limite) {
    m = kPotenciasInteiras[n - 1];
    ++e;
  }
  if (m < kPotenciasInteiras[n - 1] || m >= limite) return false;
  r = {m, e};
  return true;
}

}  // namespace

bool digitos_rapidos(double v, int n, DigitosDecimais& r) {
  const double a = v < 0 ? -v : v;
  if (n == 5) return cinco_digitos(a, r);
  if (n == 15 || n == 16) return digitos_longos(a, n, r);
  return false;
}

DigitosDecimais digitos_exatos(double v, int n) {
  DigitosDecimais r;
  if (v == 0) return r;
  char b[64];
  char* fim = std::to_chars(b, b + sizeof b, v, std::chars_format::scientific, n - 1).ptr;
  char* p = b + (b[0] == '-' ? 1 : 0);
  for (; *p != 'e'; ++p)
    if (*p != '.') r.m = r.m * 10 + static_cast<std::uint64_t>(*p - '0');
  ++p;
  std::from_chars(p + (*p == '+' ? 1 : 0), fim, r.expoente);
  return r;
}

namespace {

/// "00" to "99": two digits for each division by 100, so that the chain of
/// divisions is half as long.
constexpr char kPares[] =
    "0001020304050607080910111213141516171819"
    "2021222324252627282930313233343536373839"
    "4041424344454647484950515253545556575859"
    "6061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

}  // namespace

char* escrever_digitos(char* p, std::uint64_t m, int n) {
  if (n == 5) {
    // The five digits of a time-history field: m < 10^5.
    std::uint32_t v = static_cast<std::uint32_t>(m);
    const std::uint32_t baixo = v % 100;
    v /= 100;
    const std::uint32_t meio = v % 100;
    v /= 100;
    p[0] = static_cast<char>('0' + v);
    p[1] = kPares[2 * meio];
    p[2] = kPares[2 * meio + 1];
    p[3] = kPares[2 * baixo];
    p[4] = kPares[2 * baixo + 1];
    return p + 5;
  }
  char* q = p + n;
  std::uint32_t baixo = 0;
  int resto = n;
  if (n > 9) {
    const std::uint64_t alto = m / 100000000u;
    baixo = static_cast<std::uint32_t>(m - alto * 100000000u);
    for (int k = 0; k < 8; ++k) {
      *--q = static_cast<char>('0' + baixo % 10);
      baixo /= 10;
    }
    baixo = static_cast<std::uint32_t>(alto);
    resto = n - 8;
  } else {
    baixo = static_cast<std::uint32_t>(m);
  }
  for (int k = 0; k < resto; ++k) {
    *--q = static_cast<char>('0' + baixo % 10);
    baixo /= 10;
  }
  return p + n;
}
