// Our fields against the gfortran runtime's I, ES and D edit descriptors, on
// many random values and widths. Exact decimal ties are skipped: which way
// they round is ours to choose.
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "apoio.h"
#include "text/registro.h"

namespace {

struct Caso {
  char tipo;
  int w, d;
  std::int64_t bits;
};

double real_de(std::int64_t bits) {
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// True when the exact value lies halfway between two strings of `digitos`
// significant digits.
bool empate(double x, int digitos) {
  char b[128];
  char* fim = std::to_chars(b, b + sizeof b, x, std::chars_format::scientific, 60).ptr;
  std::string s;
  for (char* p = b; p < fim && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') s += *p;
  if (static_cast<int>(s.size()) <= digitos || s[digitos] != '5') return false;
  return s.find_first_not_of('0', digitos + 1) == std::string::npos;
}

std::string nosso(const Caso& c) {
  ItemRegistro item = c.tipo == 'I' ? inteiro(c.w) : c.tipo == 'E' ? sci(c.w, c.d) : dfrac(c.w, c.d);
  const ItemRegistro d[] = {item};
  std::string s;
  if (c.tipo == 'I') {
    const ValorRegistro v[] = {static_cast<std::int32_t>(c.bits)};
    anexar_registro(s, d, v);
  } else {
    const ValorRegistro v[] = {real_de(c.bits)};
    anexar_registro(s, d, v);
  }
  return s.substr(0, s.size() - 2);
}

TEST(RegistroGfortran, CamposIguaisAosDoGfortran) {
  const std::string oraculo = MOTOR_SIM_ORACULO;
  ASSERT_TRUE(std::filesystem::exists(oraculo)) << "no gfortran oracle at " << oraculo;

  std::mt19937_64 gerador(20261231);
  std::vector<Caso> casos;
  auto real_aleatorio = [&]() {
    switch (gerador() % 4) {
      case 0: {  // any finite bit pattern, three-digit exponents included
        double x;
        do {
          std::int64_t b = static_cast<std::int64_t>(gerador());
          std::memcpy(&x, &b, sizeof x);
        } while (!std::isfinite(x));
        return x;
      }
      case 1:  // the magnitudes of a motor's numbers
        return std::ldexp(static_cast<double>(gerador() >> 11), -53) *
               std::pow(10.0, static_cast<int>(gerador() % 24) - 12) * ((gerador() & 1) ? -1 : 1);
      case 2:  // values close below a power of ten: rounding carries
        return std::nextafter(std::pow(10.0, static_cast<int>(gerador() % 20) - 10), 0.0) *
               (1 - 1e-6 * static_cast<double>(gerador() % 100));
      default:  // short decimals
        return static_cast<double>(static_cast<std::int64_t>(gerador() % 200001) - 100000) / 1000.0;
    }
  };
  while (casos.size() < 20000) {
    int k = static_cast<int>(gerador() % 3);
    Caso c{};
    if (k == 0) {
      c.tipo = 'I';
      c.w = 1 + static_cast<int>(gerador() % 12);
      c.bits = static_cast<std::int32_t>(gerador());
      if (gerador() % 2) c.bits %= 100000;
    } else {
      c.tipo = k == 1 ? 'E' : 'D';
      c.w = 1 + static_cast<int>(gerador() % 30);
      c.d = 1 + static_cast<int>(gerador() % 17);
      double x = real_aleatorio();
      if (empate(x, c.tipo == 'E' ? c.d + 1 : c.d)) continue;
      std::memcpy(&c.bits, &x, sizeof x);
    }
    casos.push_back(c);
  }

  apoio::DiretorioTemporario d;
  std::ostringstream entrada;
  for (const Caso& c : casos) entrada << c.tipo << ' ' << c.w << ' ' << c.d << ' ' << c.bits << '\n';
  apoio::escrever_arquivo(d / "casos.txt", entrada.str());
  apoio::Execucao e = apoio::executar(oraculo, d.caminho());
  ASSERT_EQ(e.status, 0) << e.erro;

  std::istringstream saida(apoio::ler_arquivo(d / "saida.txt"));
  std::string linha;
  int diferentes = 0;
  for (const Caso& c : casos) {
    ASSERT_TRUE(std::getline(saida, linha));
    std::string nossa = nosso(c);
    if (nossa != linha && ++diferentes <= 20) {
      ADD_FAILURE() << c.tipo << c.w << "." << c.d << " of "
                    << (c.tipo == 'I' ? std::to_string(c.bits) : std::to_string(real_de(c.bits)))
                    << ": ours |" << nossa << "| gfortran |" << linha << "|";
    }
  }
  EXPECT_EQ(diferentes, 0);
}

}  // namespace
