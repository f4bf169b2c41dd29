// Calibration from a static test (--calibrar): the measured curve's reader
// (the peer's files, other stands' headers, every bad input), a synthetic
// firing the program makes with known burn-rate law and efficiencies, whose
// fit gives them back, the peer's two firings of one propellant (fitted on
// one, the other predicted), the motor file of the fit read back, and the
// executable's files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "apoio.h"
#include "calibration/ajuste.h"
#include "calibration/comparacao.h"
#include "calibration/ensaio.h"
#include "input/motor_arquivo.h"
#include "export/arquivo_motor.h"
#include "input/ric.h"
#include "text/erro.h"

namespace {

std::string dados(const std::string& nome) {
  return (apoio::fonte() / "tests" / "dados" / "ensaios" / nome).string();
}

double relativo(double a, double b) { return std::abs(a - b) / std::abs(b); }

TEST(Ensaio, ArquivosDoPeerEOutrosCabecalhos) {
  const CurvaMedida peer = ler_ensaio(dados("o3100.csv"), 101325);
  ASSERT_EQ(peer.tempo.size(), 388u);
  EXPECT_TRUE(peer.com_pressao());
  EXPECT_DOUBLE_EQ(peer.empuxo[1], 2795.0622581668254);
  EXPECT_DOUBLE_EQ(peer.pressao[1], 541602.25);

  // Milliseconds, kilogram-force, gauge psi, semicolons, a column skipped.
  const CurvaMedida outro = ler_ensaio_texto(
      "e.csv", "Tempo [ms]; canal; Empuxo [kgf]; Pressao [psig]\r\n0;7;0;0\r\n10;7;1;14.5\r\n"
               "20;7;2;29\r\n",
      101325);
  ASSERT_EQ(outro.tempo.size(), 3u);
  EXPECT_DOUBLE_EQ(outro.tempo[1], 0.01);
  EXPECT_DOUBLE_EQ(outro.empuxo[2], 2 * 9.80665);
  EXPECT_DOUBLE_EQ(outro.pressao[1], 14.5 * 6894.757293168361 + 101325);
  // Thrust alone, in newtons, tabs.
  const CurvaMedida so_empuxo =
      ler_ensaio_texto("e.txt", "t (s)\tF (N)\n0\t0\n0.1\t5\n0.2\t0\n", 101325);
  EXPECT_FALSE(so_empuxo.com_pressao());
  EXPECT_DOUBLE_EQ(so_empuxo.empuxo[1], 5);
}

TEST(Ensaio, EntradasRuinsDaoErroClaro) {
  struct Caso {
    const char* nome;
    const char* texto;
    const char* trecho;
  };
  const Caso casos[] = {
      {"vazio", "", "nao tem cabecalho"},
      {"sem tempo", "force (n)\n1\n2\n3\n", "coluna do tempo"},
      {"sem empuxo", "time (s),pressure (pa)\n0,1\n1,2\n2,3\n", "coluna do empuxo"},
      {"sem unidade", "time,force (n)\n0,1\n1,2\n2,3\n", "linha 1 (time): a coluna precisa da unidade"},
      {"unidade errada", "time (s),force (psi)\n0,1\n1,2\n2,3\n", "unidade de forca desconhecida"},
      {"duas de tempo", "time (s),t (ms),force (n)\n", "duas colunas"},
      {"numero ruim", "time (s),force (n)\n0,1\n1,x\n2,3\n", "linha 3 (empuxo): valor real ilegivel: \"x\""},
      {"linha curta", "time (s),force (n)\n0,1\n1\n2,3\n", "linha 3: linha com menos campos"},
      {"tempo volta", "time (s),force (n)\n0,1\n1,2\n1,3\n", "linha 4 (tempo): o tempo precisa crescer"},
      {"poucas linhas", "time (s),force (n)\n0,1\n1,2\n", "ao menos 3 linhas"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    try {
      ler_ensaio_texto("e.csv", c.texto, 101325);
      ADD_FAILURE() << "sem erro";
    } catch (const ErroES& e) {
      EXPECT_NE(std::string(e.what()).find(c.trecho), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("e.csv"), std::string::npos) << e.what();
      EXPECT_EQ(e.codigo_saida(), 2);
    }
  }
}

TEST(Comparacao, FigurasDeUmaCurvaAMao) {
  // A trapezoid: up in 1 s to 100 N, 2 s flat, down in 1 s; the pressure
  // 10 bar flat. Impulse 300 N s; above 5 N from 0.05 s to 3.95 s.
  const std::vector<double> t = {0, 1, 3, 4}, F = {0, 100, 100, 0}, p = {1e6, 1e6, 1e6, 1e6};
  const FigurasCurva f = figuras_curva(t, F, p);
  EXPECT_DOUBLE_EQ(f.impulso, 300);
  EXPECT_DOUBLE_EQ(f.empuxo_maximo, 100);
  EXPECT_DOUBLE_EQ(f.tempo_queima, 2);  // between the rows above 5 N: t = 1 and 3
  EXPECT_NEAR(f.pressao_media, 1e6, 1e-6);
  EXPECT_DOUBLE_EQ(tempo_de_inicio(t, F, 0.1), 0.1);
  EXPECT_DOUBLE_EQ(interpolar(t, F, 3.5, -1), 50);
  EXPECT_DOUBLE_EQ(interpolar(t, F, 5, -1), -1);
}

/// The peer's o3800 at a coarser step, so that a fit's hundreds of runs stay short.
DescricaoMotor o3800() {
  DescricaoMotor m = ler_ric_arquivo(dados("o3800.ric"));
  m.dt = 2e-3;
  // Burnt to the end: the .ric's burn-out thresholds end each trial run at
  // a whole step that moves with the trial's values, a jump in the least
  // squares that the fit's finite differences do not follow.
  m.limiar_empuxo = 0;
  m.limiar_teia = 0;
  return m;
}

/// A curve as a stand triggered on the thrust would write it: every fifth
/// row of a run from the fifth on.
std::string ensaio_de(const CurvaPrevista& c, bool com_pressao) {
  std::string t = com_pressao ? "time (s),force (n),pressure (pa)\n" : "time (s),force (n)\n";
  char b[128];
  for (std::size_t i = 5; i < c.tempo.size(); i += 5) {
    if (com_pressao)
      std::snprintf(b, sizeof b, "%.9g,%.9g,%.9g\n", c.tempo[i], c.empuxo[i], c.pressao[i]);
    else
      std::snprintf(b, sizeof b, "%.9g,%.9g\n", c.tempo[i], c.empuxo[i]);
    t += b;
  }
  return t;
}

TEST(Ajuste, DisparoSinteticoDevolveOQueOFez) {
  const DescricaoMotor base = o3800();
  // The "true" propellant and nozzle: a 8 % higher, n 0.41 instead of
  // 0.382, c* efficiency 0.93, the nozzle's 0.85 instead of 0.9.
  DescricaoMotor verdade = base;
  FaixaPropelente& f = verdade.propelente.faixas[0];
  f.a = 1.08 * f.a * std::pow(5e6, 0.382 - 0.41);
  f.n = 0.41;
  f.T = 0.93 * 0.93 * f.T;
  verdade.bocal.eficiencia = 0.85;
  CurvaPrevista disparo;
  prever_curva(verdade, ModeloCamara::gas, disparo);
  const CurvaMedida medida = ler_ensaio_texto("sintetico.csv", ensaio_de(disparo, true), 101325);

  const ResultadoAjuste r =
      ajustar(base, ModeloCamara::gas, medida,
              {ParametroAjuste::a, ParametroAjuste::n, ParametroAjuste::cstar, ParametroAjuste::bocal},
              4);
  const FaixaPropelente& g = r.motor.propelente.faixas[0];
  // a itself, in Pa^-n, is derived from the rate at the reference pressure
  // and n: it moves as p_ref^dn, 1 % for an error of n of 0.0006, which the
  // burn-out's staircase hides from a gradient (its stairs are 0.003 wide
  // in n at this step): the descents settle it.
  EXPECT_LT(relativo(g.a, f.a), 0.01) << g.a << " " << f.a;
  EXPECT_LT(relativo(g.a * std::pow(r.p_ref, g.n), f.a * std::pow(r.p_ref, f.n)), 0.01);
  EXPECT_LT(relativo(g.n, f.n), 0.01) << g.n;
  EXPECT_LT(relativo(r.ponto.x[2], 0.93), 0.01) << r.ponto.x[2];
  EXPECT_LT(relativo(r.motor.bocal.eficiencia, 0.85), 0.01) << r.motor.bocal.eficiencia;
  EXPECT_LT(r.soma_quadrados, 0.02 * r.soma_inicial) << r.codigo_nlopt << " " << r.avaliacoes;
  for (double s : r.sigma) EXPECT_TRUE(std::isfinite(s));

  // The fitted motor as a motor file gives back the same motor.
  const DescricaoMotor lido = ler_motor_texto("ajustado.txt", texto_arquivo_motor(r.motor));
  EXPECT_EQ(lido.propelente.faixas[0].a, g.a);
  EXPECT_EQ(lido.propelente.faixas[0].T, g.T);
  EXPECT_EQ(lido.bocal.eficiencia, r.motor.bocal.eficiencia);
  EXPECT_EQ(lido.segmentos.size(), 4u);
  EXPECT_EQ(lido.dt, r.motor.dt);
}

TEST(Ajuste, SoEmpuxo) {
  // Without a measured pressure: a, n and the nozzle from the thrust alone.
  const DescricaoMotor base = o3800();
  DescricaoMotor verdade = base;
  verdade.propelente.faixas[0].a *= 0.95;
  verdade.bocal.eficiencia = 0.8;
  CurvaPrevista disparo;
  prever_curva(verdade, ModeloCamara::gas, disparo);
  const CurvaMedida medida = ler_ensaio_texto("sintetico.csv", ensaio_de(disparo, false), 101325);
  const ResultadoAjuste r =
      ajustar(base, ModeloCamara::gas, medida, {ParametroAjuste::a, ParametroAjuste::bocal}, 4);
  EXPECT_LT(relativo(r.motor.propelente.faixas[0].a, verdade.propelente.faixas[0].a), 0.01);
  EXPECT_LT(relativo(r.motor.bocal.eficiencia, 0.8), 0.01);
}

TEST(Ajuste, CoeficienteDaErosao) {
  // A firing with Mukunda-Paul's enhancement 1.5 times the published one:
  // the fit of the coefficient alone gives it back.
  DescricaoMotor base = ler_ric_arquivo(dados("o3100.ric"));
  base.dt = 2e-3;
  base.erosao.modelo = ModeloErosao::mukunda_paul;
  DescricaoMotor verdade = base;
  verdade.erosao.coeficiente = 1.5;
  CurvaPrevista disparo;
  prever_curva(verdade, ModeloCamara::gas, disparo);
  const CurvaMedida medida = ler_ensaio_texto("sintetico.csv", ensaio_de(disparo, true), 101325);
  const ResultadoAjuste r = ajustar(base, ModeloCamara::gas, medida, {ParametroAjuste::erosao}, 4);
  EXPECT_LT(relativo(r.motor.erosao.coeficiente, 1.5), 0.01) << r.motor.erosao.coeficiente;
  const DescricaoMotor lido = ler_motor_texto("ajustado.txt", texto_arquivo_motor(r.motor));
  EXPECT_EQ(lido.erosao.coeficiente, r.motor.erosao.coeficiente);
  EXPECT_EQ(lido.erosao.modelo, ModeloErosao::mukunda_paul);
}

TEST(Ajuste, UmDisparoPreveOOutro) {
  // Fitted on one firing (the rate at the reference pressure, c* and the
  // nozzle; n and Mukunda-Paul's erosion as published), the same propellant
  // and nozzle predict the other firing, whose motor differs in the throat
  // only: both ways, at the files' own step (2 ms moves the predicted mean
  // pressure by 3 %).
  struct Caso {
    const char* ajustado;
    const char* previsto;
  };
  for (const Caso& k : {Caso{"o3800", "o3100"}, Caso{"o3100", "o3800"}}) {
    SCOPED_TRACE(k.ajustado);
    DescricaoMotor base = ler_ric_arquivo(dados(std::string(k.ajustado) + ".ric"));
    base.erosao.modelo = ModeloErosao::mukunda_paul;
    const CurvaMedida medida_base = ler_ensaio(dados(std::string(k.ajustado) + ".csv"), 101325);
    const ResultadoAjuste r =
        ajustar(base, ModeloCamara::gas, medida_base,
                {ParametroAjuste::a, ParametroAjuste::cstar, ParametroAjuste::bocal}, 4);
    DescricaoMotor outro = ler_ric_arquivo(dados(std::string(k.previsto) + ".ric"));
    outro.erosao.modelo = ModeloErosao::mukunda_paul;
    const DescricaoMotor previsto = motor_no_ponto(outro, r.ponto, r.p_ref);
    CurvaPrevista antes, depois;
    prever_curva(outro, ModeloCamara::gas, antes);
    prever_curva(previsto, ModeloCamara::gas, depois);
    const CurvaMedida medida = ler_ensaio(dados(std::string(k.previsto) + ".csv"), 101325);
    const Comparacao c0 = comparar(medida, antes, 101325);
    const Comparacao c = comparar(medida, depois, 101325);
    // At this writing: o3100 from o3800 -5.5 % and +5.6 %, o3800 from
    // o3100 -0.1 % and -7.2 %.
    EXPECT_LT(relativo(c.prevista.impulso, c.medida.impulso), 0.06) << c.prevista.impulso;
    EXPECT_LT(relativo(c.prevista.pressao_media, c.medida.pressao_media), 0.10)
        << c.prevista.pressao_media;
    std::printf("%s previsto do %s: impulso %.1f (medido %.1f, o arquivo %.1f) N s, pressao"
                " media %.3f (medida %.3f, o arquivo %.3f) bar, RMS do empuxo %.2f %% (o arquivo"
                " %.2f %%)\n",
                k.previsto, k.ajustado, c.prevista.impulso, c.medida.impulso, c0.prevista.impulso,
                c.prevista.pressao_media / 1e5, c.medida.pressao_media / 1e5,
                c0.prevista.pressao_media / 1e5, 100 * c.rms_empuxo, 100 * c0.rms_empuxo);
  }
}

TEST(CalibracaoExecutavel, ArquivosEErros) {
  apoio::DiretorioTemporario d;
  std::filesystem::create_directory(d / "output");
  // The tabular motor of the peer's set, fired by the program itself.
  std::filesystem::copy_file(apoio::fonte() / "tests" / "dados" / "motores" / "tabular.ric",
                             d / "tabular.ric");
  const DescricaoMotor m = ler_ric_arquivo((d / "tabular.ric").string());
  DescricaoMotor verdade = m;
  for (FaixaPropelente& f : verdade.propelente.faixas) f.a *= 1.05;
  CurvaPrevista disparo;
  prever_curva(verdade, ModeloCamara::gas, disparo);
  apoio::escrever_arquivo(d / "ensaio.csv", ensaio_de(disparo, true));
  const apoio::Execucao e = apoio::executar_motor_sim(
      d.caminho(), {.argumentos = {"--motor", "tabular.ric", "--calibrar", "ensaio.csv",
                                   "--ajustar", "a", "--threads", "2"},
                    .path = ""});
  EXPECT_EQ(e.status, 0) << e.erro;
  EXPECT_NE(e.saida.find("Motor ajustado em ./output/tabular_ajustado.txt"), std::string::npos)
      << e.saida;
  EXPECT_NE(e.saida.find("vezes 1.0"), std::string::npos) << e.saida;
  for (const char* f : {"tabular_ajustado.txt", "tabular_calibracao.csv", "tabular_calibracao.gnu"})
    EXPECT_TRUE(std::filesystem::exists(d / "output" / f)) << f;
  const DescricaoMotor lido = ler_motor_arquivo((d / "output" / "tabular_ajustado.txt").string());
  EXPECT_LT(relativo(lido.propelente.faixas[2].a, verdade.propelente.faixas[2].a), 0.01);

  // A motor whose segments burn two propellants: its rates are not the
  // fit's to move.
  std::filesystem::copy_file(
      apoio::fonte() / "examples" / "motores" / "duplo_empuxo" / "motor.txt", d / "misto.txt");
  struct Caso {
    std::vector<std::string> args;
    const char* trecho;
  };
  const Caso ruins[] = {
      {{"--motor", "misto.txt", "--calibrar", "ensaio.csv"},
       "--calibrar ajusta o propelente do motor, e um segmento deste nomeia o seu proprio"},
      {{"--calibrar", "ensaio.csv"}, "--calibrar so vale com --motor"},
      {{"--motor", "tabular.ric", "--calibrar", "ensaio.csv", "--eng"}, "nao se combina"},
      {{"--motor", "tabular.ric", "--calibrar", "ensaio.csv", "--ajustar", "a,a"}, "cada um uma vez"},
      {{"--motor", "tabular.ric", "--calibrar", "ensaio.csv", "--ajustar", "k"}, "--ajustar"},
      {{"--motor", "tabular.ric", "--ajustar", "a"}, "so vale com --calibrar"},
      {{"--motor", "tabular.ric", "--calibrar", "ensaio.csv", "--ajustar", "erosao"},
       "precisa de um modelo de queima erosiva"},
      {{"--motor", "tabular.ric", "--calibrar", "falta.csv"}, "falta.csv"},
  };
  for (const Caso& c : ruins) {
    SCOPED_TRACE(c.trecho);
    const apoio::Execucao f = apoio::executar_motor_sim(d.caminho(), {.argumentos = c.args});
    EXPECT_EQ(f.status, 2);
    EXPECT_NE(f.erro.find(c.trecho), std::string::npos) << f.erro;
  }
}

}  // namespace
