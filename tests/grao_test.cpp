// Grain types 1, 2, 3, 5, 6 and the types outside 1 to 6: set-up, burning
// area and free volume as the grain burns back, and the burn-out test with
// the console messages of type 6.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "apoio.h"
#include "grain/grao.h"
#include "text/saida.h"

namespace {

constexpr double kPi = 3.141592653589793;

MotorEspecificado parametros(std::int32_t tipo, double d_externo, double d_alma, double comprimento,
                      double dt = 1.0) {
  MotorEspecificado p;
  p.grao = tipo;
  p.d_garganta = 0.01;
  p.d_externo = d_externo;
  p.d_alma = d_alma;
  p.comprimento = comprimento;
  p.dt = dt;
  return p;
}

// A console that writes to a scratch file, read back once closed.
class ConsoleCapturado {
 public:
  ConsoleCapturado() : saida_(Saida::criar((dir_ / "console.txt").string())) {}
  Saida& saida() { return saida_; }
  std::string texto() {
    saida_.fechar();
    return apoio::ler_arquivo(dir_ / "console.txt");
  }

 private:
  apoio::DiretorioTemporario dir_;
  Saida saida_;
};

TEST(Grao, PreparacaoPorTipo) {
  struct Caso {
    std::int32_t tipo;
    double x_max;
  };
  // d_externo 1, d_alma 0.5, comprimento 2: Re - Ri = 0.25, (de - da)/4 = 0.125.
  const Caso casos[] = {{0, 2.0}, {1, 2.0}, {2, 0.25}, {3, 0.125},
                        {5, 2.0}, {6, 2.0}, {7, 2.0}, {-1, 2.0}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo);
    ConsoleCapturado console;
    EstadoGrao g;
    g.x = 9;  // leftovers of an earlier state must not survive
    preparar_grao(parametros(c.tipo, 1.0, 0.5, 2.0), g, console.saida());
    EXPECT_EQ(g.Re, 0.5);
    EXPECT_EQ(g.Ri, 0.25);
    EXPECT_EQ(g.L, 2.0);
    EXPECT_EQ(g.x_max, c.x_max);
    EXPECT_EQ(g.x, 0.0);
    EXPECT_DOUBLE_EQ(g.At, kPi * 0.01 * 0.01 / 4);
    EXPECT_DOUBLE_EQ(g.V0, kPi * 0.25 * 2.0 / 4);
    EXPECT_EQ(g.Vc, g.V0);
    EXPECT_DOUBLE_EQ(g.Ab, kPi / 4);
    EXPECT_TRUE(g.frente.empty());
    EXPECT_EQ(console.texto(), "");
  }
}

TEST(Grao, Tipo1SemAlmaVolumeCresceComAFace) {
  ConsoleCapturado console;
  MotorEspecificado p = parametros(1, 0.1, 0.0, 0.3, 0.5);
  EstadoGrao g;
  preparar_grao(p, g, console.saida());
  EXPECT_EQ(g.Vc, 0.0);
  const double face = g.Ab;
  double vc_anterior = g.Vc;
  for (std::int32_t i = 1; i <= 5; ++i) {
    EXPECT_EQ(avancar_grao(g, p, i, 0.02), AvancoGrao::queimando);
    EXPECT_EQ(g.Vc_ant, vc_anterior);
    EXPECT_EQ(g.Ab, face);
    EXPECT_DOUBLE_EQ(g.x, 0.01 * i);
    EXPECT_DOUBLE_EQ(g.Vc, g.x * kPi / 4 * 0.1 * 0.1);
    vc_anterior = g.Vc;
  }
}

TEST(Grao, Tipo2QueimaSoQuandoXPassaAEspessura) {
  ConsoleCapturado console;
  // Re - Ri = 0.25, steps of 0.125: x = 0.125, 0.25 (equal: still burning), 0.375.
  MotorEspecificado p = parametros(2, 1.0, 0.5, 2.0, 0.5);
  EstadoGrao g;
  preparar_grao(p, g, console.saida());
  const bool esperado[] = {false, false, true};
  for (std::int32_t i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    avancar_grao(g, p, i, 0.25);
    const double ri = 0.25 + g.x;
    EXPECT_DOUBLE_EQ(g.Ab, 2 * kPi * 2.0 * ri);
    EXPECT_DOUBLE_EQ(g.Vc, g.V0 + kPi * 2.0 * (ri * ri - 0.25 * 0.25));
    EXPECT_EQ(fim_da_queima(g, p.grao, p.tol) != nullptr, esperado[i - 1]);
  }
  EXPECT_EQ(g.x, 0.375);
  EXPECT_EQ(console.texto(), "");
}

