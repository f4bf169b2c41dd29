// The activation front of grain type 4: the cell count and its console lines,
// the area and volume integrated from the profile step by step, the end by
// exhaustion, and the frame files.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "apoio.h"
#include "grain/frente.h"
#include "platform/memoria.h"
#include "grain/grao.h"
#include "text/erro.h"
#include "text/saida.h"

namespace {

namespace fs = std::filesystem;

// Expected areas and volumes use this constant and are compared with EXPECT_DOUBLE_EQ (within 4
// ULPs), because the formulas written out here may round in another order than the scan over the
// cells.
constexpr double kPi = 3.141592653589793;

// Inputs for a grain of type 4. The diameters are twice the radii the tests reason with, and the
// cell count follows from the rest: comprimento / taxa / dt, truncated, plus one. With freq left
// at 0 no frame is written.
MotorEspecificado parametros(double d_externo, double d_alma, double comprimento, double taxa,
                      double dt, std::int32_t freq = 0) {
  MotorEspecificado p;
  p.grao = 4;
  p.d_garganta = 0.01;
  p.d_externo = d_externo;
  p.d_alma = d_alma;
  p.comprimento = comprimento;
  p.taxa_ativacao = taxa;
  p.dt = dt;
  p.freq = freq;
  return p;
}

// Runs in a scratch directory with ./temp/, the working directory of a run,
// and captures the console into a file there.
class Frente : public ::testing::Test {
 protected:
  void SetUp() override {
    console_.emplace(Saida::criar("console.txt"));
  }
  void TearDown() override {
    // Runs before the fixture's members are destroyed, so the console is let go while its
    // directory is still there.
    console_.reset();
  }
  Saida& console() { return *console_; }
  // Closes the console before reading it back, so that the whole text is in the file. Call it
  // last: nothing more can go to the console after it.
  std::string texto_console() {
    console_->fechar();
    return apoio::ler_arquivo(dir_ / "console.txt");
  }
  EstadoGrao preparar(const MotorEspecificado& p) {
    EstadoGrao g;
    preparar_grao(p, g, console());
    return g;
  }

