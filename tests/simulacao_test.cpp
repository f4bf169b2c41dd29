// The chamber-pressure iteration on residuals whose root is known, and (in
// the second half) whole runs of a small motor checked for consistency.
#include "ballistics/simulacao.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "apoio.h"
#include "ballistics/historico.h"
#include "propellant/matematica.h"
#include "text/registro.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPatm = 100000;

/// f(P) = 0.5 (P* - P): every product and quotient of the iteration is exact
/// on it, so the trial errors follow e(next) = e(last) - relax e(earlier)
/// to the last bit.
struct ResiduoLinear {
  double raiz;
  std::vector<double>* tentativas;
  double operator()(double P) const {
    tentativas->push_back(P);
    return 0.5 * (raiz - P);
  }
};

TEST(IterarPressao, RelaxUmRepeteComPeriodoSeis) {
  std::vector<double> t;
  const ResiduoLinear f{5e6, &t};
  const double p0 = 1e6;
  const ControleIteracao c{12, 1e-9, 1.0, 1e6, kPatm};
  const ResultadoIteracao r = iterar_pressao(p0, f(p0), 0.0, c, f);
  t.erase(t.begin());  // the start evaluation
  // Errors -4e6 (start), -3e6, 1e6, 4e6, 3e6, -1e6, -4e6, -3e6, ...
  const std::vector<double> esperado = {2e6, 6e6, 9e6, 8e6, 4e6, 1e6,
                                        2e6, 6e6, 9e6, 8e6, 4e6, 1e6};
  EXPECT_EQ(t, esperado);
  EXPECT_EQ(r.iteracoes, 13);
  EXPECT_EQ(r.desfecho, DesfechoIteracao::limite);
  EXPECT_EQ(r.p, 1e6);
  EXPECT_EQ(r.dp, 3e6);  // |1e6 - 4e6|, the last step taken
  EXPECT_EQ(r.ultimo_residuo, 0.5 * (5e6 - 1e6));
}

TEST(IterarPressao, RelaxMeioUsaOResiduoDoPontoAnterior) {
  std::vector<double> t;
  const ResiduoLinear f{5e6, &t};
  const double p0 = 1e6;
  const ControleIteracao c{100, 1e-3, 0.5, 1e6, kPatm};
  const ResultadoIteracao r = iterar_pressao(p0, f(p0), 0.0, c, f);
  // e: -4e6 (start), -3e6, -3e6 + 2e6 = -1e6, -1e6 + 1.5e6 = 5e5,
  // 5e5 + 5e5 = 1e6, ...
  // The textbook secant step would land on the root at the second trial.
  ASSERT_GE(t.size(), 5u);
  EXPECT_EQ(t[1], 2e6);
  EXPECT_EQ(t[2], 4e6);
  EXPECT_EQ(t[3], 5.5e6);
  EXPECT_EQ(t[4], 6e6);
  EXPECT_EQ(r.desfecho, DesfechoIteracao::convergiu);
  EXPECT_LT(r.dp, 1e-3);
  EXPECT_NEAR(r.p, 5e6, 1e-2);
  EXPECT_EQ(static_cast<std::size_t>(r.iteracoes), t.size() - 1);
}

// The error-controlled step's secant: on a line it lands on the root at its
// second trial (the third only confirms it); on the burning step's shape,
// production a P^0.4 against an outflow and a storage linear in P, it
// converges in a few trials from a first trial far off; a trial below p_atm
// is clamped before its residual is taken; a flat residual is a NaN trial.
TEST(IterarSecante, RaizEmPoucasTentativas) {
  std::vector<double> t;
  const ResiduoLinear f{5e6, &t};
  const ControleIteracao c{100, 1.0, 0.3, 1000, kPatm};
  ResultadoIteracao r = iterar_secante(1e6, f(1e6), 1e6, 0.0, c, f);
  t.erase(t.begin());
  EXPECT_EQ(t, (std::vector<double>{2e6, 5e6, 5e6}));
  EXPECT_EQ(r.desfecho, DesfechoIteracao::convergiu);
  EXPECT_EQ(r.iteracoes, 3);
  EXPECT_EQ(r.p, 5e6);

  const auto queima = [](double P) { return 3e-3 * std::pow(P, 0.4) - 1e-7 * P; };
  const double raiz = std::pow(3e-3 / 1e-7, 1 / 0.6);  // 2.9e7
  r = iterar_secante(2e6, queima(2e6), 1000, 0.0, c, queima);
  EXPECT_EQ(r.desfecho, DesfechoIteracao::convergiu);
  EXPECT_LE(r.iteracoes, 10);
  EXPECT_NEAR(r.p, raiz, 1.0);

  // tol above the first trial's step: that trial is still not the root.
  const ControleIteracao largo{100, 5000, 0.3, 1000, kPatm};
  r = iterar_secante(1e6, f(1e6), 1000, 0.0, largo, f);
  EXPECT_EQ(r.desfecho, DesfechoIteracao::convergiu);
  EXPECT_NEAR(r.p, 5e6, 1e-6);

  t.clear();
  r = iterar_secante(2e5, f(2e5), -5e5, 0.0, c, f);
  EXPECT_EQ(t[1], 3e5 + kPatm);  // |2e5 - 5e5| + p_atm
  EXPECT_EQ(r.desfecho, DesfechoIteracao::convergiu);

  r = iterar_secante(2e6, 1.0, 1000, 0.0, c, [](double) { return 1.0; });
  EXPECT_EQ(r.desfecho, DesfechoIteracao::tentativa_nan);
  EXPECT_EQ(r.p, kPatm);
}

