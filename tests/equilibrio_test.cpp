// The equilibrium of a recipe: the record reader, the thermodynamic
// functions, the solver's balances and derivatives against finite
// differences of its own solves, the melting plateau of potassium
// carbonate, the recipe's errors and the command line. The figures against
// an independent implementation are in equilibrio_rocketcea.py.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "apoio.h"
#include "text/erro.h"
#include "thermochemistry/desempenho.h"
#include "thermochemistry/especies.h"
#include "thermochemistry/ingredientes.h"
#include "thermochemistry/termo.h"

namespace {

const EspecieTermo& especie(const std::string& nome) {
  for (const EspecieTermo& e : especies_embutidas())
    if (e.nome == nome) return e;
  ADD_FAILURE() << "sem o registro " << nome;
  static EspecieTermo nada;
  return nada;
}

// CO2 as the records write it (two intervals), and a record cut short.
constexpr char kCO2[] =
    "thermo\n"
    "    200.00   1000.00   6000.00  20000.     9/09/04\n"
    "CO2               Gurvich,1991 pt1 p27 pt2 p24.                                 \n"
    " 3 g 9/99 C   1.00O   2.00    0.00    0.00    0.00 0   44.0095000    -393510.000\n"
    "    200.000   1000.0007 -2.0 -1.0  0.0  1.0  2.0  3.0  4.0  0.0         9365.469\n"
    " 4.943650540D+04-6.264116010D+02 5.301725240D+00 2.503813816D-03-2.127308728D-07\n"
    "-7.689988780D-10 2.849677801D-13                -4.528198460D+04-7.048279440D+00\n"
    "   1000.000   6000.0007 -2.0 -1.0  0.0  1.0  2.0  3.0  4.0  0.0         9365.469\n"
    " 1.176962419D+05-1.788791477D+03 8.291523190D+00-9.223156780D-05 4.863676880D-09\n"
    "-1.891053312D-12 6.330036590D-16                -3.908350590D+04-2.652669281D+01\n"
    "   6000.000  20000.0007 -2.0 -1.0  0.0  1.0  2.0  3.0  4.0  0.0         9365.469\n"
    "-1.544423287D+09 1.016847056D+06-2.561405230D+02 3.369401080D-02-2.181184337D-06\n"
    " 6.991420840D-11-8.842351500D-16                -8.043214510D+06 2.254177493D+03\n"
    "END PRODUCTS\n";

TEST(RegistrosTermo, LeCamposEIntervalos) {
  const auto especies = ler_dados_termo(kCO2, "t.inp");
  ASSERT_EQ(especies.size(), 1u);
  const EspecieTermo& e = especies[0];
  EXPECT_EQ(e.nome, "CO2");
  EXPECT_EQ(e.atomos[kC], 1.0);
  EXPECT_EQ(e.atomos[kO], 2.0);
  EXPECT_FALSE(e.condensada);
  EXPECT_DOUBLE_EQ(e.massa_molar, 44.0095);
  EXPECT_DOUBLE_EQ(e.h_formacao, -393510.0);
  ASSERT_EQ(e.intervalos.size(), 3u);
  EXPECT_DOUBLE_EQ(e.intervalos[1].a[0], 1.176962419e5);
  EXPECT_DOUBLE_EQ(e.intervalos[1].b1, -2.652669281e1);
  // At 298.15 K the enthalpy is the enthalpy of formation.
  const double T = 298.15;
  EXPECT_NEAR(propriedades_termo(e, T, std::log(T)).h_RT * 8.314510 * T, -393510.0, 1.0);
}

TEST(RegistrosTermo, RegistroCortadoNomeiaALinha) {
  std::string texto = kCO2;
  texto.resize(texto.find("   1000.000"));
  try {
    ler_dados_termo(texto, "t.inp");
    FAIL() << "aceitou um registro cortado";
  } catch (const ErroES& e) {
    EXPECT_EQ(e.arquivo, "t.inp");
    EXPECT_GT(e.linha, 3);
  }
}

TEST(RegistrosTermo, OsEmbutidosTemOsElementosEAsFases) {
  const auto& especies = especies_embutidas();
  EXPECT_GT(especies.size(), 400u);
  for (const EspecieTermo& e : especies) {
    EXPECT_EQ(e.nome.find('+'), std::string::npos) << e.nome;  // no ions
    double massa = 0;
    for (int el = 0; el < kNumElementos; ++el) massa += e.atomos[el] * massa_atomica(el);
    EXPECT_NEAR(massa, e.massa_molar, 2e-3) << e.nome;
  }
  const EspecieTermo& liquido = especie("K2CO3(L)");
  EXPECT_TRUE(liquido.condensada);
  EXPECT_DOUBLE_EQ(liquido.t_min(), 1173.0);
  EXPECT_DOUBLE_EQ(especie("K2CO3(b)").t_max(), 1173.0);
}

// cp = dH/dT and cp/T = dS/dT, and the intervals meet at their common
// temperature, for a gas, a solid and a liquid.
TEST(RegistrosTermo, FuncoesCoerentes) {
  for (const char* nome : {"CO2", "H2O", "KOH", "K2CO3(b)", "AL2O3(L)", "C(gr)"}) {
    const EspecieTermo& e = especie(nome);
    for (const IntervaloTermo& in : e.intervalos) {
      const double T = 0.5 * (in.t_min + in.t_max);
      const double d = 1e-3 * T;
      auto p = [&](double t) { return propriedades_termo(e, t, std::log(t)); };
      const double dH = (p(T + d).h_RT * (T + d) - p(T - d).h_RT * (T - d)) / (2 * d);
      const double dS = (p(T + d).s_R - p(T - d).s_R) / (2 * d);
      EXPECT_NEAR(dH, p(T).cp_R, 1e-5 * std::fabs(p(T).cp_R) + 1e-6) << nome << " " << T;
      EXPECT_NEAR(dS * T, p(T).cp_R, 1e-5 * std::fabs(p(T).cp_R) + 1e-6) << nome << " " << T;
    }
    for (size_t k = 1; k < e.intervalos.size(); ++k) {
      const double T = e.intervalos[k].t_min;
      const auto abaixo = propriedades_termo(e, T * (1 - 1e-12), std::log(T));
      const auto acima = propriedades_termo(e, T * (1 + 1e-12), std::log(T));
      EXPECT_NEAR(abaixo.h_RT, acima.h_RT, 1e-3) << nome << " " << T;
      EXPECT_NEAR(abaixo.s_R, acima.s_R, 1e-3) << nome << " " << T;
    }
  }
}

struct Caso {
  const char* receita;
  double p;  // Pa
};

constexpr Caso kCasos[] = {
    {"KNO3 65, sorbitol 35", 20e5},  {"KNO3 65, sacarose 35", 68.9476e5},
    {"KNO3 75, carvao 15, enxofre 10", 50e5}, {"AP 68, HTPB 14, Al 18", 68.9476e5},
};

SistemaEquilibrio sistema(const Receita& r) {
  SistemaEquilibrio s;
  preparar_sistema(s, especies_embutidas(), r.elementos);
  return s;
}

// The solution holds every element of the recipe and its enthalpy; the
// expansion keeps its entropy.
TEST(Equilibrio, ConservaElementosEnergiaEEntropia) {
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.receita);
    const Receita r = ler_receita(c.receita, "t", 0);
    SistemaEquilibrio s = sistema(r);
    EstadoTermo e;
    ASSERT_TRUE(equilibrio_ph(s, c.p, e));
    EXPECT_NEAR(e.h, r.elementos.h0_R * kR, 1e-3 * std::fabs(e.h) + 10);
    for (int i = 0; i < s.n_el; ++i) {
      double b = 0;
      for (size_t j = 0; j < s.gas.size(); ++j) b += s.a_gas[j * s.n_el + i] * s.nj[j];
      for (size_t k = 0; k < s.cond.size(); ++k) b += s.a_cond[k * s.n_el + i] * s.nc[k];
      EXPECT_NEAR(b, s.b0[i], 1e-5 * s.b0[i]) << simbolo_elemento(s.el[i]);
    }
    double soma = 0;
    for (size_t j = 0; j < s.gas.size(); ++j) soma += fracao_molar_gas(s, static_cast<int>(j));
    for (size_t k = 0; k < s.cond.size(); ++k)
      soma += fracao_molar_condensada(s, static_cast<int>(k));
    EXPECT_NEAR(soma, 1.0, 1e-6);
    EstadoTermo x;
    ASSERT_TRUE(equilibrio_ps(s, c.p / 10, e.s / kR, x));
    EXPECT_NEAR(x.s, e.s, 1e-4 * e.s);
    EXPECT_LT(x.T, e.T);
  }
}