  // Declared before console_, so it is built first and destroyed last; the relative name given to
  // the console in SetUp depends on the directory being entered already.
  apoio::DiretorioDeTrabalho dir_{"temp"};
  std::optional<Saida> console_;
};

TEST_F(Frente, NoveCelulasDeUmNono) {
  // 1 / 0.5 / 0.25 is exactly 8: N = 9.
  MotorEspecificado p = parametros(1.0, 0.2, 1.0, 0.5, 0.25);
  EstadoGrao g = preparar(p);
  EXPECT_EQ(g.ativacao, 9);
  EXPECT_EQ(g.delta_grao, 1.0 / 9);
  EXPECT_EQ(g.x_max, 1.0);
  ASSERT_EQ(g.frente.size(), 9u);
  for (double f : g.frente) EXPECT_EQ(f, 0.1);
  EXPECT_EQ(g.k_queimada, 0);
  EXPECT_EQ(g.n_quadros, 0);
  EXPECT_EQ(texto_console(),
            " delta_grao =   0.111111111111111     \r\n"
            " ativacao =            9\r\n");
}

// The quotient is truncated toward zero before one is added: -1.5 gives -1 + 1 = 0 cells, -4 gives
// -3, and 1 / -infinity is -0, which gives 1. An infinite or NaN quotient, or one too large in
// either direction for the 32-bit count, gives 0. The printed delta_grao is still comprimento / N,
// hence Infinity for 1 / 0 and NaN for 0 / 0.
TEST_F(Frente, QuocienteForaDoAlcanceNaoTemCelulas) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Caso {
    const char* nome;
    double comprimento, taxa, dt;
    std::int32_t N;
    const char* console;
  };
  const Caso casos[] = {
      {"taxa nula", 1.0, 0.0, 0.25, 0,
       " delta_grao =                 Infinity\r\n ativacao =            0\r\n"},
      {"zero sobre zero", 0.0, 0.0, 0.25, 0,
       " delta_grao =                      NaN\r\n ativacao =            0\r\n"},
      {"passo minimo", 1.0, 1.0, 1e-300, 0,
       " delta_grao =                 Infinity\r\n ativacao =            0\r\n"},
      {"passo infinito negado", 1.0, 1.0, -kInf, 1,
       " delta_grao =    1.00000000000000     \r\n ativacao =            1\r\n"},
      {"limite de 32 bits", 2147483647.0, 1.0, 1.0, 0,
       " delta_grao =                 Infinity\r\n ativacao =            0\r\n"},
      {"entre -2 e -1", 1.0, -1.0, 1.0 / 1.5, 0,
       " delta_grao =                 Infinity\r\n ativacao =            0\r\n"},
      {"negativo", 1.0, -0.25, 1.0, -3,
       " delta_grao =  -0.333333333333333     \r\n ativacao =           -3\r\n"},
      {"muito negativo", 1.0, -1.0, 1e-12, 0,
       " delta_grao =                 Infinity\r\n ativacao =            0\r\n"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Each case has a console of its own, since the comparison below is with the whole file.
    Saida console = Saida::criar("caso.txt");
    // With freq = 1 step 1 would be due a frame, so finding none shows that the exhausted front
    // ended the step first.
    MotorEspecificado p = parametros(1.0, 0.2, c.comprimento, c.taxa, c.dt, 1);
    EstadoGrao g;
    preparar_grao(p, g, console);
    console.fechar();
    EXPECT_EQ(g.ativacao, c.N);
    EXPECT_EQ(apoio::ler_arquivo(dir_ / "caso.txt"), c.console);
    // Only the case of the negated infinite step has a cell; the checks below hold for an empty
    // front.
    if (c.N > 0) continue;
    EXPECT_TRUE(g.frente.empty());
    // No cells, no burning area: the burn ends at its first step, frameless.
    EXPECT_EQ(avancar_grao(g, p, 1, 0.01), AvancoGrao::frente_esgotada);
    EXPECT_EQ(g.Ab, 0.0);
    EXPECT_EQ(g.Vc, 0.0);
    EXPECT_EQ(g.n_quadros, 0);
    EXPECT_FALSE(fs::exists(dir_ / "temp" / "00001.txt"));
  }
}

TEST_F(Frente, SemMemoriaParaAsCelulas) {
  // 2^31 cells take 16 GiB: refused by a 32-bit build, and by a 64-bit one
  // on a machine of less than 32 GiB.
  if (sizeof(void*) > 4 && memoria_fisica() / 2 >= (std::uint64_t{16} << 30))
    GTEST_SKIP() << "this machine could hold the cells";
  // One below the length of the 32-bit limit case above: the count still fits, so it is the
  // allocation that fails, not the range check.
  MotorEspecificado p = parametros(1.0, 0.2, 2147483646.0, 1.0, 1.0);  // N = 2147483647
  EstadoGrao g;
  try {
    preparar_grao(p, g, console());
    FAIL() << "sem erro";
  } catch (const ErroES& e) {
    EXPECT_EQ(e.tipo, ErroES::Tipo::memoria);
    EXPECT_EQ(e.arquivo, "entrada.txt");
    EXPECT_EQ(e.campo, "taxa_ativacao");
    EXPECT_NE(std::string(e.what()).find("2147483647 celulas"), std::string::npos) << e.what();
  }
  // The refusal comes before either of the two console lines is written.
  EXPECT_EQ(texto_console(), "");
}

TEST_F(Frente, PrimeirosPassosSoAsCelulasAcesas) {
  const double Ri = 0.1, ds = 0.01;
  MotorEspecificado p = parametros(1.0, 2 * Ri, 1.0, 0.5, 0.25);  // N = 9
  EstadoGrao g = preparar(p);
  const double d = g.delta_grao;

  // The last argument is a burn rate, which the step multiplies by dt; dividing by p.dt makes each
  // lit cell advance by exactly the ds wanted, here 0.04 * 0.25 = 0.01.
  ASSERT_EQ(avancar_grao(g, p, 1, ds / p.dt), AvancoGrao::queimando);
  EXPECT_DOUBLE_EQ(g.frente[0], Ri + ds);
  EXPECT_EQ(g.frente[1], Ri);
  // A single lit cell forms no pair to sum, so step 1 takes half the radius of the last cell
  // instead: 2 * pi * d * (Ri / 2).
  EXPECT_DOUBLE_EQ(g.Ab, kPi * d * Ri);
  const double m = (Ri + ds + Ri) / 2;
  // Nine cells make eight neighbouring pairs, each adding the square of its mean radius: the first
  // has mean 0.105, the other seven are still at Ri.
  EXPECT_DOUBLE_EQ(g.Vc, kPi * d * (m * m + 7 * Ri * Ri));
  EXPECT_LT(g.Vc, g.V0);
  EXPECT_EQ(g.Vc_ant, g.V0);

  ASSERT_EQ(avancar_grao(g, p, 2, ds / p.dt), AvancoGrao::queimando);
  EXPECT_DOUBLE_EQ(g.frente[0], Ri + 2 * ds);
  EXPECT_DOUBLE_EQ(g.frente[1], Ri + ds);
  EXPECT_EQ(g.frente[2], Ri);
  // From step 2 on the lit cells are summed in pairs; here there is one, with mean (0.12 + 0.11) /
  // 2 = 0.115.
  EXPECT_DOUBLE_EQ(g.Ab, 2 * kPi * d * ((Ri + 2 * ds + Ri + ds) / 2));
  EXPECT_DOUBLE_EQ(g.x, 2 * ds);
}

TEST_F(Frente, UmaCelula) {
  struct Caso {
    // With N = 1 the volume stays 0, as there is no pair of cells. At step 1 the last cell is also
    // the lit one, so the area uses its grown radius, 0.2. After that only a cell burning through
    // can add area, and it does so in that one step.
    const char* nome;
    double Re;
    std::int32_t passo_final;
  };
  // ds = 0.1 per step from Ri = 0.1.
  const Caso casos[] = {
      {"sem queimar", 1.0, 2},      // step 2 sums nothing
      {"queima no passo 2", 0.25, 3},  // 0.3 > 0.25: step 2 counts Re
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    MotorEspecificado p = parametros(2 * c.Re, 0.2, 1.0, 1.0, 2.0);  // q = 0.5: N = 1
    EstadoGrao g = preparar(p);
    ASSERT_EQ(g.ativacao, 1);
    EXPECT_EQ(g.delta_grao, 1.0);
    std::int32_t i = 0;
    while (avancar_grao(g, p, ++i, 0.05) == AvancoGrao::queimando) {
      // Also keeps the loop finite should the front never report its end.
      ASSERT_LT(i, c.passo_final);
      EXPECT_EQ(g.Vc, 0.0);
      if (i == 1) {
        EXPECT_DOUBLE_EQ(g.Ab, kPi * 1.0 * 0.2);
      } else {
        EXPECT_DOUBLE_EQ(g.Ab, 2 * kPi * 1.0 * c.Re);
      }
    }
    EXPECT_EQ(i, c.passo_final);
    EXPECT_EQ(g.Ab, 0.0);
  }
}

// The step that finds the front exhausted ends the burn before anything
// else: it writes no frame, even when freq divides its number.
TEST_F(Frente, PassoEsgotadoNaoEscreveQuadro) {
  struct Caso {
    std::int32_t freq;
    std::int32_t quadros;  ///< frames written by step 1, the only burning one
  };
  const Caso casos[] = {{1, 1}, {2, 0}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.freq);
    // Frames of the previous case would otherwise satisfy, or spoil, the checks on which files
    // exist.
    fs::remove_all(dir_ / "temp");
    fs::create_directory(dir_ / "temp");
    MotorEspecificado p = parametros(2.0, 0.2, 1.0, 1.0, 2.0, c.freq);  // N = 1
    EstadoGrao g = preparar(p);
    ASSERT_EQ(avancar_grao(g, p, 1, 0.05), AvancoGrao::queimando);
    ASSERT_EQ(avancar_grao(g, p, 2, 0.05), AvancoGrao::frente_esgotada);
    EXPECT_EQ(g.n_quadros, c.quadros);
    EXPECT_EQ(fs::exists(dir_ / "temp" / "00001.txt"), c.quadros == 1);
    EXPECT_FALSE(fs::exists(dir_ / "temp" / "00002.txt"));
  }
}

