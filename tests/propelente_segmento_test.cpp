// A propellant per segment: the mixture of the products against a
// hand-worked example, a motor whose segments name copies of its propellant
// giving its run to the byte, a motor of one propellant taken through the
// mixture's rules giving its run, the loaded mass and the mass balance at
// each segment's density, the motor file's keys and their errors, and the
// motor-file writer reading back to the same run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "apoio.h"
#include "export/arquivo_motor.h"
#include "ballistics/mistura_camara.h"
#include "grain/segmentos.h"
#include "input/motor.h"
#include "input/motor_arquivo.h"
#include "propellant/constantes.h"
#include "propellant/mistura_produtos.h"
#include "propellant/propelente_motor.h"
#include "text/avisos.h"
#include "text/erro.h"

namespace {

double relativo(double a, double b) { return std::abs(a - b) / std::abs(b); }

std::string trocar(std::string s, const std::string& de, const std::string& para) {
  const std::size_t i = s.find(de);
  EXPECT_NE(i, std::string::npos) << de;
  if (i != std::string::npos) s.replace(i, de.size(), para);
  return s;
}

constexpr const char* kFaixaKnsb =
    "[faixa]\np_min = 0 MPa\np_max = 20 MPa\na = 8.875e-05\nn = 0.319\nk = 1.1361\n"
    "M = 39.9 kg/kmol\nT = 1600 K\n";

/// Two BATES segments of 54 mm, a nozzle with its exit; the second
/// segment's own propellant by the text `segundo` puts in its [grao], the
/// further [propelente] sections `outros`.
std::string motor(const std::string& segundo = "", const std::string& outros = "") {
  return std::string("[grao]\ntipo = BATES\nd_externo = 54 mm\nd_alma = 20 mm\ncomprimento = 90 mm\n") +
         "[grao]\ntipo = BATES\nd_externo = 54 mm\nd_alma = 24 mm\ncomprimento = 80 mm\n" +
         segundo + "[propelente]\nnome = KNSB\nmassa_especifica = 1800 kg/m3\n" + kFaixaKnsb +
         outros +
         "[bocal]\ngarganta = 12 mm\nsaida = 30 mm\nsemiangulo = 12 graus\n"
         "comprimento_garganta = 2 mm\neficiencia = 0.95\n";
}

std::string propelente(const std::string& nome, const std::string& rho, const std::string& faixa) {
  return "[propelente]\nnome = " + nome + "\nmassa_especifica = " + rho + "\n" + faixa;
}

// Hand-worked: 2 kg of products with k 1.2, R 200 J/(kg K), T 1600 K, X 0.4
// and 1 kg with k 1.1, R 300, T 2000, X 0. cp = k R / (k - 1): 1200 and
// 3300. R = (400 + 300) / 3 = 233.33; cp = (2400 + 3300) / 3 = 1900;
// T = (2400 1600 + 3300 2000) / 5700 = 10 440 000 / 5700 = 1831.5789;
// k = 5700 / (5700 - 700) = 1.14; X = 0.8 / 3. The molar mass, 8314.46 /
// 233.33 = 35.634 kg/kmol, is the 3 kg over the moles 2 / 41.572 + 1 / 27.715.
TEST(MisturaProdutos, ExemploAMao) {
  const ParcelaProdutos p[] = {{.massa = 2, .gas = {.k = 1.2, .R = 200, .T_chama = 1600, .fracao_condensada = 0.4}},
                               {.massa = 1, .gas = {.k = 1.1, .R = 300, .T_chama = 2000, .fracao_condensada = 0}}};
  const PropriedadesGas g = mistura_produtos(p, 2);
  EXPECT_NEAR(g.R, 700.0 / 3, 1e-9);
  EXPECT_NEAR(g.T_chama, 10440000.0 / 5700, 1e-9);
  EXPECT_NEAR(g.k, 1.14, 1e-12);
  EXPECT_NEAR(g.fracao_condensada, 0.8 / 3, 1e-12);
  const double moles = 2 / (kConstanteUniversalGases / 200) + 1 / (kConstanteUniversalGases / 300);
  EXPECT_NEAR(kConstanteUniversalGases / g.R, 3 / moles, 1e-9);
  // One parcel is itself; the mass counts only as a share.
  const PropriedadesGas u = mistura_produtos(p + 1, 1);
  EXPECT_DOUBLE_EQ(u.k, 1.1);
  EXPECT_DOUBLE_EQ(u.R, 300);
  EXPECT_DOUBLE_EQ(u.T_chama, 2000);
  ParcelaProdutos dobro[] = {p[0], p[1]};
  dobro[0].massa = 20;
  dobro[1].massa = 10;
  const PropriedadesGas d = mistura_produtos(dobro, 2);
  EXPECT_NEAR(d.T_chama, g.T_chama, 1e-9);
  EXPECT_NEAR(d.k, g.k, 1e-12);
}

/// Runs the motor file `texto` as motor.txt with --eng --csv in a fresh
/// folder; every file of output/ by name.
struct Corrida {
  apoio::Execucao execucao;
  std::vector<std::pair<std::string, std::string>> arquivos;
};

Corrida correr_arquivo(const std::string& texto) {
  apoio::DiretorioTemporario d({"output"});
  apoio::escrever_arquivo(d / "motor.txt", texto);
  Corrida c;
  c.execucao = apoio::executar_motor_sim(
      d.caminho(), {.argumentos = {"--motor", "motor.txt", "--eng", "--csv"}, .path = ""});
  std::vector<std::string> nomes;
  for (const auto& e : std::filesystem::directory_iterator(d / "output"))
    nomes.push_back(e.path().filename().string());
  std::sort(nomes.begin(), nomes.end());
  for (const std::string& n : nomes) c.arquivos.emplace_back(n, apoio::ler_arquivo(d / "output" / n));
  return c;
}

// Two segments of one propellant, the second naming a copy of it under
// another name: the run of the motor of one propellant, every byte of every
// file, but for the report's echo, which names the copy.
TEST(PropelenteSegmento, CopiaDoPropelenteDaACorridaDeUmPropelente) {
  const Corrida um = correr_arquivo(motor());
  const Corrida dois = correr_arquivo(
      motor("propelente = KNSB copia\n",
            propelente("KNSB copia", "1800 kg/m3", kFaixaKnsb)));
  ASSERT_EQ(um.execucao.status, 0) << um.execucao.erro;
  ASSERT_EQ(dois.execucao.status, 0) << dois.execucao.erro;
  EXPECT_EQ(um.execucao.saida, dois.execucao.saida);
  EXPECT_EQ(um.execucao.erro, dois.execucao.erro);
  ASSERT_EQ(um.arquivos.size(), dois.arquivos.size());
  ASSERT_GE(um.arquivos.size(), 5u);
  for (std::size_t i = 0; i < um.arquivos.size(); ++i) {
    SCOPED_TRACE(um.arquivos[i].first);
    ASSERT_EQ(um.arquivos[i].first, dois.arquivos[i].first);
    if (um.arquivos[i].first != "motor_resultados.txt") {
      EXPECT_TRUE(um.arquivos[i].second == dois.arquivos[i].second);
      continue;
    }
    // The echo's lines that name the copy, taken out, leave the report.
    std::string eco = dois.arquivos[i].second;
    eco = trocar(eco, ", propelente KNSB copia", "");
    const std::size_t de = eco.find("Propelente de segmento: KNSB copia");
    const std::size_t ate = eco.find("Bocal:", de);
    ASSERT_NE(de, std::string::npos);
    eco.erase(de, ate - de);
    EXPECT_TRUE(um.arquivos[i].second == eco);
  }
}

// A motor of one propellant whose second segment names a propellant one bit
// denser burns through the mixture's rules: its own rate for each group, the
// production summed by group, the gas mixed. The run agrees with the single
// propellant's: by bands to within the pressure iteration's tolerance; a
// built-in one within 0.1 %, its fits being taken at each step's start
// pressure, not at each trial's (and its condensed share, 40 %, left out of
// the production as the gas model does).
TEST(PropelenteSegmento, UmPropelentePelaMisturaDaAMesmaCorrida) {
  const struct {
    const char* nome;
    std::string propelente;
    double limite;
  } casos[] = {
      {"faixas", "", 1e-6},
      {"embutido", "[propelente]\nembutido = 0\nmassa_especifica = 1750\na = 1e-4\nn = 0.32\n", 1e-3},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    std::string texto = motor();
    if (!c.propelente.empty()) {
      const std::size_t de = texto.find("[propelente]");
      texto = texto.substr(0, de) + c.propelente + texto.substr(texto.find("[bocal]"));
    }
    // At the fixed step, which a mixed motor keeps.
    DescricaoMotor um = ler_motor_texto("um.txt", texto);
    um.tol_passo = 0;
    DescricaoMotor misto = um;
    PropelenteMotor quase = um.propelente;
    quase.nome = "quase";
    quase.rho = std::nextafter(quase.rho, 2000.0);
    misto.propelentes.push_back(quase);
    misto.segmentos[1].propelente = 0;
    ASSERT_TRUE(motor_misto(misto));
    const apoio::CorridaEmMemoria a = apoio::correr_em_memoria(um);
    const apoio::CorridaEmMemoria b = apoio::correr_em_memoria(misto);
    EXPECT_TRUE(a.simulacao.mistura.grupos.empty());
    ASSERT_EQ(b.simulacao.mistura.grupos.size(), 2u);
    const TotaisSimulacao& ta = a.simulacao.totais;
    const TotaisSimulacao& tb = b.simulacao.totais;
    EXPECT_GT(ta.impulso_total, 100);
    EXPECT_LT(relativo(tb.impulso_total, ta.impulso_total), c.limite);
    EXPECT_LT(relativo(tb.pressao_maxima, ta.pressao_maxima), c.limite);
    EXPECT_LT(relativo(tb.tempo_fim_queima, ta.tempo_fim_queima), c.limite);
    EXPECT_LT(relativo(tb.fluxo_massa_maximo, ta.fluxo_massa_maximo), c.limite);
    EXPECT_LT(relativo(tb.soma_fluxo_massa, ta.soma_fluxo_massa), c.limite);
    ASSERT_EQ(a.linhas.size(), b.linhas.size());
    // Past the filling, whose first steps from p_atm move a built-in
    // propellant's fits the most within a step.
    for (std::size_t i = 97; i < a.linhas.size(); i += 97) {
      EXPECT_NEAR(b.linhas[i].p, a.linhas[i].p, c.limite * ta.pressao_maxima) << i;
      EXPECT_NEAR(b.linhas[i].x, a.linhas[i].x, c.limite * 0.017) << i;
    }
  }
}

// The gas of a step, by hand: the head segment (54/20/90 mm, both faces
// burning) of a propellant of 1600 kg/m3 burning twice as fast as the aft
// one's (54/24/80 mm) of 1800 kg/m3, at 5 MPa at ignition. Each produces
// rho Ab r, Ab = 2 pi ri L + 2 pi (Re^2 - ri^2).
TEST(PropelenteSegmento, GasDoPassoPesadoPelaMassaProduzida) {
  const std::string rapido =
      "[faixa]\np_min = 0 MPa\np_max = 20 MPa\na = 1.775e-04\nn = 0.319\nk = 1.2\n"
      "M = 30 kg/kmol\nT = 2000 K\n";
  const DescricaoMotor m = ler_motor_texto(
      "m.txt", trocar(motor("", propelente("rapido", "1600 kg/m3", rapido)),
                      "comprimento = 90 mm\n", "comprimento = 90 mm\npropelente = rapido\n"));
  EstadoGrao grao;
  preparar_segmentos(m, 0.012, grao);
  EstadoMistura s;
  preparar_mistura(m, grao, s);
  ASSERT_EQ(s.grupos.size(), 2u);
  FaixasMistura faixas;
  const PropriedadesGas g = consultar_mistura(s, 5e6, false, faixas);
  EXPECT_FALSE(faixas.fora);

  const double Ab1 = 2 * kPi * 0.010 * 0.090 + 2 * kPi * (0.027 * 0.027 - 0.010 * 0.010);
  const double Ab2 = 2 * kPi * 0.012 * 0.080 + 2 * kPi * (0.027 * 0.027 - 0.012 * 0.012);
  const double r2 = 8.875e-5 * std::pow(5e6, 0.319);
  const double m1 = 1600 * Ab1 * 2 * r2, m2 = 1800 * Ab2 * r2;
  const double R1 = kConstanteUniversalGases / 30, R2 = kConstanteUniversalGases / 39.9;
  const double cp1 = 1.2 * R1 / 0.2, cp2 = 1.1361 * R2 / 0.1361;
  const double R = (m1 * R1 + m2 * R2) / (m1 + m2);
  const double cp = (m1 * cp1 + m2 * cp2) / (m1 + m2);
  EXPECT_NEAR(s.grupos[0].r, 2 * r2, 1e-12);
  EXPECT_NEAR(s.grupos[1].r, r2, 1e-12);
  EXPECT_LT(relativo(g.R, R), 1e-12);
  EXPECT_LT(relativo(g.T_chama, (m1 * cp1 * 2000 + m2 * cp2 * 1600) / (cp * (m1 + m2))), 1e-12);
  EXPECT_LT(relativo(g.k, cp / (cp - R)), 1e-12);
  EXPECT_EQ(g.fracao_condensada, 0);
}

// Two propellants that burn apart: the head segment at twice the rate of
// the aft one, with another density and gas. Each burns back by its own
// rate (the fast one's burn-out, then the slow one's), the loaded mass is
// each segment's volume at its density, and what left the nozzle plus what
// the chamber holds is what was loaded.
TEST(PropelenteSegmento, DoisPropelentesMassaEBalanco) {
  const std::string rapido =
      "[faixa]\np_min = 0 MPa\np_max = 20 MPa\na = 1.775e-04\nn = 0.319\nk = 1.2\n"
      "M = 30 kg/kmol\nT = 2000 K\n";
  const std::string texto = trocar(motor("", propelente("rapido", "1600 kg/m3", rapido)),
                                   "d_alma = 20 mm\ncomprimento = 90 mm\n",
                                   "d_alma = 20 mm\ncomprimento = 90 mm\npropelente = rapido\n");
  const DescricaoMotor m = ler_motor_texto("m.txt", texto);
  ASSERT_EQ(m.segmentos[0].propelente, 0);
  ASSERT_EQ(m.segmentos[1].propelente, -1);
  // pi/4 (D^2 - d^2) L of each segment, at its density.
  const double v1 = kPi / 4 * (0.054 * 0.054 - 0.020 * 0.020) * 0.090;
  const double v2 = kPi / 4 * (0.054 * 0.054 - 0.024 * 0.024) * 0.080;
  EXPECT_LT(relativo(massa_segmentos(m), 1600 * v1 + 1800 * v2), 1e-12);

  const apoio::CorridaEmMemoria r =
      apoio::correr_em_memoria(apoio::motor(m, ModeloCamara::mistura));
  const EstadoMistura& mi = r.simulacao.mistura;
  ASSERT_EQ(mi.grupos.size(), 2u);
  // The run ends as the slow segment burns through its web (15 mm), the
  // fast one long through its own (17 mm).
  EXPECT_GE(mi.x[1], 0.015);
  EXPECT_LT(mi.x[1], 0.0151);
  EXPECT_GT(mi.x[0], 0.025);
  EXPECT_EQ(mi.Ab[0], 0);
  const PropriedadesGas& g = r.simulacao.camara.bocal.condicoes.gas;
  const double na_camara = r.simulacao.camara.p * r.simulacao.grao.Vc_ant / (g.R * g.T_chama);
  const double ejetada = m.dt * r.simulacao.totais.soma_fluxo_massa;
  EXPECT_LT(relativo(ejetada + na_camara, massa_segmentos(m)), 0.005)
      << ejetada << " + " << na_camara << " against " << massa_segmentos(m);
}

struct CasoRuim {
  const char* nome;
  std::string texto;
  const char* trecho;
};

TEST(PropelenteSegmento, EntradasRuinsDaoErroClaro) {
  const std::string outro = propelente("B", "1700 kg/m3", kFaixaKnsb);
  const CasoRuim casos[] = {
      {"nome desconhecido", motor("propelente = Zeta\n"),
       "m.txt, linha 11 (propelente): propelente desconhecido"},
      {"sem nome", motor("", "[propelente]\nmassa_especifica = 1700 kg/m3\n" + std::string(kFaixaKnsb)),
       "(nome): chave obrigatoria ausente"},
      {"nome repetido", motor("", propelente("KNSB", "1700 kg/m3", kFaixaKnsb)),
       "outro propelente deste motor tem este nome"},
      {"faixa ruim do segundo", motor("propelente = B\n", trocar(outro, "k = 1.1361", "k = 0.9")),
       "(propelente 2: faixa 1: k): precisa ser maior que 1"},
      {"segundo sem faixa", motor("propelente = B\n", "[propelente]\nnome = B\nmassa_especifica = 1 kg/m3\n"),
       "(propelente 2: faixa): um propelente do usuario precisa de ao menos uma [faixa]"},
      {"erosiva num motor misto",
       motor("propelente = B\n", outro) + "[erosao]\nmodelo = mukunda_paul\n",
       "a queima erosiva vale so para um motor de um propelente"},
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
  // A further [propelente] that no segment names is told, at its line.
  Avisos avisos;
  ler_motor_texto("m.txt", motor("", outro), &avisos);
  ASSERT_EQ(avisos.linhas.size(), 1u);
  EXPECT_NE(avisos.linhas[0].find("m.txt, linha 22 ([propelente]): \"B\" nao e o propelente"),
            std::string::npos)
      << avisos.linhas[0];
  // A copy of the motor's propellant is not a mixed motor: erosive burning
  // takes it.
  EXPECT_NO_THROW(ler_motor_texto(
      "m.txt", motor("propelente = C\n", propelente("C", "1800 kg/m3", kFaixaKnsb)) +
                   "[erosao]\nmodelo = mukunda_paul\n"));
}

// A segment names the table's preset, a further [propelente] or the motor's
// own; the writer writes each and reads back to the same motor and run.
TEST(PropelenteSegmento, NomesEEscritorDeArquivoDeMotor) {
  const std::string exemplo =
      apoio::ler_arquivo(apoio::fonte() / "examples" / "motores" / "duplo_empuxo" / "motor.txt");
  const DescricaoMotor m = ler_motor_texto("duplo.txt", exemplo);
  ASSERT_EQ(m.propelentes.size(), 1u);
  EXPECT_EQ(m.propelentes[0].nome, "KNSU Nakka");
  EXPECT_EQ(m.segmentos[0].propelente, 0);
  EXPECT_EQ(m.segmentos[1].propelente, 0);
  EXPECT_EQ(m.segmentos[2].propelente, -1);
  EXPECT_TRUE(motor_misto(m));
  // The motor's own, by the peer's name of its preset.
  const DescricaoMotor proprio =
      ler_motor_texto("duplo.txt", trocar(exemplo, "propelente = KNSU Nakka", "propelente = Nakka - KNSB"));
  EXPECT_EQ(proprio.segmentos[0].propelente, -1);
  EXPECT_FALSE(motor_misto(proprio));

  const std::string escrito = texto_arquivo_motor(m);
  const DescricaoMotor lido = ler_motor_texto("duplo.txt", escrito);
  EXPECT_EQ(texto_arquivo_motor(lido), escrito);
  const apoio::CorridaEmMemoria a = apoio::correr_em_memoria(m);
  const apoio::CorridaEmMemoria b = apoio::correr_em_memoria(lido);
  EXPECT_EQ(a.simulacao.totais.impulso_total, b.simulacao.totais.impulso_total);
  EXPECT_EQ(a.simulacao.totais.pressao_maxima, b.simulacao.totais.pressao_maxima);
  EXPECT_EQ(a.linhas.size(), b.linhas.size());
}

// The shipped dual-thrust motor: the fast head segments burn out first, and
// the thrust falls to the slow ones' plateau, under half the boost's.
TEST(PropelenteSegmento, ExemploDeEmpuxoDuplo) {
  const DescricaoMotor m = ler_motor_texto(
      "duplo.txt",
      apoio::ler_arquivo(apoio::fonte() / "examples" / "motores" / "duplo_empuxo" / "motor.txt"));
  const apoio::CorridaEmMemoria r = apoio::correr_em_memoria(m);
  ASSERT_GT(r.linhas_queima, 100u);
  double maximo = 0;
  for (std::size_t i = 0; i < r.linhas_queima; ++i) maximo = std::max(maximo, r.linhas[i].Fd);
  const double fim = r.linhas[r.linhas_queima * 9 / 10].Fd;
  EXPECT_LT(fim, 0.5 * maximo);
  EXPECT_GT(fim, 0.1 * maximo);
}

}  // namespace