TEST(Grao, Tipo3CurtoQueimaAlemDeMeioComprimento) {
  ConsoleCapturado console;
  // L = 0.2 < Re - Ri = 0.4; x_max = 0.2, so the burn goes on after x > L/2
  // with a negative remaining length.
  const double Re = 0.5, Ri = 0.1, L = 0.2;
  MotorEspecificado p = parametros(3, 1.0, 0.2, L, 1.0);
  EstadoGrao g;
  preparar_grao(p, g, console.saida());
  EXPECT_DOUBLE_EQ(g.x_max, 0.2);
  bool passou_meio = false;
  std::int32_t i = 0;
  do {
    ++i;
    ASSERT_LE(i, 10);
    avancar_grao(g, p, i, 0.03);
    const double ri = Ri + g.x, re = Re - g.x, l = L - 2 * g.x;
    const double queimado = kPi * (Re * Re - Ri * Ri) * L - kPi * (re * re - ri * ri) * l;
    EXPECT_NEAR(g.Vc, g.V0 + queimado, 1e-14) << "passo " << i;
    if (i == 1) {
      EXPECT_GT(g.Vc, g.V0);
    }
    if (g.x > L / 2) {
      passou_meio = true;
      EXPECT_LT(l, 0.0);
    }
  } while (fim_da_queima(g, p.grao, p.tol) == nullptr);
  EXPECT_TRUE(passou_meio);
  EXPECT_GT(g.x, 0.2);
  EXPECT_LE(g.x - 0.03, 0.2);
}

TEST(Grao, Tipo5TerminaPelaAreaMinima) {
  struct Caso {
    const char* nome;
    double d_externo, comprimento;
    double x_zero;  // where Ab = 2 pi re (L + Re - 3x) reaches zero
  };
  const Caso casos[] = {
      {"longo", 0.1, 0.2, 0.05},                // L >= 2 Re: at x = Re
      {"curto", 0.1, 0.05, (0.05 + 0.05) / 3},  // at (L + Re)/3, past L/2
  };
  const double tol = 1e-6;
  const double ds = 1e-4;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ConsoleCapturado console;
    MotorEspecificado p = parametros(5, c.d_externo, 0.0, c.comprimento, 1.0);
    p.tol = tol;
    EstadoGrao g;
    preparar_grao(p, g, console.saida());
    const double Re = g.Re;
    double ab_anterior = g.Ab;
    std::int32_t i = 0;
    while (true) {
      ++i;
      ASSERT_LT(i, 100000);
      avancar_grao(g, p, i, ds);
      const double re = Re - g.x;
      EXPECT_NEAR(g.Ab, 2 * kPi * re * (c.comprimento + Re - 3 * g.x), 1e-15);
      EXPECT_NEAR(g.Vc, kPi * (Re * Re * c.comprimento - re * re * (c.comprimento - 2 * g.x)),
                  1e-15);
      if (fim_da_queima(g, p.grao, p.tol) != nullptr) break;
      EXPECT_GE(g.Ab, tol);
      ab_anterior = g.Ab;
    }
    EXPECT_LT(g.Ab, tol);
    EXPECT_GE(ab_anterior, tol);
    EXPECT_NEAR(g.x, c.x_zero, 2 * ds);
    EXPECT_EQ(console.texto(), "");
  }
}

TEST(Grao, Tipo6MensagensDeQueima) {
  struct Caso {
    const char* nome;
    double d_externo, d_alma, comprimento, ds;
    std::int32_t passo_final;
    const char* mensagem;
  };
  const Caso casos[] = {
      // Re - Ri = 0.25 reached exactly at step 2; L/2 = 1.
      {"alma", 1.0, 0.5, 2.0, 0.125, 2, "x > (Re-Ri)"},
      // L/2 = 0.125 < Re - Ri = 0.25; x = 0.125 is not past it, 0.1875 is.
      {"comprimento", 1.0, 0.5, 0.25, 0.0625, 3, "x > L/2"},
      // Both limits passed by the same step: the core test comes first.
      {"alma e comprimento", 1.0, 0.5, 0.4, 0.125, 2, "x > (Re-Ri)"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ConsoleCapturado console;
    MotorEspecificado p = parametros(6, c.d_externo, c.d_alma, c.comprimento, 1.0);
    EstadoGrao g;
    preparar_grao(p, g, console.saida());
    std::int32_t i = 0;
    const char* fim = nullptr;
    do {
      ++i;
      ASSERT_LE(i, 10);
      avancar_grao(g, p, i, c.ds);
      const double ri = g.Ri + g.x, l = g.L - 2 * g.x;
      EXPECT_DOUBLE_EQ(g.Ab, 2 * kPi * (ri * l + g.Re * g.Re - ri * ri));
      EXPECT_DOUBLE_EQ(g.Vc, g.V0 + kPi * g.L * (ri * ri - g.Ri * g.Ri));
    } while ((fim = fim_da_queima(g, p.grao, p.tol)) == nullptr);
    EXPECT_EQ(i, c.passo_final);
    EXPECT_STREQ(fim, c.mensagem);
  }
}

TEST(Grao, TiposForaDaTabelaNaoMudamAGeometria) {
  for (std::int32_t tipo : {0, 7}) {
    SCOPED_TRACE(tipo);
    ConsoleCapturado console;
    MotorEspecificado p = parametros(tipo, 1.0, 0.5, 0.5, 1.0);
    EstadoGrao g;
    preparar_grao(p, g, console.saida());
    const double ab = g.Ab, vc = g.Vc;
    const bool esperado[] = {false, false, true};  // x = 0.25, 0.5 (= L), 0.75
    for (std::int32_t i = 1; i <= 3; ++i) {
      avancar_grao(g, p, i, 0.25);
      EXPECT_EQ(g.Ab, ab);
      EXPECT_EQ(g.Vc, vc);
      EXPECT_EQ(fim_da_queima(g, p.grao, p.tol) != nullptr, esperado[i - 1]);
    }
    EXPECT_EQ(console.texto(), "");
  }
}

}  // namespace