TEST_F(Frente, VariasCelulasQueimamNoMesmoPasso) {
  const double Ri = 0.1, Re = 0.5;
  MotorEspecificado p = parametros(2 * Re, 2 * Ri, 1.0, 0.5, 0.25);  // N = 9, dt 0.25
  EstadoGrao g = preparar(p);
  const double d = g.delta_grao;
  for (std::int32_t i = 1; i <= 4; ++i) avancar_grao(g, p, i, 0.01 / p.dt);
  EXPECT_EQ(g.k_queimada, 0);

  // Cells 1 to 4 pass Re together; cell 5, just lit, does not.
  ASSERT_EQ(avancar_grao(g, p, 5, 0.395 / p.dt), AvancoGrao::queimando);
  EXPECT_EQ(g.k_queimada, 4);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(g.frente[k], Re);
  EXPECT_DOUBLE_EQ(g.frente[4], 0.495);
  EXPECT_DOUBLE_EQ(g.Ab, 2 * kPi * d * (4 * Re));

  // The next step counts them no more.
  ASSERT_EQ(avancar_grao(g, p, 6, 0.001 / p.dt), AvancoGrao::queimando);
  EXPECT_EQ(g.k_queimada, 4);
  // Only the pair of cells 5 and 6 is left: 0.495 + 0.001 and 0.1 + 0.001.
  EXPECT_DOUBLE_EQ(g.Ab, 2 * kPi * d * ((0.496 + 0.101) / 2));
}