TEST(IterarPressao, PrimeiraTentativaLimitadaQuandoTolExcedeHo) {
  // tol > |ho|: the first trial always converges, at the clamped P0 + ho.
  struct Caso {
    const char* nome;
    double p0, ho, p, dp;
  } casos[] = {
      {"dentro", 1e6, 1000, 1e6 + 1000, 1000},
      {"descendo", 1e6, -1000, 1e6 - 1000, 1000},
      {"em p_atm", 2 * kPatm, -kPatm, 2 * kPatm, kPatm},
      {"abaixo de p_atm", kPatm, -3 * kPatm, 2 * kPatm + kPatm, 3 * kPatm},
      {"em zero", kPatm, -kPatm, kPatm, kPatm},
      {"em 1e10", 5e9, 5e9, 1e10, 5e9},
      {"em 3e10", 1e10, 2e10, 2e10, 2e10},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    int chamadas = 0;
    const ControleIteracao c{50, 1e12, 1.0, k.ho, kPatm};
    const ResultadoIteracao r = iterar_pressao(k.p0, 1.0, 7.0, c, [&](double) {
      ++chamadas;
      return 0.5;
    });
    EXPECT_EQ(r.p, k.p);
    EXPECT_EQ(r.dp, k.dp);
    EXPECT_EQ(r.iteracoes, 1);
    EXPECT_EQ(r.desfecho, DesfechoIteracao::convergiu);
    EXPECT_EQ(chamadas, 1);
  }
}

TEST(IterarPressao, TentativaNaNTerminaEmPatm) {
  // A residual that does not change makes the next step 0/0.
  const ControleIteracao c{50, 1e-6, 1.0, 1000, kPatm};
  const ResultadoIteracao r = iterar_pressao(1e6, 0.0, 0.0, c, [](double) { return 0.0; });
  EXPECT_EQ(r.p, kPatm);
  EXPECT_TRUE(std::isnan(r.dp));
  EXPECT_EQ(r.iteracoes, 2);
  EXPECT_EQ(r.desfecho, DesfechoIteracao::tentativa_nan);

  const ResultadoIteracao primeira =
      iterar_pressao(1e6, 0.0, 0.0, ControleIteracao{50, 1e-6, 1.0, kNaN, kPatm},
                     [](double) { return 1.0; });
  EXPECT_EQ(primeira.p, kPatm);
  EXPECT_TRUE(std::isnan(primeira.dp));
  EXPECT_EQ(primeira.iteracoes, 1);
  EXPECT_EQ(primeira.desfecho, DesfechoIteracao::tentativa_nan);
}

TEST(IterarPressao, SemTentativaAbaixoDeUm) {
  for (std::int32_t max_iter : {0, -1, std::numeric_limits<std::int32_t>::min()}) {
    SCOPED_TRACE(max_iter);
    int chamadas = 0;
    const ControleIteracao c{max_iter, 1e-6, 1.0, 1000, kPatm};
    const ResultadoIteracao r = iterar_pressao(3e6, 2.5, 42.0, c, [&](double) {
      ++chamadas;
      return 0.0;
    });
    EXPECT_EQ(chamadas, 0);
    EXPECT_EQ(r.p, 3e6);
    EXPECT_EQ(r.dp, 42.0);
    EXPECT_EQ(r.iteracoes, 1);
    EXPECT_EQ(r.ultimo_residuo, 2.5);
    EXPECT_EQ(r.desfecho, DesfechoIteracao::sem_tentativas);
  }
}

