// Numbers and titles as the motor files and the CSV write them.
#include "export/decimal.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace {

// Rounding is to significant digits and the result is written positionally, without trailing
// zeros: 1234567 at 3 digits gives 1230000, and 9.9999996 at 6 carries over to 10. Infinity and
// NaN come out as 0.
TEST(Decimal, SignificativosSemExpoente) {
  struct Caso {
    double v;
    int sig;
    const char* texto;
  } casos[] = {
      {0.0377, 6, "0.0377"},      {0.28863393, 6, "0.288634"}, {124, 6, "124"},
      {1234567, 3, "1230000"},    {1e-6, 6, "0.000001"},        {1.5e-7, 2, "0.00000015"},
      {0, 6, "0"},                {-2.5, 6, "-2.5"},            {9.9999996, 6, "10"},
      {INFINITY, 6, "0"},         {NAN, 6, "0"},                {1e21, 2, "1000000000000000000000"},
  };
  for (const Caso& c : casos) EXPECT_EQ(decimal_significativo(c.v, c.sig), c.texto) << c.v;
}

// The second argument is a maximum of decimals: trailing zeros go, but one decimal stays, so 50
// gives 50.0 and 0.0004, rounded to 0.000, gives 0.0.
TEST(Decimal, CasasFixas) {
  struct Caso {
    double v;
    int casas;
    const char* texto;
  } casos[] = {
      {50, 3, "50.0"},   {0.0006, 3, "0.001"}, {235.5739999, 3, "235.574"},
      {0.0004, 3, "0.0"}, {2.72, 5, "2.72"},   {1.15, 5, "1.15"},
      {NAN, 3, "0.0"},
  };
  for (const Caso& c : casos) EXPECT_EQ(decimal_fixo(c.v, c.casas), c.texto) << c.v;
}

// The shortest form reads back to the very same double.
TEST(Decimal, CurtoVoltaAoMesmoDouble) {
  // Includes both ends of the positive range: the smallest subnormal and the largest finite
  // double.
  const double valores[] = {0.1, 1.1460000000000001, 17.371609181353048, 1e-4, 5e-324,
                            1.7976931348623157e308, -0.0, 123456789012345680.0};
  for (double v : valores) {
    const std::string s = decimal_curto(v);
    EXPECT_EQ(std::strtod(s.c_str(), nullptr), v) << s;
    // -0.0 == 0.0 holds, so only the sign bit shows a lost minus.
    EXPECT_EQ(std::signbit(std::strtod(s.c_str(), nullptr)), std::signbit(v)) << s;
  }
  // NaN never equals itself, so its text is compared instead; its sign is dropped, while infinity
  // keeps its own.
  EXPECT_EQ(decimal_curto(-NAN), "nan");
  EXPECT_EQ(decimal_curto(NAN), "nan");
  EXPECT_EQ(decimal_curto(-INFINITY), "-inf");
}

TEST(TextoAscii, AcentosETextoForaDoAscii) {
  struct Caso {
    // A valid UTF-8 pair counts as one character, other high bytes as Latin-1; tab, DEL, 0x80 and
    // 0xa9 each become one question mark.
    std::string entrada, esperado;
  } casos[] = {
      {"Motor a\xe7\xe3o", "Motor acao"},                // ISO 8859-1
      {"Motor a\xc3\xa7\xc3\xa3o", "Motor acao"},        // the same in UTF-8
      {"\xc6gir \xdf \xd8 \xfe", "AEgir ss O th"},
      {"tab\there\x7f\x80\xa9", "tab?here???"},
      {"\xc3", "A"},                                     // a lone lead byte is Latin-1
      {"", ""},
  };
  for (const Caso& c : casos) EXPECT_EQ(texto_ascii(c.entrada), c.esperado) << c.entrada;
}

}  // namespace
