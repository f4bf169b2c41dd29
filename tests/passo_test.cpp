// The error-controlled step: its rules by hand values (the estimate, the
// growth and shrink limits, the cut at a bound), then whole runs against the
// fixed step at an eighth of dt (impulse, peak pressure, burn time), the
// bounds no step passes unseen (a segment's burn-out, a band's and a table
// row's bound, the tail-off's end), and the totals and the report taken
// from each row's own step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "apoio.h"
#include "ballistics/passo.h"
#include "ballistics/simulacao.h"
#include "grain/segmentos.h"
#include "input/descricao_motor.h"
#include "input/motor.h"
#include "input/motor_arquivo.h"
#include "input/parametros.h"
#include "input/tabela_pq.h"
#include "propellant/constantes.h"
#include "propellant/propelente_motor.h"
#include "report/resultados.h"
#include "text/erro.h"

namespace {

double relativo(double a, double b) { return std::abs(a - b) / std::abs(b); }

TEST(Passo, ProximoPassoNosLimites) {
  const ControlePasso c = controle_passo(1e-3, 1e-3);  // h from 1/64 ms to 0.2 s
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Caso {
    double h, erro, esperado;
  } casos[] = {
      {1e-3, 0, 2e-3},            // no error: the growth limit
      {1e-3, 1e-6, 2e-3},         // a tiny one: the same
      {1e-3, 0.81, 1e-3},         // 0.9 / sqrt(0.81) = 1
      {1e-3, 0.09, 2e-3},         // 0.9 / 0.3 = 3, held to 2
      {1e-3, 1e6, 2e-4},          // a huge one: the shrink limit
      {1e-3, nan, 2e-4},          // not a number: shrink the most
      {0.15, 0, 0.2},             // never above 200 dt
      {2e-5, 1e6, 1e-3 / 64},     // never below dt / 64
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::to_string(k.h) + " " + std::to_string(k.erro));
    EXPECT_NEAR(proximo_passo(c, k.h, k.erro), k.esperado, 1e-12 * k.esperado);
  }
}

TEST(Passo, CorteNaFronteira) {
  const ControlePasso c = controle_passo(64e-6, 1e-3);  // h_min = 1 us
  struct Caso {
    double h, fracao, esperado;  ///< 0: the step is taken
  } casos[] = {
      {1e-4, 0.5, 0.5e-4 + 0.5e-6},  // ends h_min / 2 past the bound
      {1e-4, 0.995, 0},              // crosses within h_min of its end
      {1e-4, 0, 1e-6},               // the bound at its start: h_min
      {1e-6, 0.2, 0},                // a step of h_min is always taken
      {1e-4, std::numeric_limits<double>::quiet_NaN(), 0.5e-4 + 0.5e-6},  // halved
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::to_string(k.h) + " " + std::to_string(k.fracao));
    EXPECT_NEAR(passo_ate_fronteira(c, k.h, k.fracao), k.esperado, 1e-15);
  }
}

TEST(Passo, ErroPorValoresAMao) {
  ControlePasso c = controle_passo(1e-3, 1e-3);  // h_ref = 8 ms
  // From rest (slope 0, last step 1 ms), 1 ms to 1.001 MPa from 1 MPa:
  // h^2 p''/2 = h^2 (1e6 Pa/s) / (2 ms) = 500 Pa, over 1e-3 x 1.001e6.
  EXPECT_NEAR(erro_do_passo(c, 1e-3, 1e6, 1.001e6, true, 0.5), 500 / 1001.0, 1e-9);
  // The same slope again, to the pressure it predicts: no curvature and a
  // burnt distance burnt back at the right mean rate, no error at all.
  aceitar_passo(c, 1e-3, 1e6, 1.001e6, 0, 0);
  EXPECT_EQ(pressao_prevista(c, 1e-3, 1.001e6), 1.002e6);
  EXPECT_NEAR(erro_do_passo(c, 1e-3, 1.001e6, 1.002e6, true, 0.5), 0, 1e-12);
  // 1 kPa above it: the curvature's 1e-6 x 1e6 / 2 ms = 500 Pa over 1e-3 x
  // 1.003e6, and the distance's 0.5 x |n| x 1e3 / 1.003e6 x 1 ms over 1e-3
  // x 8 ms, which n counts by its size (a table row's may be negative).
  const double so_p = 500 / 1003.0;
  const double so_x = 0.5 * (1e3 / 1.003e6) * 1e-3 / (1e-3 * 8e-3);
  EXPECT_NEAR(erro_do_passo(c, 1e-3, 1.001e6, 1.003e6, true, 0.5), so_p, 1e-9);
  EXPECT_NEAR(erro_do_passo(c, 1e-3, 1.001e6, 1.003e6, true, -20), 20 * so_x, 1e-9);
  // In the tail-off nothing burns: the curvature alone.
  EXPECT_NEAR(erro_do_passo(c, 1e-3, 1.001e6, 1.003e6, false, 20), so_p, 1e-9);
  // A step as long as h_ref is judged on its own length: 8 ms predicted to
  // 1.009e6, 8 kPa above it with n = 20 (curvature 64e-6 x 1e6 / 9 ms).
  EXPECT_NEAR(erro_do_passo(c, 8e-3, 1.001e6, 1.017e6, true, 20),
              std::max(0.5 * 20 * (8e3 / 1.017e6) / 1e-3, 64 / 9e-3 / (1e-3 * 1.017e6)), 1e-9);
}