TEST(IterarPressao, LimiteMaximoSemEstouro) {
  std::vector<double> t;
  const ResiduoLinear f{5e6, &t};
  const ControleIteracao c{std::numeric_limits<std::int32_t>::max(), 1e-3, 0.5, 1e6, kPatm};
  const ResultadoIteracao r = iterar_pressao(1e6, f(1e6), 0.0, c, f);
  EXPECT_EQ(r.desfecho, DesfechoIteracao::convergiu);
  EXPECT_NEAR(r.p, 5e6, 1e-2);

  const ControleIteracao um{1, 1e-9, 1.0, 1e6, kPatm};
  const ResultadoIteracao r1 = iterar_pressao(1e6, f(1e6), 0.0, um, f);
  EXPECT_EQ(r1.desfecho, DesfechoIteracao::limite);
  EXPECT_EQ(r1.iteracoes, 2);
  EXPECT_EQ(r1.p, 2e6);
  EXPECT_EQ(r1.dp, 1e6);
}

// ---------------------------------------------------------------------------
// Whole runs of the small tubular KNSu 65/35 motor (apoio::parametros_knsu_tubular):
// 10 mm throat, grain 50 x 20 x 100 mm, a few MPa at its peak.

/// One row of the file, read back from its columns.
struct Linha {
  long i;
  double t, F, r, p, K, fmt, Ve, x, Cf, Is, dp;
  long iteracoes;
  double a, n;
};

struct Corrida {
  MotorEspecificado parametros;
  EstadoGrao grao;
  EstadoCamara camara;
  TotaisSimulacao totais;
  FimQueima fim;
  bool despressurizou = false;
  std::string cabecalho;
  std::vector<std::string> texto;  ///< rows as written
  std::vector<Linha> linhas;
};

Corrida correr(const Parametros& entrada) {
  apoio::DiretorioTemporario dir;
  Corrida c;
  Saida historico = Saida::criar((dir / "h.txt").string());
  constexpr ItemRegistro kCabecalho[] = {texto("#")};
  escrever_registro(historico, kCabecalho, {});
  DestinoHistorico destino(historico);
  DestinoLinhas* const outros[] = {&destino};
  apoio::CorridaEmMemoria m = apoio::correr_em_memoria(entrada, nullptr, outros);
  c.parametros = std::get<MotorEspecificado>(m.motor.tipo);
  c.grao = m.simulacao.grao;
  c.camara = m.simulacao.camara;
  c.totais = m.simulacao.totais;
  c.fim = m.simulacao.fim;
  c.despressurizou = m.despressurizou;
  fechar_historico(historico);
  std::vector<std::string> todas = apoio::linhas_crlf(apoio::ler_arquivo(dir / "h.txt"));
  EXPECT_GE(todas.size(), 2u);
  EXPECT_EQ(todas.back(), "");
  for (std::size_t k = 1; k + 1 < todas.size(); ++k) {
    const std::string& s = todas[k];
    EXPECT_EQ(s.size(), 211u) << "row " << k;
    if (s.size() != 211) continue;
    c.texto.push_back(s);
    auto real = [&](std::size_t de) { return std::strtod(s.substr(de, 15).c_str(), nullptr); };
    Linha l;
    l.i = std::strtol(s.substr(0, 8).c_str(), nullptr, 10);
    l.t = real(8);
    l.F = real(23);
    l.r = real(38);
    l.p = real(53);
    l.K = real(68);
    l.fmt = real(83);
    l.Ve = real(98);
    l.x = real(113);
    l.Cf = real(128);
    l.Is = real(143);
    l.dp = real(158);
    l.iteracoes = std::strtol(s.substr(173, 8).c_str(), nullptr, 10);
    l.a = real(181);
    l.n = real(196);
    c.linhas.push_back(l);
  }
  return c;
}

// The file holds five significant digits.
constexpr double kArredondado = 1e-4;

