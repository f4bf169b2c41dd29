// Rendering of records: fields exact to the column and to the digit.
#include "text/registro.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::string um(const ItemRegistro& item, ValorRegistro v) {
  const ItemRegistro d[] = {item};
  std::string s;
  const ValorRegistro vs[] = {v};
  anexar_registro(s, d, vs);
  EXPECT_EQ(s.substr(s.size() - 2), "\r\n");
  return s.substr(0, s.size() - 2);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Caso {
  const char* nome;
  ItemRegistro item;
  ValorRegistro valor;
  const char* esperado;
};

TEST(Registro, CamposIsolados) {
  const Caso casos[] = {
      {"int 42", inteiro(8), 42, "      42"},
      {"int -5", inteiro(8), -5, "      -5"},
      {"int largo", inteiro(3), 12345, "***"},
      {"int zero", inteiro(4), 0, "   0"},
      {"int minimo", inteiro(11), std::numeric_limits<std::int32_t>::min(), "-2147483648"},
      {"int minimo estreito", inteiro(10), std::numeric_limits<std::int32_t>::min(), "**********"},
      {"sci 0.012", sci(10, 3), 0.012, " 1.200E-02"},
      {"sci -0.012", sci(10, 3), -0.012, "-1.200E-02"},
      {"sci 0", sci(10, 3), 0.0, " 0.000E+00"},
      {"sci 1e-120", sci(10, 3), 1e-120, " 1.000-120"},
      {"sci 2.5e6", sci(15, 4), 2500000.0, "     2.5000E+06"},
      {"sci NaN", sci(15, 4), kNaN, "            NaN"},
      {"sci -inf", sci(15, 4), -kInf, "      -Infinity"},
      {"sci +inf", sci(15, 4), kInf, "       Infinity"},
      {"sci inf estreito", sci(7, 1), kInf, "*******"},
      {"sci vai-um", sci(10, 3), 9.99996, " 1.000E+01"},
      {"sci largura exata", sci(10, 3), -0.5, "-5.000E-01"},
      {"sci estreito", sci(9, 3), -0.5, "*********"},
      {"sci 1e300", sci(10, 3), 1e300, " 1.000+300"},
      {"sci denormal", sci(10, 3), 4.9406564584124654e-324, " 4.941-324"},
      {"sci maximo", sci(12, 4), 1.7976931348623157e308, "  1.7977+308"},
      {"dfrac 123.456", dfrac(15, 4), 123.456, "     0.1235D+03"},
      {"dfrac -0.000125", dfrac(15, 4), -0.000125, "    -0.1250D-03"},
      {"dfrac 0", dfrac(13, 4), 0.0, "   0.0000D+00"},
      {"dfrac 35.7", dfrac(15, 2), 35.7, "       0.36D+02"},
      {"dfrac vai-um", dfrac(12, 4), 0.99999, "  0.1000D+01"},
      {"dfrac sem zero", dfrac(10, 4), -0.5, "-.5000D+00"},
      {"dfrac estreito", dfrac(9, 4), -0.5, "*********"},
      {"dfrac -0.001", dfrac(13, 4), -0.001, "  -0.1000D-02"},
      {"dfrac NaN", dfrac(15, 2), kNaN, "            NaN"},
      {"dfrac expoente 3", dfrac(13, 4), 1e-150, "   0.1000-149"},
      {"texto", texto(), "abc", "abc"},
  };
  for (const Caso& c : casos) EXPECT_EQ(um(c.item, c.valor), c.esperado) << c.nome;
}

TEST(Registro, ColunasESaltos) {
  constexpr ItemRegistro d[] = {texto("#"), col(8), texto("i"), col(3), texto("ab"),
                                skip(2), texto("z"), skip(5), col(40)};
  std::string s;
  anexar_registro(s, d, {});
  // col(3) moves left and overwrites; trailing moves add nothing.
  EXPECT_EQ(s, "# ab  zi\r\n");
}

TEST(Registro, RegistroLongoSaiInteiro) {
  // Longer than the record's buffer on the stack: it moves to the heap with
  // what it held, and moves to the left still overwrite.
  constexpr ItemRegistro d[] = {texto("abc"), col(1000), texto(), col(2), texto("X"),
                                col(1001), texto("yz")};
  std::string s;
  const std::string longo(700, 'w');
  const ValorRegistro v[] = {longo};
  anexar_registro(s, d, v);
  const std::string esperado =
      "aXc" + std::string(996, ' ') + "wyz" + std::string(697, 'w') + "\r\n";
  EXPECT_EQ(s, esperado);
}

TEST(Registro, DuasLinhasVaziasEDepoisOTexto) {
  constexpr ItemRegistro d[] = {nova_linha(), nova_linha(), texto()};
  std::string s;
  const ValorRegistro v[] = {" ::: FIM DOS CALCULOS :::"};
  anexar_registro(s, d, v);
  EXPECT_EQ(s, "\r\n\r\n ::: FIM DOS CALCULOS :::\r\n");
}