// The rate a step burns back at: the mean of its start rate and the one at
// the end pressure the last slope predicts (r0 (p / p0)^n), that pressure
// held above p_min; from rest, the start rate.
TEST(Passo, TaxaDoPassoPelaPressaoPrevista) {
  ControlePasso c = controle_passo(1e-3, 1e-3);
  EXPECT_EQ(taxa_do_passo(c, 1e-3, 1e6, 0.01, 0.5, 1e5), 0.01);
  aceitar_passo(c, 1e-3, 1e6, 1.001e6, 0, 0);  // 1e6 Pa/s
  EXPECT_NEAR(taxa_do_passo(c, 1e-3, 1e6, 0.01, 0.5, 1e5), 0.005 * (1 + std::sqrt(1.001)), 1e-15);
  EXPECT_NEAR(taxa_do_passo(c, 1e-3, 1e6, 0.01, 0.5, 1.004e6), 0.005 * (1 + std::sqrt(1.004)),
              1e-15);
  aceitar_passo(c, 1e-3, 1e6, 0.99e6, 0, 0);  // -1e7 Pa/s: 2 ms to 0.98e6
  EXPECT_NEAR(taxa_do_passo(c, 2e-3, 1e6, 0.01, 0.5, 1e5), 0.005 * (1 + std::sqrt(0.98)), 1e-15);
  EXPECT_NEAR(taxa_do_passo(c, 2e-3, 1e6, 0.01, 0.5, 0.99e6), 0.005 * (1 + std::sqrt(0.99)),
              1e-15);
}

std::string motor(const std::string& nome) {
  return (apoio::fonte() / "tests" / "dados" / "motores" / nome).string();
}
std::string ensaio(const std::string& nome) {
  return (apoio::fonte() / "tests" / "dados" / "ensaios" / nome).string();
}

apoio::CorridaEmMemoria correr(const DescricaoMotor& m, double tol_passo, double dt) {
  DescricaoMotor d = m;
  d.tol_passo = tol_passo;
  d.dt = dt;
  d.max_passos = 100000000;
  return apoio::correr_em_memoria(d);
}

// Within 0.2 % of the impulse, 0.1 % of the peak pressure and 0.5 % of the
// burn time of the run at an eighth of the fixed step, with a fifth of the
// fixed step's steps or fewer: the peer's three test motors, a shaped port,
// two static firings, one with its erosive slices; and the peer's throats
// that slag and erosion move, whose peak is its throat's, within 0.25 %.
TEST(Passo, FigurasContraOPassoFixoDeUmOitavo) {
  struct Caso {
    std::string arquivo;
    bool erosao;
    double pico = 0.001;
    double impulso = 0.002;
  } casos[] = {
      {motor("simples.ric"), false},    {motor("tabular.ric"), false},
      {motor("queima_topo.ric"), false}, {motor("estrela.ric"), false},
      // With its slices within 0.1 %: 0.08 %, 0.13 % if the estimate left
      // out the change of their enhancement.
      {ensaio("o3800.ric"), false},      {ensaio("o3100.ric"), true, 0.001, 0.001},
      {motor("escoria.ric"), false, 0.0025}, {motor("erosao.ric"), false, 0.0025},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.arquivo);
    DescricaoMotor m = ler_descricao_motor(k.arquivo);
    if (k.erosao) m.erosao.modelo = ModeloErosao::mukunda_paul;
    const apoio::CorridaEmMemoria r = correr(m, 0, kDtMotor / 8);
    const apoio::CorridaEmMemoria a = correr(m, kTolPassoMotor, kDtMotor);
    const TotaisSimulacao& tr = r.simulacao.totais;
    const TotaisSimulacao& ta = a.simulacao.totais;
    EXPECT_LT(relativo(ta.impulso_total, tr.impulso_total), k.impulso);
    EXPECT_LT(relativo(ta.pressao_maxima, tr.pressao_maxima), k.pico);
    EXPECT_LT(relativo(ta.tempo_final, tr.tempo_final), 0.005);
    EXPECT_LT(40 * a.linhas.size(), r.linhas.size());  // a fifth of the fixed step's
  }
}