TEST(Queima, CorridaCompletaConsistente) {
  const Corrida c = correr(apoio::parametros_knsu_tubular());
  ASSERT_EQ(c.fim, FimQueima::queimou);
  ASSERT_TRUE(c.despressurizou);
  ASSERT_FALSE(c.linhas.empty());
  const MotorEspecificado& p = c.parametros;

  // Steps numbered without a break, t = i dt from the first row on.
  for (std::size_t k = 0; k < c.linhas.size(); ++k) {
    EXPECT_EQ(c.linhas[k].i, static_cast<long>(k) + 1);
    EXPECT_NEAR(c.linhas[k].t, (k + 1) * p.dt, (k + 1) * p.dt * kArredondado);
  }
  EXPECT_EQ(static_cast<std::size_t>(c.camara.i), c.linhas.size());
  // The first step burns at the rate of p_atm.
  EXPECT_NEAR(c.linhas[0].r, p.a * potencia(p.p_atm, p.n) * 1000, 4 * kArredondado);

  // Burning rows while x has not passed the web, the last one past it; then
  // tail-off rows with no burn rate and no Kn, at the last burnt distance.
  const double web_mm = (0.025 - 0.010) * 1000;
  std::size_t queima = 0;
  while (queima < c.linhas.size() && c.linhas[queima].K != 0) ++queima;
  ASSERT_GT(queima, 10u);
  ASSERT_LT(queima, c.linhas.size());
  EXPECT_GE(c.linhas[queima - 1].x, web_mm);
  EXPECT_LT(c.linhas[queima - 2].x, web_mm);
  EXPECT_NEAR(c.totais.tempo_fim_queima, queima * p.dt, 1e-12);
  EXPECT_NEAR(c.totais.tempo_final, c.linhas.size() * p.dt, 1e-12);
  for (std::size_t k = queima; k < c.linhas.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(c.texto[k].substr(38, 15), "     0.0000E+00");
    EXPECT_EQ(c.texto[k].substr(68, 15), "     0.0000E+00");
    EXPECT_EQ(c.texto[k].substr(113, 15), c.texto[queima - 1].substr(113, 15));
    if (k + 1 < c.linhas.size()) {
      EXPECT_GT(c.linhas[k].F, 0.3);
    }
  }
  EXPECT_LE(c.linhas.back().F, 0.3);

  // Totals against the rows.
  double impulso = 0, soma_fm = 0, integral = 0, F_max = 0, p_max = 0;
  for (std::size_t k = 0; k < c.linhas.size(); ++k) {
    const Linha& l = c.linhas[k];
    impulso += p.dt * l.F;
    soma_fm += l.fmt / 1000;
    if (k < queima) {
      if (l.p * 1e5 > p.p_atm) integral += p.dt * l.p * 1e5;
      F_max = std::max(F_max, l.F);
      p_max = std::max(p_max, l.p * 1e5);
    }
  }
  EXPECT_NEAR(c.totais.impulso_total, impulso, impulso * kArredondado);
  EXPECT_NEAR(c.totais.soma_fluxo_massa, soma_fm, soma_fm * kArredondado);
  EXPECT_NEAR(c.totais.integral_pressao, integral, integral * kArredondado);
  EXPECT_NEAR(c.totais.empuxo_maximo, F_max, F_max * kArredondado);
  EXPECT_NEAR(c.totais.pressao_maxima, p_max, p_max * kArredondado);
  EXPECT_GT(p_max, 1e6);
  EXPECT_LT(p_max, 2e7);

  // The gas ejected cannot exceed the propellant loaded, and most of it
  // leaves the nozzle.
  const double carregada = 1750 * 3.141592653589793 * (0.025 * 0.025 - 0.010 * 0.010) * 0.100;
  const double ejetada = p.dt * c.totais.soma_fluxo_massa;
  EXPECT_LT(ejetada, carregada);
  EXPECT_GT(ejetada, 0.3 * carregada);
}

TEST(Queima, BalancoDeMassaNosPassosConvergidos) {
  // Stop the run at step k (on the step limit) to see that step's exact
  // state, and at k - 1 for the pressure it started from.
  for (std::int32_t k : {2, 50, 300, 700}) {
    SCOPED_TRACE(k);
    Parametros p = apoio::parametros_knsu_tubular();
    p.max_passos = k - 1;
    const Corrida antes = correr(p);
    p.max_passos = k;
    const Corrida c = correr(p);
    ASSERT_EQ(c.fim, FimQueima::limite_passos);
    ASSERT_FALSE(c.despressurizou);
    ASSERT_EQ(c.linhas.size(), static_cast<std::size_t>(k));
    ASSERT_LE(c.camara.iteracoes, p.max_iter);
    const DadosPassoQueima passo{.dt = p.dt, .rho_p = p.rho_p, .a = p.a, .n = p.n,
                                 .Ab = c.grao.Ab, .Vc = c.grao.Vc, .Vc_ant = c.grao.Vc_ant,
                                 .p_anterior = antes.camara.p, .Cd = p.Cd, .At = c.grao.At};
    const double P = c.camara.p;
    const PropriedadesGas gas = propriedades_com_eficiencia(p.prop, P, p.Et);
    const double f = residuo_queima(P, gas, mach_expansao(P, p.p_atm, gas.k), passo);
    const double produzida = (1 - gas.fracao_condensada) * p.rho_p * c.grao.Ab * p.a *
                             potencia(P, p.n) * p.dt;
    EXPECT_LT(std::abs(f), 1e-4 * produzida) << "P " << P;
  }
}

