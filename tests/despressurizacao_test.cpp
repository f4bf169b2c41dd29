// The tail-off step whose pressure iteration did not converge: its pressure
// is found by halving the bracket [p_atm, P_prev] of the tail-off residual.
// Checked on a residual whose root is known, on the motor's own residual
// (the bracket and the root), in a tail-off driven directly, and on a
// shipped motor whose tail-off never ended with a larger relaxation factor.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apoio.h"
#include "ballistics/bocal.h"
#include "ballistics/historico.h"
#include "ballistics/simulacao.h"
#include "grain/grao.h"
#include "propellant/propriedades.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

/// f(P) = raiz - P, every midpoint recorded.
struct ResiduoReta {
  double raiz;
  std::vector<double>* pontos;
  double operator()(double P) const {
    pontos->push_back(P);
    return raiz - P;
  }
};

TEST(Bissecao, IntervaloVazioDaPatmSemAvaliar) {
  struct Caso {
    const char* nome;
    double p_anterior;
  } casos[] = {
      {"igual", 1e5}, {"abaixo", 9e4}, {"nan", kNaN}, {"menos_infinito", -INFINITY}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::vector<double> pontos;
    const ResultadoBissecao b =
        bissecar_despressurizacao(1e5, c.p_anterior, 1.0, ResiduoReta{1e5, &pontos});
    EXPECT_EQ(b.p, 1e5);
    EXPECT_EQ(b.dp, 0);
    EXPECT_FALSE(b.avaliou);
    EXPECT_TRUE(pontos.empty());
  }
}

TEST(Bissecao, ParaAssimQueOIntervaloFicaMenorQueTol) {
  // Bracket [0, 1024] with powers of two: every midpoint is exact.
  struct Caso {
    const char* nome;
    double raiz, tol;
    std::vector<double> pontos;
    double dp;
  } casos[] = {
      // 512 -> [512, 1024], 768 -> [512, 768], 640 -> [640, 768] ...
      {"raiz_700", 700, 100, {512, 768, 640, 704}, 64},
      // tol equal to the width after a halving does not stop it: the test
      // is strict.
      {"tol_igual_largura", 700, 256, {512, 768, 640}, 128},
      {"tol_maior_que_tudo", 700, 2048, {512}, 512},
      // f(m) = 0 is not > 0: the midpoint becomes the upper end.
      {"raiz_no_meio", 512, 300, {512, 256}, 256},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::vector<double> pontos;
    const ResultadoBissecao b =
        bissecar_despressurizacao(0.0, 1024.0, c.tol, ResiduoReta{c.raiz, &pontos});
    EXPECT_EQ(pontos, c.pontos);
    EXPECT_TRUE(b.avaliou);
    EXPECT_EQ(b.p, c.pontos.back());  // the last midpoint, not the bracket's centre
    EXPECT_EQ(b.dp, c.dp);
    EXPECT_EQ(b.ultimo_residuo, c.raiz - c.pontos.back());
  }
}

TEST(Bissecao, NoMaximoDuzentasMetades) {
  // tol 0 and tol NaN are never met: every halving runs. The bracket
  // narrows to two neighbouring doubles long before 200, and the midpoint
  // then stays put.
  for (double tol : {0.0, -1.0, kNaN}) {
    SCOPED_TRACE(tol);
    std::vector<double> pontos;
    const ResultadoBissecao b =
        bissecar_despressurizacao(1e5, 3e5, tol, ResiduoReta{1.5e5 + 1e-3, &pontos});
    EXPECT_EQ(pontos.size(), static_cast<std::size_t>(kMaximoBissecoes));
    EXPECT_EQ(b.dp, std::nextafter(b.p, INFINITY) - b.p);
    EXPECT_EQ(b.p, pontos.back());
    EXPECT_NEAR(b.p, 1.5e5 + 1e-3, 1e-9);
  }
  // A residual that is NaN everywhere moves the upper end down to p_atm.
  const ResultadoBissecao nan =
      bissecar_despressurizacao(1e5, 3e5, 1.0, [](double) { return kNaN; });
  EXPECT_TRUE(std::isnan(nan.ultimo_residuo));
  EXPECT_LT(nan.p - 1e5, 1.0);
  EXPECT_GT(nan.p, 1e5);
}

// ---------------------------------------------------------------------------
// The motor's own tail-off residual, evaluated as a trial is.