// The derivatives against the solver's own neighbouring solutions: the
// equilibrium cp as dh/dT at fixed p, and gamma_s as dln p / dln rho at
// fixed s. The points stay off K2CO3's melting point, where cp has no value.
TEST(Equilibrio, DerivadasComoDiferencasFinitas) {
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.receita);
    SistemaEquilibrio s = sistema(ler_receita(c.receita, "t", 0));
    EstadoTermo e;
    ASSERT_TRUE(equilibrio_ph(s, c.p, e));
    const double T = e.T;
    EstadoTermo mais, menos;
    ASSERT_TRUE(equilibrio_pt(s, c.p, T * 1.0005, mais));
    ASSERT_TRUE(equilibrio_pt(s, c.p, T * 0.9995, menos));
    EXPECT_NEAR((mais.h - menos.h) / (mais.T - menos.T), e.cp, 5e-3 * e.cp);
    ASSERT_TRUE(equilibrio_ps(s, c.p * 1.001, e.s / kR, mais));
    ASSERT_TRUE(equilibrio_ps(s, c.p * 0.999, e.s / kR, menos));
    const double gama_s = std::log(mais.p / menos.p) / std::log(mais.rho / menos.rho);
    EXPECT_NEAR(gama_s, e.gama_s, 2e-3);
    EXPECT_NEAR(e.a * e.a, e.gama_s * e.p / e.rho, 1e-6 * e.a * e.a);
  }
}