// Each segment's burn-out: the step that crosses it ends within the rate of
// h_min past it, so that the drop of the area is seen where it happens.
TEST(Passo, QueimaDeSegmentoNaoPassaDespercebida) {
  const std::string texto =
      "[grao]\ntipo = BATES\nd_externo = 54 mm\nd_alma = 34 mm\ncomprimento = 90 mm\n"
      "[grao]\ntipo = BATES\nd_externo = 54 mm\nd_alma = 24 mm\ncomprimento = 90 mm\n"
      "[grao]\ntipo = BATES\nd_externo = 54 mm\nd_alma = 18 mm\ncomprimento = 90 mm\n"
      "inibidas = ambas\n"
      "[propelente]\nnome = KNSB Nakka\n[bocal]\ngarganta = 12 mm\nsaida = 30 mm\n";
  const DescricaoMotor m = ler_motor_texto("tres.txt", texto);
  ASSERT_GT(m.tol_passo, 0);
  const apoio::CorridaEmMemoria c = apoio::correr_em_memoria(m);
  const double h_min = m.dt / kDivisorPassoMinimo;
  for (const Segmento& s : m.segmentos) {
    const double fim = queima_total_segmento(s);
    SCOPED_TRACE(fim);
    std::size_t i = 0;
    while (i < c.linhas_queima && c.linhas[i].x < fim) ++i;
    ASSERT_LT(i, c.linhas_queima);
    EXPECT_LE(c.linhas[i].x - fim, c.linhas[i].r * h_min * 1.001);
  }
}

/// Whether the step from row i-1 to row i crosses a bound of the burn law
/// by more than h_min: the pressure linear over the step, as the rule takes.
template <class Fronteira>
void conferir_fronteiras(const std::vector<LinhaHistorico>& linhas, std::size_t ate, double h_min,
                         Fronteira&& fronteira, int& vistas) {
  for (std::size_t i = 1; i < ate; ++i) {
    const double p0 = linhas[i - 1].p, p1 = linhas[i].p;
    const double b = fronteira(p0, p1);
    if (std::isnan(b)) continue;
    ++vistas;
    const double h = linhas[i].tempo - linhas[i - 1].tempo;
    const double depois = (1 - (b - p0) / (p1 - p0)) * h;
    EXPECT_LE(depois, h_min * 1.001) << "row " << i << " at " << linhas[i].tempo << " s";
  }
}

TEST(Passo, FronteiraDeFaixaNaoPassaDespercebida) {
  const DescricaoMotor m = ler_descricao_motor(motor("tabular.ric"));
  const apoio::CorridaEmMemoria c = apoio::correr_em_memoria(m);
  const PropelenteMotor& prop = m.propelente;
  int vistas = 0;
  conferir_fronteiras(c.linhas, c.linhas_queima, m.dt / kDivisorPassoMinimo,
                      [&](double p0, double p1) {
                        bool f0 = false, f1 = false;
                        const FaixaPropelente& a = faixa_na_pressao(prop, p0, f0);
                        const FaixaPropelente& b = faixa_na_pressao(prop, p1, f1);
                        if (&a == &b || f0) return std::numeric_limits<double>::quiet_NaN();
                        return p1 > p0 ? a.p_max : a.p_min;
                      },
                      vistas);
  EXPECT_GE(vistas, 3);  // up through three bands to the peak
}

TEST(Passo, LinhaDaTabelaNaoPassaDespercebida) {
  apoio::DiretorioDeTrabalho dir{"output"};
  apoio::copiar_exemplo("knsu_tabela_pq", dir.caminho());
  const Parametros p = ler_parametros();
  const TabelaPQ t = ler_tabela_pq();
  const apoio::CorridaEmMemoria c =
      apoio::correr_em_memoria(motor_da_entrada(p, ModeloCamara::gas, kTolPassoMotor), &t);
  int vistas = 0;
  conferir_fronteiras(c.linhas, c.linhas_queima, p.dt / kDivisorPassoMinimo,
                      [&](double p0, double p1) {
                        const std::size_t j0 = linha_da_tabela(t, p0), j1 = linha_da_tabela(t, p1);
                        if (j0 == j1) return std::numeric_limits<double>::quiet_NaN();
                        return t.p_tab[p1 > p0 ? j0 : j1];
                      },
                      vistas);
  EXPECT_GE(vistas, 2);
}