struct Camara {
  int prop;
  double p_atm, p_anterior, V_t, dt, Cd, At, Et;
  double operator()(double P) const {
    const PropriedadesGas gas = propriedades_com_eficiencia(prop, P, Et);
    const double M = mach_tentativa(mach_expansao(P, p_atm, gas.k));
    return residuo_despressurizacao(P, gas, M, p_anterior, V_t, dt, Cd, At);
  }
};

TEST(Bissecao, RaizDoResiduoDaDespressurizacao) {
  // Chambers of a few tens of cm3 with a 10 to 12 mm throat, from well above
  // the choking pressure down to just above the atmosphere.
  const double At = 3.141592653589793 * 0.006 * 0.006;
  const Camara casos[] = {
      {0, 101325, 5e6, 1.3e-4, 1e-3, 0.95, At, 0.95},
      {2, 101325, 4e5, 1.0e-4, 5e-4, 0.95, At, 0.95},
      {3, 101325, 1.2e5, 5.0e-5, 5e-4, 0.9, At, 1.0},
      {1, 90000, 2.5e5, 2.0e-4, 1e-3, 1.0, At / 2, 0.9},
  };
  for (const Camara& f : casos) {
    SCOPED_TRACE(f.p_anterior);
    // The bracket: the store shrinks with little flowing out at p_atm; gas
    // flows out with the store unchanged at P_prev.
    ASSERT_GT(f(f.p_atm), 0);
    ASSERT_LT(f(f.p_anterior), 0);
    for (double tol : {1.0, 1e-3}) {
      const ResultadoBissecao b = bissecar_despressurizacao(f.p_atm, f.p_anterior, tol, f);
      ASSERT_TRUE(b.avaliou);
      EXPECT_LT(b.dp, tol);
      EXPECT_GT(b.p, f.p_atm);
      EXPECT_LT(b.p, f.p_anterior);
      // The root lies within tol of P: the residual changes sign across it.
      EXPECT_GT(f(b.p - tol), 0) << b.p;
      EXPECT_LT(f(b.p + tol), 0) << b.p;
      EXPECT_EQ(b.ultimo_residuo, f(b.p));
    }
  }
}

// ---------------------------------------------------------------------------
// A tail-off of the small tubular KNSu motor driven directly, from a chamber
// at 30 bar.

struct Despressurizacao {
  EstadoCamara camara;
  TotaisSimulacao totais;
  std::vector<LinhaHistorico> linhas;
  double V_t;
};

Despressurizacao despressurizar(const Parametros& entrada) {
  Parametros p = entrada;
  Saida console = Saida::nula();
  Simulacao s;
  preparar_simulacao(apoio::motor(p), nullptr, s, console);
  s.grao.Vc_ant = 3e-4;
  s.camara.i = 100;
  s.camara.p = 3e6;
  s.fim = FimQueima::queimou;
  Despressurizacao d;
  d.V_t = s.grao.Vc_ant;
  apoio::ColetaLinhas coleta;
  DestinoLinhas* const destinos[] = {&coleta};
  simular_despressurizacao(apoio::motor(p), nullptr, s, destinos);
  d.camara = s.camara;
  d.totais = s.totais;
  d.linhas = std::move(coleta.linhas);
  return d;
}

TEST(Despressurizacao, SemConvergenciaCadaPassoBissecado) {
  struct Caso {
    const char* nome;
    std::int32_t max_iter;
    double tol;
    std::int32_t iteracoes;  ///< the row's count, the iteration's own
  } casos[] = {
      {"sem_tentativa", 0, 1.0, 1},
      {"abaixo_de_zero", -3, 1.0, 1},
      {"limite", 2, 1e-12, 3},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Parametros p = apoio::parametros_knsu_tubular();
    p.max_iter = c.max_iter;
    p.tol = c.tol;
    const Despressurizacao d = despressurizar(p);
    ASSERT_FALSE(d.linhas.empty());
    // The thrust falls below 0.3 N long before the step limit.
    EXPECT_LT(d.linhas.size(), 1000u);
    EXPECT_LE(d.linhas.back().Fd, 0.3);
    EXPECT_EQ(d.totais.passos_bissecados, static_cast<std::int32_t>(d.linhas.size()));
    double p_anterior = 3e6;
    for (const LinhaHistorico& l : d.linhas) {
      SCOPED_TRACE(l.i);
      EXPECT_EQ(l.iteracoes, c.iteracoes);
      EXPECT_LT(l.p, p_anterior);
      EXPECT_GT(l.p, p.p_atm);
      EXPECT_GE(l.dp, 0);
      // Width of the last bracket, at most the tolerance or the floor of
      // the doubles near P.
      EXPECT_LE(l.dp, std::max(c.tol, 1e-9 * l.p));
      const Camara f{p.prop, p.p_atm, p_anterior, d.V_t, p.dt, p.Cd,
                     3.141592653589793 * 0.005 * 0.005, p.Et};
      if (l.dp > 0) {
        EXPECT_GT(f(l.p - l.dp), 0);
        EXPECT_LE(f(l.p + l.dp), 0);
      }
      p_anterior = l.p;
    }
    // The last residual computed is that of the last midpoint.
    EXPECT_EQ(d.camara.p, d.linhas.back().p);
  }
}

