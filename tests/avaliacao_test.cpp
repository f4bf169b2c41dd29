// The nozzle and burn powers at a pressure, paired into two-lane calls and
// kept from one evaluation to the next, against the one-power-at-a-time forms
// of bocal.h: the same bits for every pressure and rule, and never a kept
// evaluation where the rule or the pressure's bits differ.
#include "ballistics/avaliacao.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "propellant/matematica.h"

namespace {

std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// The same bits, or both NaN: of two NaN operands x86 hands on the first, and
// which one is first is the compiler's choice for a product, so the payload of
// a NaN is not the formula's; the files print every NaN alike.
testing::AssertionResult mesmo(double obtido, double esperado) {
  if (bits(obtido) == bits(esperado) || (std::isnan(obtido) && std::isnan(esperado))) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << obtido << " (bits " << std::hex << bits(obtido)
                                     << ") against " << esperado << " (bits "
                                     << bits(esperado) << ")";
}

constexpr double kPatm = 101325;
constexpr double kN = 0.32;

// A small KNSu motor.
CondicoesBocal condicoes(double At = 7e-5) {
  return {.prop = 0, .Et = 0.95, .p_atm = kPatm, .Cd = 0.95, .At = At, .gas_fixo = false, .gas = {}};
}

// What the nozzle at p is, one power at a time.
EstadoBocal referencia(const CondicoesBocal& c, double p, RegraMach regra) {
  EstadoBocal b;
  b.p = p;
  b.gas = propriedades_com_eficiencia(c.prop, p, c.Et);
  b.M = mach_expansao(p, c.p_atm, b.gas.k);
  if (regra == RegraMach::tentativa) b.M = mach_tentativa(b.M);
  b.fluxo_massa = fluxo_massa_bocal(p, b.M, b.gas.k, b.gas.R, b.gas.T_chama, c.Cd, c.At);
  return b;
}

const char* nome(RegraMach regra) {
  return regra == RegraMach::tentativa ? "tentativa" : "como_vem";
}

void conferir(const EstadoBocal& obtido, const EstadoBocal& esperado, const char* onde) {
  SCOPED_TRACE(onde);
  EXPECT_EQ(bits(obtido.p), bits(esperado.p));
  EXPECT_TRUE(mesmo(obtido.gas.k, esperado.gas.k));
  EXPECT_TRUE(mesmo(obtido.gas.R, esperado.gas.R));
  EXPECT_TRUE(mesmo(obtido.gas.T_chama, esperado.gas.T_chama));
  EXPECT_TRUE(mesmo(obtido.gas.fracao_condensada, esperado.gas.fracao_condensada));
  EXPECT_TRUE(mesmo(obtido.M, esperado.M)) << "Mach";
  EXPECT_TRUE(mesmo(obtido.fluxo_massa, esperado.fluxo_massa)) << "flow";
}

void conferir(const PotenciasQueima& w, double p, double n) {
  EXPECT_TRUE(mesmo(w.Pn, potencia(p, n)));
  EXPECT_TRUE(mesmo(w.Pn1, potencia(p, n + 1)));
}

// Below ambient (NaN Mach), at it (Mach 0), unchoked, at the choking
// pressure's neighbourhood, choked, and pressures spread over a run.
std::vector<double> pressoes() {
  std::vector<double> v = {0.0,    -0.0,   5e4,    kPatm, std::nextafter(kPatm, 0.0),
                           std::nextafter(kPatm, 1e9),  1.2e5, 1.8e5, 1.9e5,
                           2e5,    1e6,    7e6,    2e7};
  std::mt19937_64 gerador(31);
  for (int i = 0; i < 2000; ++i) {
    v.push_back(static_cast<double>(gerador() >> 11) * 0x1p-53 * 1.2e7);
  }
  return v;
}

TEST(Avaliacao, CadaPressaoComOsBitsDasPotenciasUmaAUma) {
  for (const RegraMach regra : {RegraMach::como_vem, RegraMach::tentativa}) {
    for (const double p : pressoes()) {
      SCOPED_TRACE(testing::Message() << nome(regra) << " at " << p);
      MemoriaBocal memoria;
      preparar_memoria(memoria, condicoes());
      conferir(avaliar_bocal(memoria, p, regra), referencia(condicoes(), p, regra),
               "tail-off pairing");
      MemoriaBocal outra;
      preparar_memoria(outra, condicoes());
      const AvaliacaoQueima q = avaliar_queima(outra, p, kN, regra);
      conferir(q.bocal, referencia(condicoes(), p, regra), "burning pairing");
      conferir(q.potencias, p, kN);
      if (HasFailure()) return;
    }
  }
}

// A second evaluation after a first one, each row with what the first leaves
// in the memory and whether the second may take it; the second must always
// have the bits of a fresh evaluation.
TEST(Avaliacao, OQueFicaGuardadoSoServeAMesmaPressaoERegra) {
  struct Caso {
    const char* nome;
    double p1;
    RegraMach regra1;
    double p2;
    RegraMach regra2;
  } casos[] = {
      {"same pressure, trial then final", 3e6, RegraMach::tentativa, 3e6, RegraMach::como_vem},
      {"same pressure, final then start", 3e6, RegraMach::como_vem, 3e6, RegraMach::como_vem},
      {"next double up", 3e6, RegraMach::como_vem, std::nextafter(3e6, 1e9),
       RegraMach::como_vem},
      {"ambient, Mach 0 kept, trial wants 0.1", kPatm, RegraMach::como_vem, kPatm,
       RegraMach::tentativa},
      {"below ambient, NaN kept, trial wants 0.1", 9e4, RegraMach::como_vem, 9e4,
       RegraMach::tentativa},
      {"ambient, replaced trial not kept", kPatm, RegraMach::tentativa, kPatm,
       RegraMach::como_vem},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    MemoriaBocal memoria;
    preparar_memoria(memoria, condicoes());
    avaliar_bocal(memoria, c.p1, c.regra1);
    MemoriaBocal para_queima = memoria;
    conferir(avaliar_bocal(memoria, c.p2, c.regra2), referencia(condicoes(), c.p2, c.regra2),
             "tail-off");
    const AvaliacaoQueima q = avaliar_queima(para_queima, c.p2, kN, c.regra2);
    conferir(q.bocal, referencia(condicoes(), c.p2, c.regra2), "burning");
    conferir(q.potencias, c.p2, kN);
  }
}

TEST(Avaliacao, OutrasCondicoesDescartamOQueFicouGuardado) {
  MemoriaBocal memoria;
  preparar_memoria(memoria, condicoes());
  avaliar_bocal(memoria, 3e6, RegraMach::como_vem);
  // The same conditions again keep it; another throat does not.
  preparar_memoria(memoria, condicoes());
  EXPECT_TRUE(memoria.guardado);
  preparar_memoria(memoria, condicoes(8e-5));
  conferir(avaliar_bocal(memoria, 3e6, RegraMach::como_vem),
           referencia(condicoes(8e-5), 3e6, RegraMach::como_vem), "new throat");
}

}  // namespace