// Cell 1 goes 0.25, 0.40, 0.55 and is clamped to 0.5 at step 3; cell 2 follows one step later,
// when cell 3 stands at 0.40. Pairs are summed from k_queimada + 2 on, so with two of three cells
// burnt there is none left.
TEST_F(Frente, SemIntervaloDepoisDaPenultimaCelula) {
  const double Ri = 0.1, Re = 0.5;
  MotorEspecificado p = parametros(2 * Re, 2 * Ri, 1.0, 1.0, 0.5);  // q = 2: N = 3
  EstadoGrao g = preparar(p);
  ASSERT_EQ(g.ativacao, 3);
  const double d = g.delta_grao;
  const double ds = 0.15;
  for (std::int32_t i = 1; i <= 3; ++i) {
    ASSERT_EQ(avancar_grao(g, p, i, ds / p.dt), AvancoGrao::queimando);
  }
  EXPECT_EQ(g.k_queimada, 1);
  // Cell 2 burns through at step 4: only its Re is left to count.
  ASSERT_EQ(avancar_grao(g, p, 4, ds / p.dt), AvancoGrao::queimando);
  EXPECT_EQ(g.k_queimada, 2);
  EXPECT_DOUBLE_EQ(g.Ab, 2 * kPi * d * Re);
  const double m = (Re + 0.4) / 2;
  EXPECT_DOUBLE_EQ(g.Vc, kPi * d * (Re * Re + m * m));
  // Step 5 burns no cell through: no area although cell 3 is still below Re.
  EXPECT_EQ(avancar_grao(g, p, 5, 0.01 / p.dt), AvancoGrao::frente_esgotada);
  EXPECT_EQ(g.Ab, 0.0);
  EXPECT_LT(g.frente[2], Re);
}

// The distance burnt passes the length (0.1) long before the web of 1.9 is consumed, so the end
// must come from fim_da_queima, while the front itself still reports burning.
TEST_F(Frente, AlmaMaisEspessaQueOComprimentoTerminaPorX) {
  MotorEspecificado p = parametros(4.0, 0.2, 0.1, 1.0, 0.02);  // q = 5: N = 6
  EstadoGrao g = preparar(p);
  std::int32_t i = 0;
  do {
    ++i;
    ASSERT_LE(i, 10);
    ASSERT_EQ(avancar_grao(g, p, i, 0.03 / p.dt), AvancoGrao::queimando);
  } while (fim_da_queima(g, p.grao, p.tol) == nullptr);
  // x goes 0.03, 0.06, 0.09, 0.12.
  EXPECT_EQ(i, 4);  // x = 0.12 > L
  EXPECT_EQ(g.k_queimada, 0);
  EXPECT_GT(g.Ab, 0.0);
}