TEST(Queima, SemPassos) {
  Parametros p = apoio::parametros_knsu_tubular();
  p.max_passos = 0;
  const Corrida c = correr(p);
  EXPECT_EQ(c.fim, FimQueima::sem_passos);
  EXPECT_FALSE(c.despressurizou);
  EXPECT_TRUE(c.linhas.empty());
  EXPECT_EQ(c.totais.impulso_total, 0);
  EXPECT_EQ(c.totais.soma_fluxo_massa, 0);
  EXPECT_EQ(c.totais.tempo_final, 0);
  EXPECT_EQ(c.totais.tempo_fim_queima, 0);
}

TEST(Queima, QueimaNoUltimoPassoSemDespressurizacao) {
  Parametros p = apoio::parametros_knsu_tubular();
  // Find the last burning step from the full run, then end the run there.
  const Corrida cheia = correr(p);
  const std::size_t passos = cheia.linhas.size();
  std::int32_t ultima = 0;
  while (static_cast<std::size_t>(ultima) < passos && cheia.linhas[ultima].K != 0) ++ultima;
  p.max_passos = ultima;
  const Corrida c = correr(p);
  EXPECT_EQ(c.fim, FimQueima::queimou);
  EXPECT_FALSE(c.despressurizou);
  EXPECT_EQ(c.linhas.size(), static_cast<std::size_t>(ultima));
  p.max_passos = ultima + 1;
  const Corrida uma = correr(p);
  EXPECT_TRUE(uma.despressurizou);
  EXPECT_EQ(uma.linhas.size(), static_cast<std::size_t>(ultima) + 1);
}

TEST(Queima, LimiteDeIteracoesLevaAPatm) {
  Parametros p = apoio::parametros_knsu_tubular();
  p.max_iter = 1;
  p.tol = 1e-9;
  p.max_passos = 5;
  const Corrida c = correr(p);
  ASSERT_EQ(c.linhas.size(), 5u);
  for (const Linha& l : c.linhas) {
    EXPECT_EQ(l.iteracoes, 2);
    EXPECT_NEAR(l.p * 1e5, p.p_atm, p.p_atm * kArredondado);
    EXPECT_EQ(l.dp, 1000);  // every step starts at p_atm and moves by ho
  }
  p.max_iter = 0;
  for (const Linha& l : correr(p).linhas) {
    EXPECT_EQ(l.iteracoes, 1);
    EXPECT_EQ(l.dp, 0);
  }
}

TEST(Queima, FrenteEsgotadaNaoEscreveLinha) {
  // One cell (taxa_ativacao dt > L): step 1 burns it, step 2 has no interval
  // left to sum and ends the burn before its pressure is solved.
  Parametros p = apoio::parametros_knsu_tubular();
  p.grao = 4;
  p.taxa_ativacao = 200;
  const Corrida c = correr(p);
  EXPECT_EQ(c.fim, FimQueima::frente_esgotada);
  EXPECT_FALSE(c.despressurizou);
  EXPECT_EQ(c.linhas.size(), 1u);
  EXPECT_DOUBLE_EQ(c.totais.tempo_final, 2 * p.dt);
  EXPECT_DOUBLE_EQ(c.totais.tempo_fim_queima, 2 * p.dt);

  // No cell at all: the first step is already exhausted.
  p.taxa_ativacao = -1;
  const Corrida vazia = correr(p);
  EXPECT_EQ(vazia.fim, FimQueima::frente_esgotada);
  EXPECT_TRUE(vazia.linhas.empty());
  EXPECT_DOUBLE_EQ(vazia.totais.tempo_final, p.dt);
  EXPECT_EQ(vazia.totais.impulso_total, 0);
}

}  // namespace
