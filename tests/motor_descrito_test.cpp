// Described motors (--motor): the three motors of the peer's test set against
// its published figures, the .ric and the motor file of each giving the same
// run, the mass balance, the time step, the exit nozzle against hand values,
// and every bad input with its message and nothing written.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "apoio.h"
#include "ballistics/bocal.h"
#include "ballistics/saida_bocal.h"
#include "grain/grao.h"
#include "grain/segmentos.h"
#include "input/motor.h"
#include "input/motor_arquivo.h"
#include "input/parametros.h"
#include "input/ric.h"
#include "propellant/constantes.h"
#include "propellant/propelente_motor.h"
#include "report/resultados.h"
#include "sweep/arquivo_varredura.h"
#include "sweep/caso.h"
#include "text/erro.h"

namespace {

std::string dados(const std::string& nome) {
  return (apoio::fonte() / "tests" / "dados" / "motores" / nome).string();
}

/// The peer's published figures of a motor of its test set.
struct FigurasPeer {
  const char* motor;
  double empuxo_medio;  ///< N
  double isp;           ///< s, on the propellant loaded
  double tempo_queima;  ///< s
  double massa;         ///< kg
};

// openMotor's own results for the three motors (issue table): simple
// 1065 N, 231 s, 4.59 s, 2.1718 kg; tabular 387 N, 119.3 s, 1.71 s,
// 0.5756 kg; endburner 217 N, 205.1 s, 7.29 s, 0.7925 kg.
constexpr FigurasPeer kPeer[] = {
    {"simples", 1065, 231, 4.59, 2.1718},
    {"tabular", 387, 119.3, 1.71, 0.5756},
    {"queima_topo", 217, 205.1, 7.29, 0.7925},
};

apoio::CorridaEmMemoria correr(const DescricaoMotor& motor) {
  return apoio::correr_em_memoria(motor);
}

double relativo(double a, double b) { return std::abs(a - b) / std::abs(b); }

TEST(MotorDescrito, FigurasDoPeerDentroDe8PorCentoEMassaDe0v2) {
  for (const FigurasPeer& peer : kPeer) {
    SCOPED_TRACE(peer.motor);
    const DescricaoMotor motor = ler_ric_arquivo(dados(std::string(peer.motor) + ".ric"));
    const apoio::CorridaEmMemoria c = correr(motor);
    const FigurasResultados f = figuras_resultados(c.motor, c.simulacao.totais);
    // The mass is geometry alone.
    EXPECT_LT(relativo(f.massa_embarcada, peer.massa), 0.002) << f.massa_embarcada;
    // The peer has no filling and no tail-off, and its own loss factors.
    EXPECT_LT(relativo(f.empuxo_medio, peer.empuxo_medio), 0.08) << f.empuxo_medio;
    EXPECT_LT(relativo(f.impulso_especifico_real, peer.isp), 0.08) << f.impulso_especifico_real;
    EXPECT_LT(relativo(f.tempo_queima, peer.tempo_queima), 0.08) << f.tempo_queima;
  }
}

TEST(MotorDescrito, RicEArquivoDeMotorDaoAMesmaCorrida) {
  for (const FigurasPeer& peer : kPeer) {
    SCOPED_TRACE(peer.motor);
    const DescricaoMotor ric = ler_ric_arquivo(dados(std::string(peer.motor) + ".ric"));
    const DescricaoMotor txt = ler_motor_arquivo(dados(std::string(peer.motor) + ".txt"));
    const apoio::CorridaEmMemoria a = correr(ric);
    const apoio::CorridaEmMemoria b = correr(txt);
    // The motor file's millimetres and megapascals become metres and
    // pascals by a product, which may differ from the .ric's decimal in its
    // last bit.
    ASSERT_EQ(a.linhas.size(), b.linhas.size());
    EXPECT_LT(relativo(a.simulacao.totais.impulso_total, b.simulacao.totais.impulso_total), 1e-9);
    EXPECT_LT(relativo(a.simulacao.totais.pressao_maxima, b.simulacao.totais.pressao_maxima), 1e-9);
    EXPECT_LT(relativo(a.simulacao.totais.soma_fluxo_massa, b.simulacao.totais.soma_fluxo_massa),
              1e-9);
  }
}

// The gas that left plus the gas the chamber still holds is the propellant
// loaded. A step produces gas at the burn rate of its end pressure and burns
// the grain back at that of its start pressure; where the bands change the
// rate steeply (KNSB's five) the two part by up to 1 %, 0.85 % on the
// tabular motor, 0.3 % on the others.
TEST(MotorDescrito, BalancoDeMassa) {
  for (const FigurasPeer& peer : kPeer) {
    SCOPED_TRACE(peer.motor);
    const DescricaoMotor motor = ler_ric_arquivo(dados(std::string(peer.motor) + ".ric"));
    const apoio::CorridaEmMemoria c = correr(motor);
    const TotaisSimulacao& t = c.simulacao.totais;
    const FaixaPropelente& f = motor.propelente.faixas.front();
    const double RT = kConstanteUniversalGases / f.M * f.T;
    const double na_camara = c.simulacao.camara.p * c.simulacao.grao.Vc_ant / RT;
    const double ejetada = t.massa_ejetada;
    const double carregada = massa_segmentos(motor);
    EXPECT_LT(relativo(ejetada + na_camara, carregada), 0.01)
        << ejetada << " + " << na_camara << " against " << carregada;
  }
}

// An end burner starts with no free volume: its first step's iteration
// fails and the bisection, its bracket doubled until the outflow wins,
// finds the pressure at which the face's production leaves through the
// throat, some 50 times p_atm, where the next steps stay (the
// error-controlled step's secant may find it without the bisection).
TEST(MotorDescrito, QueimaDeTopoNaPressaoDeEquilibrioDesdeOPrimeiroPasso) {
  const DescricaoMotor motor = ler_motor_arquivo(dados("queima_topo.txt"));
  const apoio::CorridaEmMemoria c = correr(motor);
  ASSERT_GT(c.linhas.size(), 3u);
  EXPECT_LE(c.simulacao.totais.passos_queima_bissecados, 1);
  EXPECT_GT(c.linhas[0].p, 20 * motor.p_atm);
  EXPECT_LT(relativo(c.linhas[0].p, c.linhas[2].p), 0.01);
}

// The step a .ric run takes: halving it moves impulse and peak pressure by
// less than 0.5 %.
TEST(MotorDescrito, PassoDeTempoDoRic) {
  for (const FigurasPeer& peer : kPeer) {
    SCOPED_TRACE(peer.motor);
    DescricaoMotor motor = ler_ric_arquivo(dados(std::string(peer.motor) + ".ric"));
    EXPECT_EQ(motor.dt, kDtMotor);
    const apoio::CorridaEmMemoria a = correr(motor);
    motor.dt = 0.5 * kDtMotor;
    const apoio::CorridaEmMemoria b = correr(motor);
    EXPECT_LT(relativo(b.simulacao.totais.impulso_total, a.simulacao.totais.impulso_total), 0.005);
    EXPECT_LT(relativo(b.simulacao.totais.pressao_maxima, a.simulacao.totais.pressao_maxima),
              0.005);
  }
}

// The motor of examples/knsu_tubular as a motor file: a BATES segment with
// both faces inhibited is grain type 2, and with no exit and no loss fields
// the nozzle is the specified one, so the run is the entrada.txt run but for
// the last bits of the free volume, formed in another order.
TEST(MotorDescrito, SemSaidaNemPerdasEAMesmaCorridaDoEntrada) {
  const Parametros especificado = ler_parametros(
      (apoio::fonte() / "examples" / "knsu_tubular" / "entrada.txt").string());
  const std::string texto =
      "[grao]\ntipo = BATES\nd_externo = 0.050\nd_alma = 0.020\ncomprimento = 0.100\n"
      "inibidas = ambas\n[propelente]\nembutido = 0\nmassa_especifica = 1750\na = 1.0E-4\n"
      "n = 0.32\nEt = 0.95\n[bocal]\ngarganta = 0.010\nCd = 0.95\n"
      "[simulacao]\ndt = 1.0E-3\nmax_passos = 20000\nmax_iter = 200\ntol = 1.0\nrelax = 0.3\n"
      "ho = 1000.0\np_atm = 101325.0\n";
  // The fixed step, and the error-controlled one of --passo on entrada.txt
  // against the motor file's: the same steps, the same burn-out.
  for (const double tol_passo : {0.0, 1e-3}) {
    SCOPED_TRACE(tol_passo);
    DescricaoMotor motor = ler_motor_texto("tubular.txt", texto);
    motor.tol_passo = tol_passo;
    const apoio::CorridaEmMemoria a =
        apoio::correr_em_memoria(motor_da_entrada(especificado, ModeloCamara::gas, tol_passo));
    const apoio::CorridaEmMemoria b = correr(motor);
    EXPECT_LT(relativo(massa_segmentos(motor), massa_embarcada(apoio::motor(especificado))), 1e-12);
    // Both burn out on the step where x passes Re - Ri; type 2 takes for that
    // step the area of a core wider than the grain, a spent segment none, so
    // the last burning row and the tail-off differ (and under the
    // error-controlled step, the segment's drop of pressure shortens the
    // steps before it). Every burning row before is the same.
    ASSERT_GT(a.linhas_queima, 50u);
    if (tol_passo == 0) {
      ASSERT_EQ(b.linhas_queima, a.linhas_queima);
    }
    std::size_t n = 0;
    while (n < a.linhas_queima && a.linhas[n].x < 0.99 * 0.015) ++n;
    ASSERT_GT(n, 50u);
    ASSERT_GE(b.linhas.size(), n);
    for (std::size_t i = 0; i < n; ++i) {
      ASSERT_NEAR(b.linhas[i].tempo, a.linhas[i].tempo, 1e-9 * a.linhas[i].tempo) << "row " << i;
      ASSERT_NEAR(b.linhas[i].Fd, a.linhas[i].Fd, 1e-9 * (1 + a.linhas[i].Fd)) << "row " << i;
      ASSERT_NEAR(b.linhas[i].p, a.linhas[i].p, 1e-9 * a.linhas[i].p) << "row " << i;
    }
  }
}

// --modelo: a built-in propellant follows it, the user's (condensed fraction
// 0) gives the same run under both.
TEST(MotorDescrito, ModeloNoPropelenteEmbutidoENoDoUsuario) {
  const std::string embutido =
      "[grao]\ntipo = BATES\nd_externo = 50 mm\nd_alma = 20 mm\ncomprimento = 100 mm\n"
      "[propelente]\nembutido = 0\nmassa_especifica = 1750\na = 1e-4\nn = 0.32\n"
      "[bocal]\ngarganta = 10 mm\nsaida = 25 mm\n";
  const DescricaoMotor e = ler_motor_texto("e.txt", embutido);
  const Motor gas = apoio::motor(e, ModeloCamara::gas);
  const Motor mistura = apoio::motor(e, ModeloCamara::mistura);
  const double I_gas = apoio::correr_em_memoria(gas).simulacao.totais.impulso_total;
  const double I_mistura = apoio::correr_em_memoria(mistura).simulacao.totais.impulso_total;
  // The whole burnt mass in the chamber: for KNSu, some 40 % more gas.
  EXPECT_GT(I_mistura, 1.2 * I_gas);

  const DescricaoMotor u = ler_ric_arquivo(dados("simples.ric"));
  const Motor u_gas = apoio::motor(u, ModeloCamara::gas);
  const Motor u_mistura = apoio::motor(u, ModeloCamara::mistura);
  EXPECT_EQ(apoio::correr_em_memoria(u_gas).simulacao.totais.impulso_total,
            apoio::correr_em_memoria(u_mistura).simulacao.totais.impulso_total);
}

// The nearest band outside every band, and the steps counted once.
TEST(MotorDescrito, FaixaMaisProximaForaDeTodas) {
  PropelenteMotor p;
  p.faixas = {{.p_min = 1e6, .p_max = 2e6, .a = 1, .n = 0, .k = 1.2, .M = 20, .T = 2000},
              {.p_min = 3e6, .p_max = 4e6, .a = 2, .n = 0, .k = 1.2, .M = 20, .T = 2000}};
  bool fora = false;
  EXPECT_EQ(faixa_na_pressao(p, 1.5e6, fora).a, 1);
  EXPECT_FALSE(fora);
  EXPECT_EQ(faixa_na_pressao(p, 2e6, fora).a, 1);  // bounds included, the first band
  EXPECT_EQ(faixa_na_pressao(p, 1e5, fora).a, 1);
  EXPECT_TRUE(fora);
  EXPECT_EQ(faixa_na_pressao(p, 2.6e6, fora).a, 2);
  EXPECT_TRUE(fora);
  EXPECT_EQ(faixa_na_pressao(p, 9e6, fora).a, 2);
  EXPECT_TRUE(fora);
}

// The segments' area and free volume against hand values at one distance.
TEST(MotorDescrito, GeometriaDosSegmentos) {
  const double x = 0.002;
  struct Caso {
    FacesInibidas faces;
    double Ab;
  };
  const double Re = 0.025, ri = 0.01 + x;
  const Caso casos[] = {
      {FacesInibidas::nenhuma, 2 * kPi * ri * (0.1 - 2 * x) + 2 * kPi * (Re * Re - ri * ri)},
      {FacesInibidas::cabeca, 2 * kPi * ri * (0.1 - x) + kPi * (Re * Re - ri * ri)},
      {FacesInibidas::bocal, 2 * kPi * ri * (0.1 - x) + kPi * (Re * Re - ri * ri)},
      {FacesInibidas::ambas, 2 * kPi * ri * 0.1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(nome_faces_inibidas(c.faces));
    Segmento s{.tipo = TipoSegmento::bates, .d_externo = 0.05, .d_alma = 0.02,
               .comprimento = 0.1, .inibidas = c.faces, .linha = 0, .porta = {}};
    EXPECT_NEAR(geometria_segmento(s, x).Ab, c.Ab, 1e-15);
  }
  Segmento topo{.tipo = TipoSegmento::queima_topo, .d_externo = 0.05, .d_alma = 0,
                .comprimento = 0.1, .inibidas = FacesInibidas::nenhuma, .linha = 0, .porta = {}};
  EXPECT_NEAR(geometria_segmento(topo, x).volume, kPi * Re * Re * (0.1 - x), 1e-15);
  EXPECT_EQ(geometria_segmento(topo, 0.1).Ab, 0);
  // A short segment burning on both faces is gone when they meet, at half
  // its length (10 mm), before its 15 mm web.
  Segmento curto{.tipo = TipoSegmento::bates, .d_externo = 0.05, .d_alma = 0.02,
                 .comprimento = 0.02, .inibidas = FacesInibidas::nenhuma, .linha = 0, .porta = {}};
  EXPECT_GT(geometria_segmento(curto, 0.0099).Ab, 0);
  EXPECT_EQ(geometria_segmento(curto, 0.0101).Ab, 0);
  EXPECT_EQ(geometria_segmento(curto, 0.0101).volume, 0);
  // Two segments in a case 50 mm longer: the free volume is the gap, the
  // cores and what has burnt.
  DescricaoMotor m;
  Segmento s{.tipo = TipoSegmento::bates, .d_externo = 0.05, .d_alma = 0.02,
             .comprimento = 0.1, .inibidas = FacesInibidas::nenhuma, .linha = 0, .porta = {}};
  m.segmentos = {s, s};
  m.bocal.d_garganta = 0.01;
  m.com_comprimento_camara = true;
  m.comprimento_camara = 0.25;
  EstadoGrao g;
  preparar_segmentos(m, m.bocal.d_garganta, g);
  const double V0 = kPi * Re * Re * 0.05 + 2 * kPi * 0.01 * 0.01 * 0.1;
  EXPECT_NEAR(g.V0, V0, 1e-15);
  avancar_segmentos(g, m, x);
  const double queimado = 2 * (kPi * (Re * Re - 0.01 * 0.01) * 0.1 -
                               kPi * (Re * Re - ri * ri) * (0.1 - 2 * x));
  EXPECT_NEAR(g.Vc, V0 + queimado, 1e-15);
}

// A 10 mm throat.
const double kAt = kPi / 4 * 0.01 * 0.01;

// A choked nozzle at p with k = 1.2.
EstadoBocal bocal_a(double p) {
  EstadoBocal b;
  b.p = p;
  b.gas = {.k = 1.2, .R = 350, .T_chama = 3000, .fracao_condensada = 0};
  b.M = mach_expansao(p, 101325, b.gas.k);
  b.fluxo_massa = fluxo_massa_bocal(p, b.M, 1.2, 350, 3000, 1, kAt);
  return b;
}

TEST(SaidaBocal, RazaoDeAreasUmDaOCfBloqueado) {
  const double k = 1.2, p = 5e6, pa = 101325, At = kAt;
  BocalMotor bm;
  bm.d_garganta = 0.01;
  bm.d_saida = 0.01;
  SaidaBocal s = saida_bocal(bm, bm.d_garganta, pa);
  EXPECT_EQ(s.razao_areas, 1);
  MemoriaSaida m;
  double pe = 0;
  const DesempenhoBocal d = desempenho_com_saida(bocal_a(p), 0, At, 0, s, m, pe);
  // By hand: Cf = k sqrt(2/(k+1))^((k+1)/(k-1)) ... at the throat:
  // Gamma sqrt(2k/(k+1)) + (p*/p - pa/p), with p*/p = (2/(k+1))^(k/(k-1)).
  const double gama = std::sqrt(k) * std::pow(2 / (k + 1), (k + 1) / (2 * (k - 1)));
  const double pe_mao = p * std::pow(2 / (k + 1), k / (k - 1));
  const double cf_mao = gama * std::sqrt(2 * k / (k + 1)) + (pe_mao - pa) / p;
  EXPECT_NEAR(pe, pe_mao, 1e-9 * p);
  EXPECT_NEAR(d.cf, cf_mao, 1e-9);
}

TEST(SaidaBocal, SaidaDeExpansaoIdealDevolveOEmpuxoDeHoje) {
  const double p = 5e6, pa = 101325, At = kAt;
  const EstadoBocal b = bocal_a(p);
  const DesempenhoBocal hoje = desempenho_bocal(b, 0, At, 0);
  BocalMotor bm;
  bm.d_garganta = 0.01;
  bm.d_saida = 0.01 * std::sqrt(razao_areas_do_mach(b.M, b.gas.k));
  SaidaBocal s = saida_bocal(bm, bm.d_garganta, pa);
  MemoriaSaida m;
  double pe = 0;
  const DesempenhoBocal d = desempenho_com_saida(b, 0, At, 0, s, m, pe);
  EXPECT_NEAR(pe, pa, 1e-6 * pa);
  EXPECT_NEAR(d.empuxo, hoje.empuxo, 1e-9 * hoje.empuxo);
  // Without an exit and without losses, the thrust is today's to the bit.
  BocalMotor sem;
  sem.d_garganta = 0.01;
  const DesempenhoBocal igual = desempenho_com_saida(b, 0, At, 0, saida_bocal(sem, sem.d_garganta, pa), m, pe);
  EXPECT_EQ(igual.empuxo, hoje.empuxo);
}

TEST(SaidaBocal, PerdasComoOsConstrutoresAsConhecem) {
  EXPECT_DOUBLE_EQ(perda_garganta(0, 0.01), 0.99);
  EXPECT_DOUBLE_EQ(perda_garganta(0.003, 0.01), 0.99 - 0.0333 * 0.3);
  EXPECT_DOUBLE_EQ(perda_garganta(0.005, 0.01), 0.95);
  BocalMotor b;
  b.d_garganta = 0.01;
  b.d_saida = 0.025;
  b.semiangulo = 15;
  b.eficiencia = 0.9;
  b.com_perdas = true;
  EXPECT_NEAR(saida_bocal(b, b.d_garganta, 101325).fator_perdas,
              0.5 * (1 + std::cos(15 * kPi / 180)) * 0.99 * 0.9, 1e-15);
  // The supersonic root: Mach 2 at k = 1.4 has A/A* = 1.6875.
  EXPECT_NEAR(mach_da_razao_areas(1.6875, 1.4), 2.0, 1e-12);

  // A choked step's thrust with the losses: the factor times (0.99 Cf +
  // 0.01) At p, the lossless Cf of the same exit by hand (an exit at the
  // throat: the sonic Cf).
  const double k = 1.2, p = 5e6, pa = 101325;
  BocalMotor garganta;
  garganta.d_garganta = 0.01;
  garganta.d_saida = 0.01;
  garganta.eficiencia = 0.9;
  garganta.com_perdas = true;
  const SaidaBocal s = saida_bocal(garganta, garganta.d_garganta, pa);
  const double gama = std::sqrt(k) * std::pow(2 / (k + 1), (k + 1) / (2 * (k - 1)));
  const double cf = gama * std::sqrt(2 * k / (k + 1)) + (p * std::pow(2 / (k + 1), k / (k - 1)) - pa) / p;
  const double At = kPi / 4 * 0.01 * 0.01;
  EstadoBocal e;
  e.p = p;
  e.gas = {.k = k, .R = 350, .T_chama = 3000, .fracao_condensada = 0};
  e.M = mach_expansao(p, pa, k);
  e.fluxo_massa = fluxo_massa_bocal(p, e.M, k, 350, 3000, 1, At);
  MemoriaSaida m;
  double pe = 0;
  const DesempenhoBocal d = desempenho_com_saida(e, 0, At, 0, s, m, pe);
  EXPECT_NEAR(d.empuxo, s.fator_perdas * (0.99 * cf + 0.01) * At * p, 1e-9 * d.empuxo);
}

// The steps told as separated are the burning steps, choked, whose exit
// pressure is below 0.4 p_atm: counted here from each row's pressure with
// the exit Mach number of the area ratio found by halving, on an exit that
// separates the flow in part of the burn only.
TEST(SaidaBocal, PassosSeparadosAbaixoDe04Patm) {
  DescricaoMotor motor = ler_motor_arquivo(
      (apoio::fonte() / "examples" / "motores" / "knsb_tres_segmentos" / "motor.txt").string());
  motor.bocal.d_saida = 0.041;
  const double k = motor.propelente.faixas.front().k;
  for (const FaixaPropelente& f : motor.propelente.faixas) ASSERT_EQ(f.k, k);
  const double razao = (motor.bocal.d_saida * motor.bocal.d_saida) /
                       (motor.bocal.d_garganta * motor.bocal.d_garganta);
  const auto area = [k](double M) {
    return std::pow((2 / (k + 1)) * (1 + 0.5 * (k - 1) * M * M), (k + 1) / (2 * (k - 1))) / M;
  };
  double lo = 1, hi = 50;
  for (int i = 0; i < 200; ++i) (area(0.5 * (lo + hi)) < razao ? lo : hi) = 0.5 * (lo + hi);
  const double Me = 0.5 * (lo + hi);
  const double pe_sobre_p = std::pow(1 + 0.5 * (k - 1) * Me * Me, -k / (k - 1));
  const double critica = std::pow((k + 1) / 2, k / (k - 1));
  const apoio::CorridaEmMemoria c = correr(motor);
  const double pa = motor.p_atm;
  std::int64_t separados = 0, perto = 0;
  for (std::size_t i = 0; i < c.linhas_queima; ++i) {
    const double p = c.linhas[i].p;
    if (!(p > critica * pa)) continue;
    const double pe = p * pe_sobre_p;
    if (pe < 0.4 * pa) ++separados;
    if (std::abs(pe - 0.4 * pa) < 1e-6 * pa) ++perto;
  }
  EXPECT_GT(separados, 20);
  EXPECT_LT(separados, static_cast<std::int64_t>(c.linhas_queima) - 20);
  EXPECT_LE(std::abs(c.simulacao.totais.passos_separados - separados), perto);
}

// A motor file with its two grains, each dimension stated.
std::string motor_valido() {
  return "[grao]\ntipo = BATES\nd_externo = 50 mm\nd_alma = 20 mm\ncomprimento = 100 mm\n"
         "[propelente]\nnome = p\nmassa_especifica = 1800\n"
         "[faixa]\np_min = 0\np_max = 1e8\na = 5e-5\nn = 0.3\nk = 1.2\nM = 30\nT = 2000\n"
         "[bocal]\ngarganta = 10 mm\n";
}

std::string trocar(std::string texto, const std::string& de, const std::string& para) {
  const std::size_t i = texto.find(de);
  EXPECT_NE(i, std::string::npos) << de;
  if (i != std::string::npos) texto.replace(i, de.size(), para);
  return texto;
}

TEST(ArquivoMotor, ValidoEUnidades) {
  const DescricaoMotor m = ler_motor_texto("m.txt", motor_valido());
  ASSERT_EQ(m.segmentos.size(), 1u);
  EXPECT_DOUBLE_EQ(m.segmentos[0].d_externo, 0.05);
  EXPECT_EQ(m.titulo, "m");
  EXPECT_FALSE(m.bocal.com_perdas);
  EXPECT_DOUBLE_EQ(ler_motor_texto("m.txt", trocar(motor_valido(), "p_max = 1e8", "p_max = 100 MPa"))
                       .propelente.faixas[0].p_max, 1e8);
  // Inches as the one table of units spells them, in the motor file and in
  // the sweep file alike (which refuses a unit after its values).
  for (const char* pol : {"pol", "in"}) {
    SCOPED_TRACE(pol);
    const DescricaoMotor em_pol = ler_motor_texto(
        "m.txt", trocar(motor_valido(), "d_externo = 50 mm", std::string("d_externo = 2 ") + pol));
    EXPECT_DOUBLE_EQ(em_pol.segmentos[0].d_externo, 2 * 0.0254);
    EXPECT_THROW(ler_varredura("v.txt", std::string("d_externo = 0.05 ") + pol + "\n"), ErroES);
  }
}

struct CasoRuim {
  const char* nome;
  std::string texto;
  const char* trecho;  ///< part of the message
};

TEST(ArquivoMotor, EntradasRuinsDaoErroClaro) {
  const std::string v = motor_valido();
  const CasoRuim casos[] = {
      {"chave ausente", trocar(v, "comprimento = 100 mm\n", ""), "linha 1 (comprimento): chave obrigatoria"},
      {"diametro negativo", trocar(v, "d_externo = 50 mm", "d_externo = -50 mm"), "d_externo): precisa ser maior que 0"},
      {"alma mais larga", trocar(v, "d_alma = 20 mm", "d_alma = 60 mm"), "a alma precisa ser mais estreita"},
      {"sem faixas", trocar(v, "[faixa]\np_min = 0\np_max = 1e8\na = 5e-5\nn = 0.3\nk = 1.2\nM = 30\nT = 2000\n", ""), "ao menos uma [faixa]"},
      {"faixas sobrepostas", trocar(v, "[bocal]", "[faixa]\np_min = 5e7\np_max = 2e8\na = 5e-5\nn = 0.3\nk = 1.2\nM = 30\nT = 2000\n[bocal]"), "se sobrepoe a faixa 1"},
      {"tipo desconhecido", trocar(v, "tipo = BATES", "tipo = Pentagono"), "linha 2 (tipo): tipo de grao desconhecido"},
      {"unidade errada", trocar(v, "d_alma = 20 mm", "d_alma = 20 kPa"), "linha 4 (d_alma): unidade desconhecida"},
      {"numero ilegivel", trocar(v, "d_alma = 20 mm", "d_alma = vinte"), "valor real ilegivel: \"vinte\""},
      {"chave desconhecida", trocar(v, "d_alma", "d_almaa"), "chave desconhecida"},
      {"sem igual", trocar(v, "d_alma = 20 mm", "d_alma 20 mm"), "linha sem '='"},
      {"secao desconhecida", trocar(v, "[bocal]", "[tubeira]"), "secao desconhecida"},
      {"saida estreita", v + "saida = 5 mm\n", "a saida nao pode ser mais estreita"},
  };
  for (const CasoRuim& c : casos) {
    SCOPED_TRACE(c.nome);
    try {
      ler_motor_texto("m.txt", c.texto);
      ADD_FAILURE() << "sem erro";
    } catch (const ErroES& e) {
      EXPECT_NE(std::string(e.what()).find(c.trecho), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("m.txt"), std::string::npos) << e.what();
      EXPECT_EQ(e.codigo_saida(), 2);
    }
  }
}

TEST(ArquivoRic, EntradasRuinsDaoErroClaro) {
  const std::string v = apoio::ler_arquivo(dados("simples.ric"));
  const CasoRuim casos[] = {
      {"chave ausente", trocar(v, "      coreDiameter: 0.03175\n", ""), "data.grains[1].properties.coreDiameter): chave ausente"},
      {"diametro negativo", trocar(v, "diameter: 0.083058", "diameter: -0.083058"), "grao 1: d_externo): precisa ser maior que 0"},
      {"alma mais larga", trocar(v, "coreDiameter: 0.03175", "coreDiameter: 0.09"), "a alma precisa ser mais estreita"},
      {"lista de faixas vazia", trocar(v, "    tabs:\n", "    tabs: []\n    antigas:\n"), "a lista de faixas esta vazia"},
      {"faixas sobrepostas", trocar(v, "    tabs:\n", "    tabs:\n    - {minPressure: 0, maxPressure: 2.0e+7, a: 1.0e-5, n: 0.3, k: 1.2, m: 23, t: 3000}\n"), "se sobrepoe a faixa 1"},
      {"grao de um fork", trocar(v, "    type: BATES\n  nozzle", "    type: Hybrid Grain\n  nozzle"), "grao 2 de tipo nao suportado (BATES, End Burner, Finocyl, Star Grain, Moon Burner, C Grain, D Grain, X Core, Rod and Tube, Conical, Custom Grain): \"Hybrid Grain\""},
      {"finocyl sem aletas", trocar(v, "    type: BATES\n  nozzle", "    type: Finocyl\n  nozzle"), "data.grains[2].properties.numFins): chave ausente"},
      {"nao e YAML", "data: [1, 2\n  : :\n", "nao e YAML legivel"},
      {"versao antiga", trocar(v, "- 0\n- 5\n- 0\n", "- 0\n- 2\n- 0\n"), "versao de arquivo nao suportada"},
      {"versao de um fork", trocar(v, "- 0\n- 5\n- 0\n", "- 0\n- 7\n- 0\n"), "versao de arquivo nao suportada (de 0.3 a 0.6): \"0.7.0\""},
  };
  for (const CasoRuim& c : casos) {
    SCOPED_TRACE(c.nome);
    try {
      ler_ric_texto("m.ric", c.texto);
      ADD_FAILURE() << "sem erro";
    } catch (const ErroES& e) {
      EXPECT_NE(std::string(e.what()).find(c.trecho), std::string::npos) << e.what();
      EXPECT_EQ(e.codigo_saida(), 2);
    }
  }
}

// Before 0.4 the one set of properties sits under the propellant.
// The limits a .ric states, as stated: the peak pressure, the mass flux
// through a core and the port/throat ratio.
TEST(ArquivoRic, LimitesLidos) {
  const DescricaoMotor m = ler_ric_arquivo(
      (apoio::fonte() / "examples" / "motores" / "composto_ric" / "composto_dois_graos.ric")
          .string());
  EXPECT_EQ(m.limites.p_max, 10342500.0);
  EXPECT_EQ(m.limites.fluxo_massa_max, 1406.4697609001405);
  EXPECT_EQ(m.limites.porta_garganta_min, 2.0);
}

TEST(ArquivoRic, VersaoAntigaComPropriedadesNoPropelente) {
  std::string v = apoio::ler_arquivo(dados("simples.ric"));
  v = trocar(v, "    tabs:\n    - a: 3.517054e-05\n      k: 1.21\n      m: 23.67\n      maxPressure: 10342500.0\n      minPressure: 0.0\n      n: 0.3273\n      t: 3500.0\n",
             "    a: 3.517054e-05\n    k: 1.21\n    m: 23.67\n    n: 0.3273\n    t: 3500.0\n");
  v = trocar(v, "- 0\n- 5\n- 0\n", "- 0\n- 3\n- 0\n");
  const DescricaoMotor m = ler_ric_texto("antigo.ric", v);
  ASSERT_EQ(m.propelente.faixas.size(), 1u);
  EXPECT_EQ(m.propelente.faixas[0].a, 3.517054e-05);
  EXPECT_EQ(m.versao_ric, "0.3.0");
}

// The whole program: a run named after the file, and a bad file that stops
// it with exit status 2 and nothing written.
TEST(MotorDescritoExecutavel, CorridaEErro) {
  apoio::DiretorioTemporario d;
  std::filesystem::create_directory(d / "output");
  std::filesystem::copy_file(dados("tabular.ric"), d / "tabular.ric");
  const apoio::Execucao e =
      apoio::executar_motor_sim(d.caminho(), {.argumentos = {"--motor", "tabular.ric", "--eng", "--csv"}});
  EXPECT_EQ(e.status, 0) << e.erro;
  for (const char* f : {"tabular.txt", "tabular_resultados.txt", "tabular.eng", "tabular.rse",
                        "tabular.csv"})
    EXPECT_TRUE(std::filesystem::exists(d / "output" / f)) << f;
  const std::string rse = apoio::ler_arquivo(d / "output" / "tabular.rse");
  EXPECT_NE(rse.find("throatDia=\"9.144\""), std::string::npos);
  EXPECT_NE(rse.find("exitDia=\"25.4\""), std::string::npos);

  apoio::DiretorioTemporario r;
  std::filesystem::create_directory(r / "output");
  apoio::escrever_arquivo(r / "ruim.txt", trocar(motor_valido(), "d_alma = 20 mm", "d_alma = 60 mm"));
  const apoio::Execucao f = apoio::executar_motor_sim(r.caminho(), {.argumentos = {"--motor", "ruim.txt"}});
  EXPECT_EQ(f.status, 2);
  EXPECT_NE(f.erro.find("ruim.txt"), std::string::npos) << f.erro;
  EXPECT_TRUE(std::filesystem::is_empty(r / "output"));
}

}  // namespace

namespace {

// A sweep of a described motor: a case is the single run of the motor it
// describes, the segments and the exit vary, the throat solve reaches the
// throat the time loop uses.
TEST(VarreduraMotor, CasoEACorridaDoMotorEAlvo) {
  const DescricaoMotor base = ler_ric_arquivo(dados("simples.ric"));
  const Motor p_base = apoio::motor(base);
  const Varredura v = ler_varredura("v.txt", "segmentos = 1 2\nsaida = 0.030 0.034925\n");
  ASSERT_EQ(v.casos, 4);
  // Case 4: two segments and the motor's own exit, the single run's motor.
  const Motor m4 = motor_do_caso(p_base, v, 4);
  ASSERT_EQ(std::get<DescricaoMotor>(m4.tipo).segmentos.size(), 2u);
  TrabalhoCaso trabalho;
  const ResultadoCaso r4 = executar_caso(m4, nullptr, v, trabalho);
  EXPECT_EQ(r4.figuras.totais.impulso_total, correr(base).simulacao.totais.impulso_total);
  // Case 1: one segment, half the propellant.
  const ResultadoCaso r1 = executar_caso(motor_do_caso(p_base, v, 1), nullptr, v, trabalho);
  EXPECT_NEAR(r1.figuras.relatorio.massa_embarcada, 0.5 * massa_segmentos(base), 1e-12);

  const Varredura alvo = ler_varredura("v.txt", "segmentos = 3\nalvo p_max = 4e6\n");
  const ResultadoCaso r = executar_caso(motor_do_caso(p_base, alvo, 1), nullptr, alvo, trabalho);
  EXPECT_EQ(r.alertas, "");
  EXPECT_LT(relativo(r.figuras.totais.pressao_maxima, 4e6), 0.001);
  EXPECT_GT(r.figuras.d_garganta, base.bocal.d_garganta);
}

TEST(VarreduraMotor, CamposQueNaoValem) {
  apoio::DiretorioTemporario d;
  std::filesystem::create_directory(d / "output");
  std::filesystem::copy_file(dados("simples.ric"), d / "simples.ric");
  apoio::escrever_arquivo(d / "v.txt", "grao = 1 2\n");
  const apoio::Execucao e =
      apoio::executar_motor_sim(d.caminho(), {.argumentos = {"--motor", "simples.ric", "--varrer", "v.txt"}});
  EXPECT_EQ(e.status, 2);
  EXPECT_NE(e.erro.find("v.txt, linha 1 (grao): nao varia num motor descrito"), std::string::npos)
      << e.erro;
  EXPECT_TRUE(std::filesystem::is_empty(d / "output"));
  // The motor of entrada.txt knows no field of described motors alone.
  apoio::copiar_exemplo("knsu_tubular", d / "e");
  apoio::escrever_arquivo(d / "e" / "v.txt", "saida = 0.03\n");
  const apoio::Execucao f = apoio::executar_motor_sim(d / "e", {.argumentos = {"--varrer", "v.txt"}});
  EXPECT_EQ(f.status, 2);
  EXPECT_NE(f.erro.find("v.txt, linha 1: campo ou diretiva desconhecida: \"saida\""),
            std::string::npos)
      << f.erro;
}

}  // namespace