TEST_F(Frente, QuadrosACadaFreqPassos) {
  // N = 5, delta_grao = 0.2, Ri = 0.125, ds = 0.125: every value exact.
  MotorEspecificado p = parametros(2.0, 0.25, 1.0, 1.0, 0.25, 3);
  EstadoGrao g = preparar(p);
  ASSERT_EQ(g.ativacao, 5);
  // Steps 3, 6 and 9 are due a frame; the tenth shows that no fourth one appears. Cells start to
  // burn through at step 8, but the front is still burning at step 10.
  for (std::int32_t i = 1; i <= 10; ++i) {
    ASSERT_EQ(avancar_grao(g, p, i, 0.125 / p.dt), AvancoGrao::queimando);
    EXPECT_EQ(g.n_quadros, i / 3);
    if (i == 3) {
      EXPECT_EQ(apoio::ler_arquivo(dir_ / "temp" / "00001.txt"),
                "   0.000000000000000E+000  0.500000000000000     \r\n"
                "   0.200000000000000       0.375000000000000     \r\n"
                "   0.400000000000000       0.250000000000000     \r\n"
                "   0.600000000000000       0.125000000000000     \r\n"
                "   0.800000000000000       0.125000000000000     \r\n"
                "    1.00000000000000       0.125000000000000     \r\n");
    }
  }
  EXPECT_TRUE(fs::exists(dir_ / "temp" / "00001.txt"));
  EXPECT_TRUE(fs::exists(dir_ / "temp" / "00002.txt"));
  EXPECT_TRUE(fs::exists(dir_ / "temp" / "00003.txt"));
  EXPECT_FALSE(fs::exists(dir_ / "temp" / "00004.txt"));
  // Every frame has N + 1 records, the last one at L with the radius of cell N.
  std::vector<std::string> linhas =
      apoio::linhas_crlf(apoio::ler_arquivo(dir_ / "temp" / "00003.txt"));
  // Six records and the empty piece after the last line end.
  ASSERT_EQ(linhas.size(), 7u);
  // The position fills the first 25 characters of a record; the radius is what follows.
  EXPECT_EQ(linhas[5].substr(25), linhas[4].substr(25));
  EXPECT_EQ(linhas[6], "");
}

// Zero turns the frames off; it must never be used as a divisor of the step number.
TEST_F(Frente, FreqZeroNaoEscreveQuadros) {
  MotorEspecificado p = parametros(2.0, 0.25, 1.0, 1.0, 0.25, 0);
  EstadoGrao g = preparar(p);
  for (std::int32_t i = 1; i <= 6; ++i) avancar_grao(g, p, i, 0.1);
  EXPECT_EQ(g.n_quadros, 0);
  EXPECT_TRUE(fs::is_empty(dir_ / "temp"));
}

// The frame writer does not create ./temp/: its absence is an error naming the frame's file, and
// it stops the step.
TEST_F(Frente, SemDiretorioDeQuadrosParaOCalculo) {
  fs::remove(dir_ / "temp");
  MotorEspecificado p = parametros(2.0, 0.25, 1.0, 1.0, 0.25, 1);
  EstadoGrao g = preparar(p);
  try {
    avancar_grao(g, p, 1, 0.1);
    FAIL() << "sem erro";
  } catch (const ErroES& e) {
    EXPECT_EQ(e.tipo, ErroES::Tipo::saida);
    EXPECT_EQ(e.arquivo, "./temp/00001.txt");
  }
}

// Jumps from step 5 to the largest 32-bit number. All five cells are lit by then, so the work of a
// step is bounded by N and not by its number, and freq equal to that number makes the frame due.
TEST_F(Frente, PassoNoLimiteDe32Bits) {
  constexpr std::int32_t kMaximo = std::numeric_limits<std::int32_t>::max();
  MotorEspecificado p = parametros(2.0, 0.25, 1.0, 1.0, 0.25, kMaximo);  // N = 5
  EstadoGrao g = preparar(p);
  for (std::int32_t i = 1; i <= 5; ++i) avancar_grao(g, p, i, 0.01);
  EXPECT_EQ(avancar_grao(g, p, kMaximo, 0.01), AvancoGrao::queimando);
  EXPECT_EQ(g.n_quadros, 1);
  EXPECT_TRUE(fs::exists(dir_ / "temp" / "00001.txt"));
}

// Five digits are a minimum, filled with zeros on the left; longer numbers keep all their digits,
// so no two frames share a name.
TEST(NumeroQuadro, Texto) {
  struct Caso {
    std::int32_t numero;
    const char* texto;
  };
  const Caso casos[] = {
      {1, "00001"},      {9, "00009"},       {10, "00010"},
      {99, "00099"},     {100, "00100"},     {9999, "09999"},
      {10000, "10000"},  {99999, "99999"},   {100000, "100000"},
      {2147483647, "2147483647"},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(texto_numero_quadro(c.numero), c.texto) << c.numero;
  }
  EXPECT_EQ(caminho_quadro(1), "./temp/00001.txt");
  EXPECT_EQ(caminho_quadro(123456), "./temp/123456.txt");
}

}  // namespace