// A converged state is a minimum: every absent condensed phase whose range
// holds T lies above the element potentials (its entering would raise the
// Gibbs energy), and every present one sits on them. Among the cases, those
// whose gas alone cools below the records before a condensed phase comes in
// (KNO3 90 %, charcoal-rich black powder, KNO3 with magnesium, at 1.5 bar):
// the solve must bring the phases in from an equilibrium at 1000 K.
TEST(Equilibrio, MinimoDeGibbs) {
  constexpr Caso kMais[] = {
      {"KNO3 90, sorbitol 10", 1.5e5},  {"KNO3 60, carvao 30, enxofre 10", 1.5e5},
      {"KNO3 70, Mg 30", 1.5e5},        {"KNO3 65, sorbitol 35", 20e5},
      {"AP 68, HTPB 14, Al 18", 68.9476e5}, {"KNO3 75, carvao 15, enxofre 10", 50e5},
  };
  for (const Caso& c : kMais) {
    SCOPED_TRACE(c.receita);
    SistemaEquilibrio s = sistema(ler_receita(c.receita, "t", 0));
    EstadoTermo e;
    ASSERT_TRUE(equilibrio_ph(s, c.p, e));
    int presentes = 0;
    for (size_t k = 0; k < s.cond.size(); ++k) {
      const EspecieTermo& esp = *s.cond[k];
      const PropriedadesTermo pr = propriedades_termo(esp, s.T, std::log(s.T));
      double d = pr.h_RT - pr.s_R;
      for (int i = 0; i < s.n_el; ++i) d -= s.a_cond[k * s.n_el + i] * s.pi[i];
      if (s.nc[k] > 0) {
        ++presentes;
        EXPECT_NEAR(d, 0.0, 1e-3) << esp.nome;
      } else if (s.T >= esp.t_min() && s.T <= esp.t_max()) {
        EXPECT_GT(d, -1e-6) << esp.nome;
      }
    }
    EXPECT_GT(presentes, 0);
    EXPECT_GT(e.T, 300.0);
  }
}

