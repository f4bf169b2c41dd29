// A time step allocates nothing: the burn phase and the tail-off of whole
// runs are counted by replacing the global allocation functions of this test
// program, which count only while a phase runs.
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "apoio.h"
#include "ballistics/historico.h"
#include "ballistics/simulacao.h"
#include "grain/grao.h"
#include "input/motor.h"
#include "input/motor_arquivo.h"
#include "input/parametros.h"
#include "input/tabela_pq.h"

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

namespace {

struct Contagem {
  long queima = -1;
  long despressurizacao = -1;
  std::int32_t passos = 0;
};

Contagem contar(const std::string& exemplo, double tol_passo = 0) {
  apoio::DiretorioDeTrabalho dir{"output", "temp"};
  apoio::copiar_exemplo(exemplo, dir.caminho());
  const Parametros p = ler_parametros();
  const Motor motor = motor_da_entrada(p, ModeloCamara::gas, tol_passo);
  TabelaPQ tabela;
  if (p.tab_pq == 1) tabela = ler_tabela_pq();
  const TabelaPQ* t = p.tab_pq == 1 ? &tabela : nullptr;
  Saida console = Saida::criar("console.txt");
  Simulacao s;
  preparar_simulacao(motor, t, s, console);
  Saida historico = abrir_historico("h");
  DestinoHistorico destino(historico);
  DestinoLinhas* const destinos[] = {&destino};

  Contagem c;
  alocacoes = 0;
  contando = true;
  simular_queima(motor, t, s, destinos, console);
  contando = false;
  c.queima = alocacoes;
  if (havera_despressurizacao(motor, s)) {
    alocacoes = 0;
    contando = true;
    simular_despressurizacao(motor, t, s, destinos);
    contando = false;
    c.despressurizacao = alocacoes;
  }
  c.passos = s.camara.i;
  fechar_historico(historico);
  console.fechar();
  return c;
}

TEST(SemAlocacao, PassosDeQueimaEDespressurizacao) {
  for (const char* exemplo : {"knsu_tubular", "knsu_tabela_pq", "bandeirante_coroas",
                              "knsu7030_cilindro_externo"}) {
    Contagem c = contar(exemplo);
    EXPECT_GT(c.passos, 500) << exemplo;
    EXPECT_EQ(c.queima, 0) << exemplo;
    EXPECT_EQ(c.despressurizacao, 0) << exemplo;
    // The error-controlled step, its rejected steps taken again included.
    c = contar(exemplo, 1e-3);
    EXPECT_GT(c.passos, 50) << exemplo;
    EXPECT_EQ(c.queima, 0) << exemplo;
    EXPECT_EQ(c.despressurizacao, 0) << exemplo;
  }
}

TEST(SemAlocacao, FrenteDeAtivacaoSoAlocaAoEscreverQuadros) {
  Contagem c = contar("knsu_frente_ativacao");  // freq 40: 66 frames
  EXPECT_GT(c.passos, 2000);
  // Each frame file is one Saida (its name and its buffer); the steps
  // between frames allocate nothing.
  EXPECT_LE(c.queima, 66 * 4);
}

// A motor whose segments burn two propellants: the groups and the mixture
// are sized in the set-up, the steps only fill them.
TEST(SemAlocacao, MotorDePropelentesDiferentes) {
  const DescricaoMotor m = ler_motor_arquivo(
      (apoio::fonte() / "examples" / "motores" / "duplo_empuxo" / "motor.txt").string());
  ASSERT_TRUE(motor_misto(m));
  const Motor motor = apoio::motor(m);
  Saida console = Saida::nula();
  Simulacao s;
  preparar_simulacao(motor, nullptr, s, console);
  alocacoes = 0;
  contando = true;
  simular_queima(motor, nullptr, s, {}, console);
  ASSERT_TRUE(havera_despressurizacao(motor, s));
  simular_despressurizacao(motor, nullptr, s, {});
  contando = false;
  EXPECT_GT(s.camara.i, 1000);
  EXPECT_EQ(alocacoes, 0);
}

}  // namespace
