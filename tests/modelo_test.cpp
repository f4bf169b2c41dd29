// The whole-mixture model (--modelo mistura): the chamber is fed the whole
// burnt mass, since the fits' R and T already belong to the whole mixture of
// products. Checked against a peer tool's published runs of the same grains,
// against the chamber's own mass balance, and for the usual run left as it
// was.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apoio.h"
#include "ballistics/bocal.h"
#include "grain/grao.h"
#include "input/parametros.h"
#include "propellant/propriedades.h"

namespace {

/// The grains the peer ran with its own single-phase KNSu data, ideal
/// expansion and no losses: propellant 0, Cd = Et = 1, throat 10 mm, grain
/// 50 / 20 / 100 mm, a = 1.00731e-4, n = 0.319, steps of 1 ms; run under
/// the whole-mixture model.
MotorEspecificado motor_do_par(std::int32_t grao, double rho_p) {
  MotorEspecificado p = apoio::especificado_knsu_tubular();
  p.grao = grao;
  p.rho_p = rho_p;
  p.a = 1.00731e-4;
  p.n = 0.319;
  p.Cd = 1;
  p.Et = 1;
  return p;
}

struct MotorDoPar {
  const char* nome;
  std::int32_t grao;
  double rho_p;
  double p_max_par;    ///< Pa, the peer's peak chamber pressure
  double impulso_par;  ///< N s, the peer's total impulse
};

const MotorDoPar kMotoresDoPar[] = {
    {"tubular com coroas (tipo 6)", 6, 1749, 2.744e6, 400.1},
    {"so a alma (tipo 2)", 2, 1800, 4.370e6, 402.9},
};

TEST(ModeloMistura, PressaoEImpulsoDoPar) {
  for (const MotorDoPar& m : kMotoresDoPar) {
    SCOPED_TRACE(m.nome);
    const apoio::CorridaEmMemoria c = apoio::correr_em_memoria(apoio::motor(motor_do_par(m.grao, m.rho_p), ModeloCamara::mistura));
    ASSERT_EQ(c.simulacao.fim, FimQueima::queimou);
    const TotaisSimulacao& t = c.simulacao.totais;
    // Pressure, which sizes the casing, within 3 %; the impulse within 6 %:
    // the fitted ratio of specific heats (about 1.05) expands further than
    // the peer's 1.13.
    EXPECT_NEAR(t.pressao_maxima, m.p_max_par, 0.03 * m.p_max_par);
    EXPECT_NEAR(t.impulso_total, m.impulso_par, 0.06 * m.impulso_par);
    // The usual model of the same motor peaks near half of that.
    const apoio::CorridaEmMemoria g =
        apoio::correr_em_memoria(apoio::motor(motor_do_par(m.grao, m.rho_p), ModeloCamara::gas));
    EXPECT_LT(g.simulacao.totais.pressao_maxima, 0.6 * t.pressao_maxima);
  }
}

// What burns leaves through the nozzle, fills the chamber, or fills the
// volume the burning frees: the burning residual takes that gas,
// Ab a P^(n+1) / (R T) a step, besides the change of P V / (R T) in the
// chamber's store, so the ejected mass comes out below the loaded mass by
// about that much.
TEST(ModeloMistura, BalancoDeMassa) {
  for (const MotorDoPar& m : kMotoresDoPar) {
    SCOPED_TRACE(m.nome);
    const MotorEspecificado p = motor_do_par(m.grao, m.rho_p);
    const apoio::CorridaEmMemoria c = apoio::correr_em_memoria(apoio::motor(p, ModeloCamara::mistura));
    const Simulacao& s = c.simulacao;
    ASSERT_TRUE(c.despressurizou);
    const auto RT = [&](double P) {
      const PropriedadesGas g = propriedades_com_eficiencia(p.prop, P, p.Et);
      return g.R * g.T_chama;
    };
    double ejetada = 0, produzida = 0, volume_liberado = 0;
    for (const LinhaHistorico& l : c.linhas) {
      ejetada += l.fmt;
      if (l.r == 0) continue;  // tail-off
      const double Ab = l.K * s.grao.At;
      produzida += p.rho_p * Ab * l.r * p.dt;
      volume_liberado += Ab * l.r * l.p / RT(l.p) * p.dt;
    }
    ejetada *= p.dt;
    EXPECT_DOUBLE_EQ(ejetada, p.dt * s.totais.soma_fluxo_massa);
    const double carregada = massa_embarcada(apoio::motor(p));
    // The grain burns all its propellant, to the discretisation of the steps.
    EXPECT_NEAR(produzida, carregada, 0.002 * carregada);
    const double no_inicio = p.p_atm * s.grao.V0 / RT(p.p_atm);
    const double no_fim = s.camara.p * s.grao.Vc_ant / RT(s.camara.p);
    EXPECT_NEAR(ejetada + volume_liberado + no_fim - no_inicio, produzida, 0.001 * produzida);
    // The whole burnt mass: within half a percent of the loaded mass, where
    // the gas model ejects only some 60 % of it.
    EXPECT_NEAR(ejetada, carregada, 0.005 * carregada);
  }
}

// --modelo gas is the run with no option, file for file; --modelo mistura
// keeps every file's layout and adds one line to the report's echo.
TEST(ModeloMistura, CorridaDeSempreEUmaLinhaNoRelatorio) {
  apoio::DiretorioTemporario sem, gas, mistura;
  for (const auto* d : {&sem, &gas, &mistura}) apoio::copiar_exemplo("knsu_tubular", d->caminho());
  const std::string nada = "/nonexistent";
  ASSERT_EQ(apoio::executar_motor_sim(sem.caminho(), {.argumentos = {}, .path = nada}).status, 0);
  ASSERT_EQ(apoio::executar_motor_sim(gas.caminho(), {.argumentos = {"--modelo", "gas"},
      .path = nada}).status, 0);
  const apoio::Execucao e =
      apoio::executar_motor_sim(mistura.caminho(), {.argumentos = {"--modelo", "mistura"},
          .path = nada});
  ASSERT_EQ(e.status, 0) << e.erro;
  for (const char* arquivo : {"knsu tubular.txt", "knsu tubular_resultados.txt"}) {
    EXPECT_EQ(apoio::ler_arquivo(sem / "output" / arquivo),
              apoio::ler_arquivo(gas / "output" / arquivo))
        << arquivo;
  }
  const std::vector<std::string> usual =
      apoio::linhas_crlf(apoio::ler_arquivo(sem / "output" / "knsu tubular_resultados.txt"));
  const std::vector<std::string> todas =
      apoio::linhas_crlf(apoio::ler_arquivo(mistura / "output" / "knsu tubular_resultados.txt"));
  ASSERT_EQ(todas.size(), usual.size() + 1);
  // The echo of the 22 values, then the model, then the results.
  for (std::size_t k = 0; k < 25; ++k) EXPECT_EQ(todas[k], usual[k]) << k;
  EXPECT_EQ(todas[25],
            "   mistura :: modelo (--modelo): toda a massa queimada entra no balan\xe7o da c\xe2mara");
  EXPECT_EQ(todas[26], usual[25]);
  // Same rows and columns in the history, other numbers.
  const std::string h_usual = apoio::ler_arquivo(sem / "output" / "knsu tubular.txt");
  const std::string h_mistura = apoio::ler_arquivo(mistura / "output" / "knsu tubular.txt");
  EXPECT_NE(h_usual, h_mistura);
  EXPECT_EQ(h_usual.substr(0, h_usual.find('\n')), h_mistura.substr(0, h_mistura.find('\n')));
}

TEST(ModeloMistura, NomeDesconhecidoRecusado) {
  apoio::DiretorioTemporario d;
  apoio::copiar_exemplo("knsu_tubular", d.caminho());
  const apoio::Execucao e = apoio::executar_motor_sim(d.caminho(),
      {.argumentos = {"--modelo", "solido"}});
  EXPECT_EQ(e.status, 2);
  EXPECT_EQ(e.erro, "motor_sim: --modelo: valor invalido \"solido\" (gas ou mistura)\n");
  EXPECT_TRUE(std::filesystem::is_empty(d / "output"));
}

}  // namespace