// An element below a millionth of the most abundant one is left out: a
// part per billion of HTPB in AP gives AP's own equilibrium (its carbon
// would otherwise leave an empty row in the matrix).
TEST(Equilibrio, ElementoEmTracoFicaDeFora) {
  EstadoTermo puro, quase;
  SistemaEquilibrio a = sistema(ler_receita("AP 100", "t", 0));
  SistemaEquilibrio b = sistema(ler_receita("AP 1, HTPB 1e-9", "t", 0));
  ASSERT_TRUE(equilibrio_ph(a, 50e5, puro));
  ASSERT_TRUE(equilibrio_ph(b, 50e5, quase));
  EXPECT_EQ(b.n_el, a.n_el);
  EXPECT_NEAR(quase.T, puro.T, 1e-3);
  Desempenho d;
  EXPECT_EQ(calcular_desempenho(b, 50e5, Expansao{false, 8.0}, d), FalhaDesempenho::nenhuma);
}

// KNSu expanded from 1000 psi to an area ratio of 8 ends on K2CO3's melting
// point: the liquid and the hexagonal solid side by side at 1173 K; further
// on the liquid is gone and the temperature leaves the plateau.
TEST(Equilibrio, PatamarDeFusaoDoCarbonato) {
  SistemaEquilibrio s = sistema(ler_receita("KNO3 65, sacarose 35", "t", 0));
  const int ng = static_cast<int>(s.gas.size());
  int liquido = -1, solido = -1;
  for (int k = 0; k < static_cast<int>(s.cond.size()); ++k) {
    if (s.cond[k]->nome == "K2CO3(L)") liquido = k;
    if (s.cond[k]->nome == "K2CO3(b)") solido = k;
  }
  ASSERT_GE(liquido, 0);
  ASSERT_GE(solido, 0);
  Desempenho d;
  ASSERT_EQ(calcular_desempenho(s, 68.9476e5, Expansao{false, 8.0}, d),
            FalhaDesempenho::nenhuma);
  EXPECT_GT(d.fracoes_camara[ng + liquido], 0.05);
  EXPECT_EQ(d.fracoes_camara[ng + solido], 0.0);
  EXPECT_NEAR(d.saida.T, 1173.0, 0.05);
  EXPECT_GT(d.fracoes_saida[ng + liquido], 1e-4);
  EXPECT_GT(d.fracoes_saida[ng + solido], 1e-4);
  // On the plateau the expansion is isothermal: rocketcea gives gamma_s
  // 0.9996 and a sound speed of 478.9 m/s there; cp has no bound.
  EXPECT_NEAR(d.saida.gama_s, 0.9996, 1e-4);
  EXPECT_NEAR(d.saida.gama_s, -1 / d.saida.dlnV_dlnP, 1e-12);
  EXPECT_NEAR(d.saida.a, 478.9, 0.1);
  EXPECT_TRUE(std::isinf(d.saida.cp));
  ASSERT_EQ(calcular_desempenho(s, 68.9476e5, Expansao{true, 20000.0}, d),
            FalhaDesempenho::nenhuma);
  EXPECT_LT(d.saida.T, 1170.0);
  EXPECT_EQ(d.fracoes_saida[ng + liquido], 0.0);
  EXPECT_GT(d.fracoes_saida[ng + solido], 0.1);
}