// The tail-off ends within h_min of where its thrust falls to 0.3 N, so
// that the burn time is the motor's and not a step's.
TEST(Passo, FimDaDespressurizacaoNoLimiar) {
  for (const char* nome : {"simples.ric", "queima_topo.ric"}) {
    SCOPED_TRACE(nome);
    const DescricaoMotor m = ler_descricao_motor(motor(nome));
    const apoio::CorridaEmMemoria c = apoio::correr_em_memoria(m);
    ASSERT_TRUE(c.despressurizou);
    ASSERT_GT(c.linhas.size(), c.linhas_queima + 2);
    const LinhaHistorico& a = c.linhas[c.linhas.size() - 2];
    const LinhaHistorico& b = c.linhas.back();
    ASSERT_GT(a.Fd, kEmpuxoFimDespressurizacao);
    ASSERT_LE(b.Fd, kEmpuxoFimDespressurizacao);
    const double fracao = (a.Fd - kEmpuxoFimDespressurizacao) / (a.Fd - b.Fd);
    EXPECT_LE((1 - fracao) * (b.tempo - a.tempo), m.dt / kDivisorPassoMinimo * 1.001);
  }
}

// A burn that ends where the thrust falls to the motor's fraction of its
// largest (a cone's sliver) ends within h_min of the fall, so that its burn
// time is the motor's and not a long step's.
TEST(Passo, FimDaQueimaNoLimiarDeEmpuxo) {
  const DescricaoMotor m = ler_descricao_motor(motor("conico.ric"));
  ASSERT_GT(m.limiar_empuxo, 0);
  const apoio::CorridaEmMemoria c = apoio::correr_em_memoria(m);
  ASSERT_GT(c.linhas_queima, 2u);
  ASSERT_GT(c.simulacao.grao.Ab, 0);  // not every segment burnt out
  const double limiar = m.limiar_empuxo * c.simulacao.totais.empuxo_maximo;
  const LinhaHistorico& a = c.linhas[c.linhas_queima - 2];
  const LinhaHistorico& b = c.linhas[c.linhas_queima - 1];
  ASSERT_GT(a.Fd, limiar);
  ASSERT_LE(b.Fd, limiar);
  const double fracao = (a.Fd - limiar) / (a.Fd - b.Fd);
  EXPECT_LE((1 - fracao) * (b.tempo - a.tempo), m.dt / kDivisorPassoMinimo * 1.001);
}

// The totals and the report from each row's own step: the impulse and the
// ejected mass the trapezoid's over the rows (from rest at t = 0), the
// specific impulse from that mass.
TEST(Passo, TotaisERelatorioDosPassosDeCadaLinha) {
  const DescricaoMotor m = ler_descricao_motor(motor("tabular.ric"));
  const apoio::CorridaEmMemoria c = apoio::correr_em_memoria(m);
  double impulso = 0, massa = 0, t = 0, F = 0, fmt = 0;
  for (const LinhaHistorico& l : c.linhas) {
    impulso += (l.tempo - t) * (F + l.Fd) / 2;
    massa += (l.tempo - t) * (fmt + l.fmt) / 2;
    t = l.tempo;
    F = l.Fd;
    fmt = l.fmt;
  }
  const TotaisSimulacao& tot = c.simulacao.totais;
  EXPECT_LT(relativo(tot.impulso_total, impulso), 1e-9);
  EXPECT_LT(relativo(tot.massa_ejetada, massa), 1e-9);
  EXPECT_EQ(tot.tempo_final, c.linhas.back().tempo);
  const FigurasResultados f = figuras_resultados(c.motor, tot);
  EXPECT_EQ(f.massa_ejetada, tot.massa_ejetada);
  EXPECT_LT(relativo(f.impulso_especifico * kGravidade, impulso / massa), 1e-9);
}

// tol_passo in the motor file: the default, its own value, 0 for the fixed
// step (every row dt apart), and the values no run can take.
TEST(Passo, ChaveDoArquivoDeMotor) {
  const std::string base =
      "[grao]\ntipo = BATES\nd_externo = 54 mm\nd_alma = 20 mm\ncomprimento = 90 mm\n"
      "[propelente]\nnome = KNSB Nakka\n[bocal]\ngarganta = 11 mm\n[simulacao]\n";
  EXPECT_EQ(ler_motor_texto("m.txt", base).tol_passo, kTolPassoMotor);
  EXPECT_EQ(ler_motor_texto("m.txt", base + "tol_passo = 0.01\n").tol_passo, 0.01);
  const DescricaoMotor fixo = ler_motor_texto("m.txt", base + "tol_passo = 0\n");
  const apoio::CorridaEmMemoria c = apoio::correr_em_memoria(fixo);
  ASSERT_GT(c.linhas.size(), 100u);
  EXPECT_EQ(c.linhas[99].tempo, 100 * fixo.dt);
  for (const char* ruim : {"tol_passo = 1\n", "tol_passo = -0.001\n", "tol_passo = x\n"}) {
    SCOPED_TRACE(ruim);
    try {
      ler_motor_texto("m.txt", base + ruim);
      ADD_FAILURE() << "accepted";
    } catch (const ErroES& e) {
      EXPECT_NE(std::string(e.what()).find("linha 11 (tol_passo)"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
