// The fast rounding of the fixed-format reals against std::to_chars: whenever
// it answers, its digits and exponent are those of the exact conversion.
// Ten million values from a fixed seed, in four kinds, each checked at 5, 15
// and 16 digits; the same values in every build.
#include "text/digitos.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "text/registro.h"

namespace {

constexpr int kDigitos[] = {5, 15, 16};

std::string hex(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%a", v);
  return b;
}

/// Checks every value at every digit count; reports the first few faults.
struct Verificador {
  int falhas = 0;
  void verificar(double v) {
    for (int n : kDigitos) {
      DigitosDecimais r;
      if (!digitos_rapidos(v, n, r)) continue;
      const DigitosDecimais e = digitos_exatos(v, n);
      if (r.m != e.m || r.expoente != e.expoente) {
        if (++falhas <= 10)
          ADD_FAILURE() << hex(v) << " at " << n << " digits: " << r.m << "e" << r.expoente
                        << ", to_chars " << e.m << "e" << e.expoente;
      }
    }
  }
};

/// n-digit ties exactly representable: c / 2^j with 5^j c of n + 1 digits
/// (c odd, so 5^j c ends in 5). And n = 5 also has the integer ties such as
/// 100005 and the halves such as 12345.5.
std::vector<double> empates(std::mt19937_64& gerador, int n, int quantos) {
  std::vector<double> r;
  const double p_n = std::pow(10.0, n);
  while (static_cast<int>(r.size()) < quantos) {
    const int j = 1 + static_cast<int>(gerador() % 24);
    const double cinco_j = std::pow(5.0, j);
    // 10^n <= 5^j c < 10^(n+1) and c < 2^53.
    const double minimo = std::ceil(p_n / cinco_j);
    const double maximo = std::min(std::floor(10 * p_n / cinco_j) - 1, 9007199254740991.0);
    if (minimo > maximo) continue;
    const std::uint64_t faixa = static_cast<std::uint64_t>(maximo - minimo) + 1;
    std::uint64_t c = static_cast<std::uint64_t>(minimo) + gerador() % faixa;
    if (c % 2 == 0) c = c + 1 <= static_cast<std::uint64_t>(maximo) ? c + 1 : c - 1;
    if (c % 2 == 0 || c < static_cast<std::uint64_t>(minimo)) continue;
    r.push_back(std::ldexp(static_cast<double>(c), -j));
  }
  if (n == 5) {
    for (int k = 0; k < quantos / 4; ++k) {
      const std::uint64_t D = 10000 + gerador() % 90000;
      const int j = static_cast<int>(gerador() % 10);
      r.push_back(static_cast<double>(10 * D + 5) * std::pow(10.0, j));
      r.push_back(static_cast<double>(D) + 0.5);
    }
  }
  return r;
}

bool e_empate(double v, int n) {
  char b[1100];
  // Every digit of the exact value: the (n+1)-th is 5 and nothing follows.
  auto fim = std::to_chars(b, b + sizeof b, std::abs(v), std::chars_format::scientific, 1000).ptr;
  std::string digitos;
  for (char* p = b; p < fim && *p != 'e'; ++p)
    if (*p != '.') digitos += *p;
  if (static_cast<int>(digitos.size()) <= n || digitos[static_cast<std::size_t>(n)] != '5') return false;
  return digitos.find_first_not_of('0', static_cast<std::size_t>(n) + 1) == std::string::npos;
}

TEST(Digitos, TodosOsPadroesDeBits) {
  std::mt19937_64 gerador(20260101);
  Verificador v;
  for (int k = 0; k < 3000000; ++k) v.verificar(std::bit_cast<double>(gerador()));
  EXPECT_EQ(v.falhas, 0);
}

TEST(Digitos, MagnitudesLogUniformes) {
  // Half over the whole range of normal doubles, half over the range the
  // long digit counts take quickly (about 1e-13 to 1e42).
  std::mt19937_64 gerador(314159);
  Verificador v;
  for (int k = 0; k < 4000000; ++k) {
    const std::uint64_t mantissa = gerador() >> 12;
    const std::uint64_t e2 = k % 2 == 0 ? 1 + gerador() % 2046 : 1023 - 45 + gerador() % 185;
    const std::uint64_t sinal = (gerador() & 1) << 63;
    v.verificar(std::bit_cast<double>(sinal | (e2 << 52) | mantissa));
  }
  EXPECT_EQ(v.falhas, 0);
}

TEST(Digitos, EmpatesExatosEDeslocadosPorPoucosUlps) {
  std::mt19937_64 gerador(271828);
  Verificador v;
  int empates_vistos = 0;
  for (int n : kDigitos) {
    for (double t : empates(gerador, n, 60000)) {
      ASSERT_TRUE(e_empate(t, n)) << hex(t) << " is not a tie at " << n << " digits";
      ++empates_vistos;
      // An exact tie is always left to to_chars (which rounds it to even).
      DigitosDecimais r;
      EXPECT_FALSE(digitos_rapidos(t, n, r)) << hex(t) << " at " << n << " digits";
      double abaixo = t, acima = t;
      for (int u = 1; u <= 4; ++u) {
        abaixo = std::nextafter(abaixo, 0.0);
        acima = std::nextafter(acima, 1e300);
        v.verificar(abaixo);
        v.verificar(acima);
        v.verificar(-acima);
      }
      v.verificar(t);
      v.verificar(-t);
    }
  }
  EXPECT_GT(empates_vistos, 0);
  EXPECT_EQ(v.falhas, 0);
}

TEST(Digitos, PotenciasDeDezEVaiUm) {
  // 10^k and the values that carry into a new leading digit (9.99995 10^k at
  // five digits), each with the doubles a few ulps around them.
  Verificador v;
  for (int k = -320; k <= 308; ++k) {
    for (int n : kDigitos) {
      const double base = std::pow(10.0, k);
      const double vai_um = base * (10 - 5 * std::pow(10.0, 1 - n));
      for (double c : {base, vai_um}) {
        if (!std::isfinite(c)) continue;
        double a = c, b = c;
        v.verificar(c);
        for (int u = 1; u <= 8; ++u) {
          a = std::nextafter(a, 0.0);
          b = std::nextafter(b, 1e308);
          v.verificar(a);
          v.verificar(b);
        }
      }
    }
  }
  EXPECT_EQ(v.falhas, 0);
}

TEST(Digitos, ValoresQueSempreVaoAoCaminhoExato) {
  const double nao_finitos_e_extremos[] = {
      0.0, -0.0, std::numeric_limits<double>::denorm_min(), 2.2250738585072009e-308,
      -1e-300, 1.0000000000000001e291, -1.7976931348623157e308,
      std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::quiet_NaN()};
  for (double x : nao_finitos_e_extremos) {
    for (int n : kDigitos) {
      DigitosDecimais r;
      EXPECT_FALSE(digitos_rapidos(x, n, r)) << hex(x) << " at " << n << " digits";
    }
  }
  // Digit counts without a fast way.
  DigitosDecimais r;
  for (int n : {1, 4, 6, 14, 17}) EXPECT_FALSE(digitos_rapidos(1.5, n, r)) << n;
}

TEST(Digitos, ValoresDasLinhasTomamOCaminhoRapido) {
  // A fast way that always declined would pass every comparison above.
  struct Caso {
    double v;
    int n;
    std::uint64_t m;
    int expoente;
  };
  const Caso casos[] = {
      {1.234e-3, 5, 12340, -3},          {152.37, 5, 15237, 2},
      {-0.32, 5, 32000, -1},             {99999.6, 5, 10000, 5},
      {1e-280, 5, 10000, -280},          {2.5e289, 5, 25000, 289},
      {0.0125, 16, 1250000000000000, -2}, {1.0 / 3, 15, 333333333333333, -1},
      {2.1e-5, 16, 2100000000000000, -5}, {123456789012345.0, 15, 123456789012345, 14},
  };
  for (const Caso& c : casos) {
    DigitosDecimais r;
    ASSERT_TRUE(digitos_rapidos(c.v, c.n, r)) << c.v;
    EXPECT_EQ(r.m, c.m) << c.v;
    EXPECT_EQ(r.expoente, c.expoente) << c.v;
  }
}

TEST(Digitos, EmpatesNosRegistrosArredondamParaOPar) {
  // Ties in the fields of the rows and of the free records: the digit kept
  // is the even one, as the exact conversion has always done.
  struct Caso {
    const char* nome;
    bool livre;
    double v;
    const char* esperado;
  };
  constexpr ItemRegistro kSci[] = {sci(15, 4)};
  const Caso casos[] = {
      {"100005", false, 100005.0, "     1.0000E+05"},
      {"100015", false, 100015.0, "     1.0002E+05"},
      {"12345.5", false, 12345.5, "     1.2346E+04"},
      {"-12344.5", false, -12344.5, "    -1.2344E+04"},
      {"quinze digitos, par", true, 123456789012344.5, "    123456789012344.     "},
      {"quinze digitos, impar", true, 123456789012345.5, "    123456789012346.     "},
      {"perto do empate", true, 123456789012345.53125, "    123456789012346.     "},
  };
  for (const Caso& c : casos) {
    std::string s;
    const ValorRegistro v[] = {c.v};
    if (c.livre) anexar_livre(s, v);
    else anexar_registro(s, kSci, v);
    EXPECT_EQ(s, std::string(c.esperado) + "\r\n") << c.nome;
  }
}

// The digits of the mantissa, with their leading zeros, for every five-digit
// value (the time-history fields take a path of their own) and for random 15-
// and 16-digit ones.
TEST(Digitos, EscritaDosDigitosDaMantissa) {
  char b[32];
  char esperado[32];
  for (std::uint32_t m = 0; m < 100000; ++m) {
    ASSERT_EQ(escrever_digitos(b, m, 5), b + 5);
    std::snprintf(esperado, sizeof esperado, "%05u", static_cast<unsigned>(m));
    ASSERT_EQ(std::string(b, 5), esperado) << m;
  }
  std::mt19937_64 gerador(5);
  for (int n : {15, 16}) {
    const std::uint64_t limite = n == 15 ? 1000000000000000ull : 10000000000000000ull;
    for (int k = 0; k < 100000; ++k) {
      const std::uint64_t m = gerador() % limite;
      ASSERT_EQ(escrever_digitos(b, m, n), b + n);
      std::snprintf(esperado, sizeof esperado, "%0*llu", n, static_cast<unsigned long long>(m));
      ASSERT_EQ(std::string(b, static_cast<std::size_t>(n)), esperado) << m;
    }
  }
}

}  // namespace