// An exit just past K2CO3's plateau, where the area ratio's slope jumps and
// a bare Newton step swings across the kink: rocketcea finds it at 1175.89 K.
TEST(Equilibrio, SaidaLogoDepoisDoPatamar) {
  SistemaEquilibrio s = sistema(ler_receita("KNO3 75, sorbitol 25", "t", 0));
  Desempenho d;
  ASSERT_EQ(calcular_desempenho(s, 3.65126838e5, Expansao{false, 40.0}, d),
            FalhaDesempenho::nenhuma);
  EXPECT_NEAR(d.razao_areas, 40.0, 1e-6);
  EXPECT_NEAR(d.saida.T, 1175.89, 0.05);
}

// The ideal rocket relations between the figures: c* from the throat's
// flow, Cf = u_e / c*, the exit's area ratio as asked.
TEST(Equilibrio, DesempenhoNaRazaoDeAreas) {
  SistemaEquilibrio s = sistema(ler_receita("KNO3 65, sorbitol 35", "t", 0));
  Desempenho d;
  ASSERT_EQ(calcular_desempenho(s, 20e5, Expansao{false, 5.0}, d), FalhaDesempenho::nenhuma);
  EXPECT_NEAR(d.razao_areas, 5.0, 1e-6);
  EXPECT_NEAR(d.Cf * d.c_estrela, d.velocidade_saida, 1e-9 * d.velocidade_saida);
  const double u_t = std::sqrt(2 * (d.camara.h - d.garganta.h));
  EXPECT_NEAR(u_t, d.garganta.a, 1e-6 * u_t);
  EXPECT_NEAR(d.c_estrela, d.camara.p / (d.garganta.rho * u_t), 1e-9 * d.c_estrela);
  EXPECT_LT(d.garganta.p, d.camara.p);
  EXPECT_LT(d.saida.p, d.garganta.p);
}

TEST(Receita, NormalizaEAceitaOsNomes) {
  const Receita r = ler_receita(" kno3 130 , Sorbitol 70% ", "t", 0);
  ASSERT_EQ(r.parcelas.size(), 2u);
  EXPECT_DOUBLE_EQ(r.parcelas[0].fracao, 0.65);
  EXPECT_DOUBLE_EQ(r.parcelas[1].fracao, 0.35);
  // 1 / (0.65 / 2109 + 0.35 / 1489)
  EXPECT_NEAR(r.densidade, 1840.7, 0.1);
  // KNO3 101.1032 g/mol: 0.65 kg holds 6.4291 mol of K.
  EXPECT_NEAR(r.elementos.b0[kK], 6.42910, 1e-4);
  EXPECT_EQ(texto_receita(r), "KNO3 65%, sorbitol 35%");
}

TEST(Receita, Erros) {
  struct {
    const char* texto;
    const char* motivo;
    const char* trecho;
  } casos[] = {
      {"KNO3 65, unobtainium 35", "ingrediente desconhecido", "unobtainium"},
      {"KNO3 -5, sorbitol 35", "fracao invalida", "KNO3 -5"},
      {"KNO3 abc, sorbitol 35", "fracao invalida", "KNO3 abc"},
      {"KNO3, sorbitol 35", "falta a fracao do ingrediente", "KNO3"},
      {"KNO3 0, sorbitol 0", "as fracoes nao somam um numero positivo", "KNO3 0, sorbitol 0"},
      {"KNO3 65, sorbitol 35, KNO3 1", "ingrediente repetido", "KNO3"},
      {"KNO3 65,, sorbitol 35", "ingrediente vazio", "KNO3 65,, sorbitol 35"},
      {"sorbitol 100", "a receita nao tem oxidante (KNO3 ou AP)", "sorbitol 100"},
      {"KNO3 0, sorbitol 100", "a receita nao tem oxidante (KNO3 ou AP)", "KNO3 0, sorbitol 100"},
  };
  for (const auto& c : casos) {
    try {
      ler_receita(c.texto, "motor.txt", 7);
      ADD_FAILURE() << "aceitou " << c.texto;
    } catch (const ErroES& e) {
      EXPECT_EQ(e.arquivo, "motor.txt") << c.texto;
      EXPECT_EQ(e.linha, 7) << c.texto;
      EXPECT_EQ(e.motivo, c.motivo) << c.texto;
      EXPECT_EQ(e.texto, c.trecho) << c.texto;
    }
  }
}