TEST(Registro, GrupoParaQuandoOsValoresAcabam) {
  constexpr ItemRegistro d[] = {grupo(10), nova_linha(), nova_linha(), skip(4),
                                sci(22, 15), texto(), fim_grupo()};
  std::string s;
  const ValorRegistro v[] = {0.5, " = a ", 2.0, " = b "};
  anexar_registro(s, d, v);
  EXPECT_EQ(s,
            "\r\n\r\n"
            "     5.000000000000000E-01 = a \r\n"
            "\r\n"
            "     2.000000000000000E+00 = b \r\n"
            "\r\n\r\n");
}

TEST(Registro, LiteraisDepoisDoUltimoValorAindaSaem) {
  constexpr ItemRegistro d[] = {texto("["), sci(10, 3), texto("]"), sci(10, 3), texto("fim")};
  std::string s;
  const ValorRegistro v[] = {1.0};
  anexar_registro(s, d, v);
  EXPECT_EQ(s, "[ 1.000E+00]\r\n");
}

TEST(Registro, Livre) {
  struct CasoLivre {
    const char* nome;
    std::vector<ValorRegistro> valores;
    const char* esperado;
  };
  const CasoLivre casos[] = {
      {"texto", {" ::: DESPRESSURIZOU :::"}, "  ::: DESPRESSURIZOU :::"},
      {"inteiro", {"ativacao = ", 9}, " ativacao =            9"},
      {"um nono", {"delta_grao = ", 1.0 / 9}, " delta_grao =   0.111111111111111     "},
      {"dois reais", {0.0, 0.01}, "   0.000000000000000E+000  1.000000000000000E-002"},
      {"fixo grande", {-123456789012345.0}, "   -123456789012345.     "},
      {"fixo", {0.025, 1.5}, "   2.500000000000000E-002   1.50000000000000     "},
      {"expoente", {-1e-300}, "  -1.000000000000000E-300"},
      {"1e15", {1e15}, "   1.000000000000000E+015"},
      {"nao finitos", {kNaN, -kInf}, "                      NaN               -Infinity"},
  };
  for (const CasoLivre& c : casos) {
    std::string s;
    anexar_livre(s, c.valores);
    EXPECT_EQ(s, std::string(c.esperado) + "\r\n") << c.nome;
  }
}

TEST(Registro, FormatarTextoPreencheECorta) {
  constexpr ItemRegistro d[] = {dfrac(15, 2)};
  std::string t = formatar_texto(20, d, {15.0});
  EXPECT_EQ(t, "       0.15D+02     ");
  EXPECT_EQ(formatar_texto(3, d, {15.0}), "   ");
  EXPECT_EQ(aparar(t), "0.15D+02");
  EXPECT_EQ(aparar("   "), "");
}

// A record of integer and sci(w, 4) fields only (the time-history row) is
// written without the general walk over its description. An empty literal at
// its end changes no byte but sends the same record through that walk: the two
// must agree on every value, the ones the direct writing declines included.
TEST(Registro, LinhaDiretaIgualAoCaminhoGeral) {
  constexpr ItemRegistro kDireta[] = {inteiro(8), sci(15, 4), sci(15, 4), sci(11, 4),
                                      sci(10, 4), inteiro(3), sci(15, 4)};
  constexpr ItemRegistro kGeral[] = {inteiro(8), sci(15, 4), sci(15, 4), sci(11, 4),
                                     sci(10, 4), inteiro(3), sci(15, 4), texto("")};
  const double kEspeciais[] = {0.0, -0.0, 1.0, -1.0, 9.99995, 9.99994999, 1.00005, 99999.5,
                               1e-99, 9.99996e-100, 1e99, 9.99996e99, 1e100, 1e-300, 5e-324,
                               -2.2250738585072014e-308, 1e308, -1e308,
                               std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()};
  const std::int32_t kInteiros[] = {0, 7, -7, 99, 100, 999, -99, -100, 12345678, 99999999,
                                    100000000, -9999999, -10000000, 2147483647, -2147483647 - 1};
  std::mt19937_64 gerador(42);
  std::uniform_real_distribution<double> expoente(-120.0, 120.0);
  const auto real = [&]() -> double {
    switch (gerador() % 4) {
      case 0:
        return kEspeciais[gerador() % std::size(kEspeciais)];
      case 1:
        return std::bit_cast<double>(gerador());
      default: {
        const double v = std::pow(10.0, expoente(gerador));
        return gerador() % 2 ? -v : v;
      }
    }
  };
  const auto inteiro_qualquer = [&]() -> std::int32_t {
    if (gerador() % 2) return kInteiros[gerador() % std::size(kInteiros)];
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(gerador()));
  };
  for (int k = 0; k < 200000; ++k) {
    const ValorRegistro v[] = {inteiro_qualquer(), real(), real(), real(), real(),
                               inteiro_qualquer(), real()};
    std::string direta, geral;
    anexar_registro(direta, kDireta, v);
    anexar_registro(geral, kGeral, v);
    ASSERT_EQ(direta, geral) << k;
  }
  // A value of the other kind in a field goes the general way too.
  const ValorRegistro trocados[] = {1.5, 3, 1.0, 1.0, 1.0, 2, "x"};
  std::string direta, geral;
  anexar_registro(direta, kDireta, trocados);
  anexar_registro(geral, kGeral, trocados);
  EXPECT_EQ(direta, geral);
}

}  // namespace
