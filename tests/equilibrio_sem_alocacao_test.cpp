// An equilibrium solve allocates nothing once its system is prepared: the
// chamber from a cold start, the expansion, and a whole performance whose
// fraction arrays were sized by an earlier call. Counted by replacing the
// global allocation functions of this test program.
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "thermochemistry/desempenho.h"
#include "thermochemistry/especies.h"
#include "thermochemistry/ingredientes.h"

namespace {
bool contando = false;
long alocacoes = 0;
}  // namespace

void* operator new(std::size_t n) {
  if (contando) ++alocacoes;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

TEST(EquilibrioSemAlocacao, ResolverNaoAloca) {
  for (const char* receita : {"KNO3 65, sacarose 35", "AP 68, HTPB 14, Al 18"}) {
    const Receita r = ler_receita(receita, "t", 0);
    SistemaEquilibrio s;
    preparar_sistema(s, especies_embutidas(), r.elementos);
    Desempenho d;
    ASSERT_EQ(calcular_desempenho(s, 50e5, Expansao{false, 8.0}, d), FalhaDesempenho::nenhuma);
    EstadoTermo e;
    alocacoes = 0;
    contando = true;
    s.iniciado = false;
    const bool ph = equilibrio_ph(s, 68.9e5, e);
    const bool ps = equilibrio_ps(s, 1e5, e.s / kR, e);
    const FalhaDesempenho f = calcular_desempenho(s, 30e5, Expansao{true, 101325.0}, d);
    contando = false;
    EXPECT_TRUE(ph && ps && f == FalhaDesempenho::nenhuma) << receita;
    EXPECT_EQ(alocacoes, 0) << receita;
  }
}