// The command line: a table, a CSV per pressure, and on a bad recipe the
// message, status 2 and nothing on standard output.
TEST(LinhaDeComandoEquilibrio, TabelaCsvEErros) {
  apoio::DiretorioTemporario dir;
  apoio::Arranjo a;
  a.argumentos = {"--equilibrio", "KNO3 65, sorbitol 35", "--pressao", "1000psi"};
  apoio::Execucao r = apoio::executar_motor_sim(dir.caminho(), a);
  EXPECT_EQ(r.status, 0) << r.erro;
  EXPECT_NE(r.saida.find("Temperatura (K)                        1599.37"), std::string::npos)
      << r.saida;
  EXPECT_NE(r.saida.find("K2CO3(L)"), std::string::npos);
  // 1000 psi is the chamber pressure when none is given.
  const std::string com_pressao = r.saida;
  a.argumentos = {"--equilibrio", "KNO3 65, sorbitol 35"};
  EXPECT_EQ(apoio::executar_motor_sim(dir.caminho(), a).saida, com_pressao);

  a.argumentos = {"--equilibrio", "KNO3 65, sorbitol 35", "--pressao", "10bar:40bar:3",
                  "--razao-areas", "6", "--csv"};
  r = apoio::executar_motor_sim(dir.caminho(), a);
  EXPECT_EQ(r.status, 0) << r.erro;
  EXPECT_EQ(std::count(r.saida.begin(), r.saida.end(), '\n'), 4) << r.saida;
  EXPECT_EQ(r.saida.find("1000000,"), r.saida.find('\n') + 1) << r.saida;
  EXPECT_NE(r.saida.find("\n4000000,"), std::string::npos) << r.saida;

  struct {
    std::vector<std::string> args;
    const char* mensagem;
  } erros[] = {
      {{"--equilibrio", "KNO3 65, unobtainium 35"}, "ingrediente desconhecido: \"unobtainium\""},
      {{"--equilibrio", "KNO3 0, sorbitol 0"}, "as fracoes nao somam um numero positivo"},
      {{"--equilibrio", "sorbitol 100"}, "a receita nao tem oxidante"},
      {{"--equilibrio", "KNO3 100"}, "sem equilibrio convergido na camara"},
      {{"--equilibrio", "KNO3 65, sorbitol 35", "--pressao", "20"}, "--pressao: valor invalido"},
      {{"--equilibrio", "KNO3 65, sorbitol 35", "--pressao", "1bar:2bar"},
       "--pressao DE:ATE so vale com --csv"},
      {{"--equilibrio", "KNO3 65, sorbitol 35", "--pressao", "0.5bar"},
       "a pressao da camara nao passa da pressao de saida"},
      {{"--equilibrio", "KNO3 65, sorbitol 35", "--razao-areas", "1"}, "--razao-areas: valor"},
      {{"--equilibrio", "KNO3 65, sorbitol 35", "--eng"}, "nao se combina com --eng"},
      {{"--razao-areas", "5"}, "--razao-areas so vale com --equilibrio"},
  };
  for (const auto& e : erros) {
    a.argumentos = e.args;
    r = apoio::executar_motor_sim(dir.caminho(), a);
    EXPECT_EQ(r.status, 2) << e.mensagem;
    EXPECT_EQ(r.saida, "") << e.mensagem;
    EXPECT_NE(r.erro.find(e.mensagem), std::string::npos) << r.erro;
  }
}

}  // namespace
