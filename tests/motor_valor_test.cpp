// The motor as one value: its kind is the alternative it holds, never a
// value of entrada.txt, and a run in memory writes no frame of its own.
#include <filesystem>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "apoio.h"
#include "ballistics/simulacao.h"
#include "input/parametros.h"
#include "motor/motor.h"
#include "report/resultados.h"
#include "text/saida.h"

namespace {

// A grain type or a propellant outside the known ones is warned about and
// run as it always was: still the motor of entrada.txt, with its echo of
// the 22 values, no segment columns, no bands and no groups.
TEST(MotorValor, ValoresDesconhecidosSaoOMotorDeEntrada) {
  struct Caso {
    std::int32_t grao;
    std::int32_t prop;
  } casos[] = {{0, 0}, {0, -1}, {7, 0}, {-1, 4}, {2, -1}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.grao) + " " + std::to_string(c.prop));
    Parametros p = apoio::parametros_knsu_tubular();
    p.grao = c.grao;
    p.prop = c.prop;
    p.max_passos = 40;
    const Motor motor = motor_da_entrada(p);
    ASSERT_TRUE(std::holds_alternative<MotorEspecificado>(motor.tipo));
    EXPECT_EQ(com_massa_embarcada(motor), c.grao >= 1 && c.grao <= 6);
    const apoio::CorridaEmMemoria r = apoio::correr_em_memoria(motor);
    EXPECT_TRUE(r.simulacao.colunas_motor.empty());
    EXPECT_TRUE(r.simulacao.mistura.grupos.empty());
    ASSERT_FALSE(r.linhas.empty());
    // No table and no band: every row burns by the file's a and n.
    for (const LinhaHistorico& l : r.linhas) {
      ASSERT_EQ(l.a, p.a);
      ASSERT_EQ(l.n, p.n);
    }
    apoio::DiretorioDeTrabalho dir{"output"};
    escrever_resultados(motor, r.simulacao.totais);
    const std::string relatorio =
        apoio::ler_arquivo(dir / "output" / (titulo_aparado(p) + "_resultados.txt"));
    EXPECT_NE(relatorio.find("PARAMETROS DE ENTRADA"), std::string::npos);
  }
}

// The single run writes the activation front's frames every freq steps; the
// same motor run in memory (a sweep's case, the Python module) writes none,
// and leaves the motor it was given as it was.
TEST(MotorValor, EmMemoriaSemQuadros) {
  apoio::DiretorioDeTrabalho dir{"output", "temp"};
  apoio::copiar_exemplo("knsu_frente_ativacao", dir.caminho());
  const Parametros p = ler_parametros();
  ASSERT_GT(p.freq, 0);
  const Motor motor = motor_da_entrada(p);
  const auto quadros = [&] {
    std::size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir / "temp")) {
      (void)e;
      ++n;
    }
    return n;
  };
  Simulacao s;
  simular_em_memoria(motor, nullptr, s, {});
  EXPECT_EQ(s.grao.n_quadros, 0);
  EXPECT_EQ(quadros(), 0u);
  EXPECT_EQ(std::get<MotorEspecificado>(motor.tipo).freq, p.freq);

  Saida console = Saida::nula();
  Simulacao escrita;
  preparar_simulacao(motor, nullptr, escrita, console);
  simular_queima(motor, nullptr, escrita, {}, console);
  EXPECT_GT(escrita.grao.n_quadros, 0);
  EXPECT_EQ(quadros(), static_cast<std::size_t>(escrita.grao.n_quadros));
}

}  // namespace