TEST(Despressurizacao, PassosConvergidosNaoBissecados) {
  const Despressurizacao d = despressurizar(apoio::parametros_knsu_tubular());
  ASSERT_FALSE(d.linhas.empty());
  EXPECT_EQ(d.totais.passos_bissecados, 0);
  for (const LinhaHistorico& l : d.linhas) EXPECT_LT(l.iteracoes, 201);
}

// ---------------------------------------------------------------------------
// The shipped tubular KNSu 60/40 motor: with relax 0.45 and above its clamped
// trials near p_atm bounced and the tail-off ran to max_passos.

std::string com_relax(const std::string& entrada, const std::string& relax) {
  const std::string rotulo = " :: relax";
  const std::size_t p = entrada.find(rotulo);
  const std::size_t inicio = entrada.rfind('\n', p) + 1;
  return entrada.substr(0, inicio) + relax + entrada.substr(p);
}

struct Resultado {
  std::vector<std::string> linhas;  ///< rows of the history
  std::string relatorio;
  std::string erro;
};

Resultado correr_relax(const std::string& relax) {
  apoio::DiretorioDeTrabalho dir;
  apoio::copiar_exemplo("knsu6040_tubular_total", dir.caminho());
  const std::string entrada = apoio::ler_arquivo(dir / "entrada.txt");
  apoio::escrever_arquivo(dir / "entrada.txt", com_relax(entrada, relax));
  const std::string sem_plotador = (dir / "nada").string();
  const apoio::Execucao e = apoio::executar_motor_sim(dir.caminho(), {.path = sem_plotador});
  EXPECT_EQ(e.status, 0) << e.erro;
  Resultado r;
  r.linhas = apoio::linhas_crlf(
      apoio::ler_arquivo(dir / "output" / "knsu6040 tubular total.txt"));
  r.relatorio =
      apoio::ler_arquivo(dir / "output" / "knsu6040 tubular total_resultados.txt");
  r.erro = e.erro;
  return r;
}

std::string linha_com(const std::string& texto, const std::string& rotulo) {
  const std::size_t p = texto.find(rotulo);
  if (p == std::string::npos) return "";
  return texto.substr(p, texto.find('\r', p) - p);
}

TEST(Despressurizacao, RelaxMaiorTerminaComoRelaxPequeno) {
  const Resultado base = correr_relax("0.3");
  ASSERT_EQ(base.linhas.size(), 1666u);  // header, 1664 rows, what follows the last CR LF
  for (const char* relax : {"0.45", "0.5", "0.6"}) {
    SCOPED_TRACE(relax);
    const Resultado r = correr_relax(relax);
    ASSERT_EQ(r.linhas.size(), base.linhas.size());
    // The same step numbers and times, and the last row ends the tail-off.
    for (std::size_t k = 1; k + 1 < r.linhas.size(); ++k)
      ASSERT_EQ(r.linhas[k].substr(0, 23), base.linhas[k].substr(0, 23)) << k;
    for (const char* rotulo : {"Tempo de queima total", "Tempo de despressuriza", "Impulso total", "CLASSE"}) {
      EXPECT_EQ(linha_com(r.relatorio, rotulo), linha_com(base.relatorio, rotulo)) << rotulo;
      EXPECT_NE(linha_com(r.relatorio, rotulo), "") << rotulo;
    }
  }
}

}  // namespace
