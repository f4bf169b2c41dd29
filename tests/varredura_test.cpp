// Design sweeps run as a user runs them: a case's figures are those of the
// single run of the same entrada.txt, the rows do not depend on the number of
// threads, the parts put together are the whole sweep (also through GNU
// parallel), the throat target meets the hand-worked balance of an end
// burner, and the limits and targets set their flags.
#include <sys/file.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apoio.h"
#include "ballistics/simulacao.h"
#include "grain/grao.h"
#include "input/descricao_motor.h"
#include "input/motor.h"
#include "input/parametros.h"
#include "input/tabela_pq.h"
#include "propellant/propriedades.h"
#include "sweep/arquivo_varredura.h"
#include "sweep/caso.h"
#include "text/registro.h"
#include "text/saida.h"

namespace {

namespace fs = std::filesystem;
using Linhas = std::vector<std::vector<std::string>>;

Linhas ler_csv(const fs::path& caminho) {
  Linhas r;
  std::istringstream s(apoio::ler_arquivo(caminho));
  std::string linha;
  while (std::getline(s, linha)) {
    std::vector<std::string> campos;
    std::size_t inicio = 0;
    for (;;) {
      const std::size_t p = linha.find(',', inicio);
      campos.push_back(linha.substr(inicio, p == std::string::npos ? p : p - inicio));
      if (p == std::string::npos) break;
      inicio = p + 1;
    }
    r.push_back(campos);
  }
  return r;
}

/// motor_sim --varrer v.txt in `dir`, with the arguments that follow.
apoio::Execucao varrer(const fs::path& dir, const std::vector<std::string>& seguintes = {}) {
  std::vector<std::string> argumentos = {"--varrer", "v.txt"};
  argumentos.insert(argumentos.end(), seguintes.begin(), seguintes.end());
  return apoio::executar_motor_sim(dir, {.argumentos = argumentos});
}

std::size_t coluna(const Linhas& csv, const std::string& nome) {
  const auto& c = csv.at(0);
  const auto p = std::find(c.begin(), c.end(), nome);
  EXPECT_NE(p, c.end()) << nome;
  return static_cast<std::size_t>(p - c.begin());
}

double real(const std::string& texto) { return std::strtod(texto.c_str(), nullptr); }

/// The value as the report prints its summary lines.
std::string dfrac4(double v) {
  static constexpr ItemRegistro k[] = {dfrac(15, 4)};
  return formatar_texto(15, k, {v});
}

/// The 15 columns after the n-th occurrence of a label of the report.
std::string valor_relatorio(const std::string& relatorio, const std::string& rotulo,
                            int ocorrencia = 0) {
  std::size_t p = relatorio.find(rotulo);
  for (int k = 0; k < ocorrencia && p != std::string::npos; ++k)
    p = relatorio.find(rotulo, p + 1);
  if (p == std::string::npos) return "(sem " + rotulo + ")";
  return relatorio.substr(p + rotulo.size(), 15);
}

fs::path unico(const fs::path& pasta, const std::string& fim) {
  for (const auto& e : fs::directory_iterator(pasta))
    if (e.path().filename().string().ends_with(fim)) return e.path();
  return {};
}

/// Every figure of row `linha` that the single run's report also shows is
/// the report's, digit for digit; and the row count is that of the history.
void comparar_com_corrida(const Linhas& csv, std::size_t linha, const fs::path& corrida) {
  const std::string relatorio =
      apoio::ler_arquivo(unico(corrida / "output", "_resultados.txt"));
  const auto& r = csv.at(linha);
  const auto v = [&](const char* nome) { return real(r.at(coluna(csv, nome))); };
  EXPECT_EQ(dfrac4(v("impulso_Ns")), valor_relatorio(relatorio, "Impulso total (N.s)           = "));
  EXPECT_EQ(dfrac4(v("empuxo_max_N")),
            valor_relatorio(relatorio, "Empuxo m\xe1ximo (N)             = "));
  EXPECT_EQ(dfrac4(v("p_max_Pa") / 100000),
            valor_relatorio(relatorio, "Press\xe3o m\xe1xima (bar)          = "));
  EXPECT_EQ(dfrac4(v("p_media_Pa") / 100000),
            valor_relatorio(relatorio, "Press\xe3o m\xe9" "dia (bar)           = "));
  EXPECT_EQ(dfrac4(v("isp_gas_s")),
            valor_relatorio(relatorio, "Impulso espec\xed" "fico (s)        = ", 0));
  EXPECT_EQ(dfrac4(v("isp_embarcado_s")),
            valor_relatorio(relatorio, "Impulso espec\xed" "fico (s)        = ", 1));
  // The loaded mass has sixteen digits in the report.
  const std::string rotulo_massa = " = Massa total embarcada de propelente no motor ";
  const std::size_t pm = relatorio.find(rotulo_massa);
  ASSERT_NE(pm, std::string::npos);
  static constexpr ItemRegistro kMassa[] = {sci(22, 15)};
  EXPECT_EQ(formatar_texto(22, kMassa, {v("massa_propelente_kg")}), relatorio.substr(pm - 22, 22));

  // The history is named by the title, as the report is.
  const std::string nome_relatorio = unico(corrida / "output", "_resultados.txt").filename().string();
  const std::string titulo = nome_relatorio.substr(0, nome_relatorio.size() - 15);
  const auto historico =
      apoio::linhas_crlf(apoio::ler_arquivo(corrida / "output" / (titulo + ".txt")));
  // Header, the rows, and the empty text after the last CR LF.
  EXPECT_EQ(r.at(coluna(csv, "passos")), std::to_string(historico.size() - 2));
}

// --- A case is the single run ----------------------------------------------

class UmCaso : public ::testing::TestWithParam<std::string> {};

TEST_P(UmCaso, IgualAoRelatorioDaCorrida) {
  apoio::DiretorioTemporario corrida, varredura;
  apoio::copiar_exemplo(GetParam(), corrida.caminho());
  apoio::copiar_exemplo(GetParam(), varredura.caminho());
  ASSERT_EQ(apoio::executar_motor_sim(corrida.caminho()).status, 0);

  apoio::escrever_arquivo(varredura / "v.txt", "# o motor como esta\n");
  const apoio::Execucao e = varrer(varredura.caminho(), {"--processos", "2"});
  ASSERT_EQ(e.status, 0) << e.erro;
  // No console line of the run (type 4 set-up, type 6 burn-out), and no
  // progress line when standard error is not a terminal.
  EXPECT_EQ(e.saida, "");
  EXPECT_EQ(e.erro, "");
  // The case writes no file of its own: no history, report, plot or frame.
  std::vector<std::string> saidas;
  for (const auto& f : fs::directory_iterator(varredura / "output"))
    saidas.push_back(f.path().filename().string());
  EXPECT_EQ(saidas, std::vector<std::string>{"varredura.csv"});
  EXPECT_TRUE(fs::is_empty(varredura / "temp"));

  const Linhas csv = ler_csv(varredura / "output" / "varredura.csv");
  ASSERT_EQ(csv.size(), 2u);
  EXPECT_EQ(csv[1].at(0), "1");
  EXPECT_EQ(csv[1].at(coluna(csv, "alertas")), "");
  apoio::conferir_linha_varredura(csv[0], csv[1], false);
  comparar_com_corrida(csv, 1, corrida.caminho());
}

INSTANTIATE_TEST_SUITE_P(Exemplos, UmCaso,
                         ::testing::Values("knsu_tubular", "knsu_tabela_pq", "bandeirante_coroas",
                                           "knsu_frente_ativacao", "knsu_cigarro"));

bool mesmos_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(CasoEmMemoria, OsBitsDoLacoDaCorrida) {
  for (const char* nome : {"knsu_tubular", "knsu_tabela_pq", "bandeirante_coroas",
                           "knsu_frente_ativacao", "knsu6040_tubular_total"}) {
    SCOPED_TRACE(nome);
    apoio::DiretorioDeTrabalho dir;
    apoio::copiar_exemplo(nome, dir.caminho());
    const Parametros lidos = ler_parametros();
    std::optional<TabelaPQ> tabela;
    if (lidos.tab_pq == 1) tabela = ler_tabela_pq();
    const TabelaPQ* t = tabela ? &*tabela : nullptr;

    // The loop as the run drives it, frames and all.
    const apoio::CorridaEmMemoria c = apoio::correr_em_memoria(lidos, t);
    const TotaisSimulacao& totais = c.simulacao.totais;
    const FimQueima fim = c.simulacao.fim;
    const MotorEspecificado& p = std::get<MotorEspecificado>(c.motor.tipo);
    TrabalhoCaso trabalho;
    const FigurasCaso f = simular_caso(apoio::motor(lidos), t, trabalho);
    EXPECT_TRUE(mesmos_bits(f.totais.impulso_total, totais.impulso_total));
    EXPECT_TRUE(mesmos_bits(f.totais.soma_fluxo_massa, totais.soma_fluxo_massa));
    EXPECT_TRUE(mesmos_bits(f.totais.integral_pressao, totais.integral_pressao));
    EXPECT_TRUE(mesmos_bits(f.totais.empuxo_maximo, totais.empuxo_maximo));
    EXPECT_TRUE(mesmos_bits(f.totais.pressao_maxima, totais.pressao_maxima));
    EXPECT_TRUE(mesmos_bits(f.totais.tempo_final, totais.tempo_final));
    EXPECT_EQ(f.fim, fim);
    ASSERT_EQ(f.passos, static_cast<std::int64_t>(c.linhas.size()));
    ASSERT_FALSE(c.linhas.empty());
    EXPECT_EQ(f.kn_inicial, c.linhas.front().K);
    double kn_max = 0;
    for (const LinhaHistorico& l : c.linhas) kn_max = std::max(kn_max, l.K);
    EXPECT_EQ(f.kn_max, kn_max);
    // The report's quotients, in the report's order.
    EXPECT_TRUE(mesmos_bits(f.relatorio.impulso_especifico,
                            totais.impulso_total / totais.soma_fluxo_massa / p.dt / 9.80665));
    EXPECT_TRUE(mesmos_bits(f.relatorio.pressao_media_pa,
                            totais.integral_pressao / totais.tempo_final));
  }
}

// --- A grid -------------------------------------------------------------------

/// entrada.txt of an example with the first item of some lines replaced.
std::string entrada_com(const std::string& exemplo,
                        const std::vector<std::pair<int, std::string>>& trocas) {
  std::istringstream s(apoio::ler_arquivo(apoio::fonte() / "examples" / exemplo / "entrada.txt"));
  std::string linha, r;
  for (int n = 1; std::getline(s, linha); ++n) {
    for (const auto& [k, valor] : trocas)
      if (k == n) linha = valor + linha.substr(linha.find(' '));
    r += linha + "\n";
  }
  return r;
}

const char* const kGrade =
    "d_garganta = 0.008:0.011:4\n"
    "comprimento = 0.08 0.1 0.12\n"
    "n = 0.3 0.32 0.35\n";

TEST(Grade, LinhasIguaisAsCorridasDosSeusCasos) {
  apoio::DiretorioTemporario varredura;
  apoio::copiar_exemplo("knsu_tubular", varredura.caminho());
  apoio::escrever_arquivo(varredura / "v.txt", kGrade);
  const apoio::Execucao e = varrer(varredura.caminho(), {"--processos", "3"});
  ASSERT_EQ(e.status, 0) << e.erro;
  const Linhas csv = ler_csv(varredura / "output" / "varredura.csv");
  ASSERT_EQ(csv.size(), 37u);
  EXPECT_EQ(csv[0].at(1), "d_garganta");
  EXPECT_EQ(csv[0].at(2), "comprimento");
  EXPECT_EQ(csv[0].at(3), "n");
  EXPECT_EQ(csv[2].at(3), "0.32");  // the last line varies fastest

  std::mt19937 gerador(20240613);
  std::uniform_int_distribution<int> sorteio(1, 36);
  for (int k = 0; k < 3; ++k) {
    const int caso = sorteio(gerador);
    SCOPED_TRACE(caso);
    const auto& r = csv.at(static_cast<std::size_t>(caso));
    EXPECT_EQ(r.at(0), std::to_string(caso));
    EXPECT_EQ(r.at(1), r.at(coluna(csv, "d_garganta_usado")));
    apoio::DiretorioTemporario corrida{"output"};
    apoio::escrever_arquivo(corrida / "entrada.txt",
                            entrada_com("knsu_tubular", {{2, r.at(1)}, {5, r.at(2)}, {11, r.at(3)}}));
    ASSERT_EQ(apoio::executar_motor_sim(corrida.caminho()).status, 0);
    comparar_com_corrida(csv, static_cast<std::size_t>(caso), corrida.caminho());
  }
}

TEST(Grade, OMesmoArquivoComQualquerNumeroDeProcessosEAsPartesJuntasSaoOTodo) {
  apoio::DiretorioTemporario dir;
  apoio::copiar_exemplo("knsu_cigarro", dir.caminho());
  apoio::escrever_arquivo(dir / "v.txt",
                          "d_garganta = 0.003 0.0035 0.004\n"
                          "rho_p = 1700 1750\n"
                          "prop = 0 2\n");
  const fs::path todo = dir / "output" / "varredura.csv";
  ASSERT_EQ(varrer(dir.caminho(), {"--processos", "1"}).status, 0);
  const std::string um = apoio::ler_arquivo(todo);
  ASSERT_EQ(varrer(dir.caminho(), {"--processos", "7"}).status, 0);
  EXPECT_EQ(apoio::ler_arquivo(todo), um);
  ASSERT_EQ(varrer(dir.caminho()).status, 0);
  EXPECT_EQ(apoio::ler_arquivo(todo), um);

  // Part K of 5 holds the cases whose number modulo 5 is K - 1.
  std::vector<std::pair<int, std::string>> linhas;
  std::string cabecalho;
  for (int k = 1; k <= 5; ++k) {
    const std::string parte = std::to_string(k) + "/5";
    ASSERT_EQ(varrer(dir.caminho(), {"--parte", parte, "--processos", "2"}).status, 0);
    std::istringstream s(apoio::ler_arquivo(
        dir / "output" / ("varredura_parte" + std::to_string(k) + "-de-5.csv")));
    std::string linha;
    std::getline(s, cabecalho);
    while (std::getline(s, linha)) {
      const int caso = std::stoi(linha.substr(0, linha.find(',')));
      EXPECT_EQ(caso % 5, k - 1);
      linhas.emplace_back(caso, linha);
    }
  }
  std::sort(linhas.begin(), linhas.end());
  std::string junto = cabecalho + "\n";
  for (const auto& [caso, linha] : linhas) junto += linha + "\n";
  EXPECT_EQ(junto, um);

  // More parts than cases: the empty parts hold their header alone.
  ASSERT_EQ(varrer(dir.caminho(), {"--parte", "20/40"}).status, 0);
  EXPECT_EQ(apoio::ler_arquivo(dir / "output" / "varredura_parte20-de-40.csv"), cabecalho + "\n");
}

std::string no_path(const std::string& programa) {
  const char* path = std::getenv("PATH");
  std::istringstream s(path ? path : "");
  std::string pasta;
  while (std::getline(s, pasta, ':'))
    if (fs::exists(fs::path(pasta) / programa)) return (fs::path(pasta) / programa).string();
  return "";
}

TEST(Grade, QuatroPartesPeloGnuParallel) {
  const std::string parallel = no_path("parallel");
  ASSERT_NE(parallel, "") << "GNU parallel (pacote parallel; scripts/dependencias.sh o instala)";
  apoio::DiretorioTemporario dir;
  apoio::copiar_exemplo("knsu_tubular", dir.caminho());
  apoio::escrever_arquivo(dir / "v.txt", "d_garganta = 0.008:0.011:4\ncomprimento = 0.08 0.1\n");
  ASSERT_EQ(varrer(dir.caminho()).status, 0);
  const std::string todo = apoio::ler_arquivo(dir / "output" / "varredura.csv");

  const apoio::Execucao e =
      apoio::executar(parallel, dir.caminho(),
                      {.argumentos = {"--will-cite", MOTOR_SIM_EXE, "--varrer", "v.txt", "--parte",
                                      "{}/4", ":::", "1", "2", "3", "4"}});
  ASSERT_EQ(e.status, 0) << e.erro;
  // The merge a user makes: one header, then the rows sorted by case number.
  std::vector<std::pair<int, std::string>> linhas;
  std::string cabecalho;
  for (int k = 1; k <= 4; ++k) {
    std::istringstream s(apoio::ler_arquivo(
        dir / "output" / ("varredura_parte" + std::to_string(k) + "-de-4.csv")));
    std::string linha;
    std::getline(s, cabecalho);
    while (std::getline(s, linha)) linhas.emplace_back(std::stoi(linha), linha);
  }
  std::sort(linhas.begin(), linhas.end());
  std::string junto = cabecalho + "\n";
  for (const auto& [caso, linha] : linhas) junto += linha + "\n";
  EXPECT_EQ(junto, todo);

  // The README's merge of the parts as they are, without a sort of its own.
  const apoio::Execucao m = apoio::executar(
      "/bin/sh", dir.caminho(),
      {.argumentos = {"-c", "sort -m -t, -k1,1n output/varredura_parte*-de-4.csv | "
                            "tail -n +4 > junto.csv"}});
  ASSERT_EQ(m.status, 0) << m.erro;
  EXPECT_EQ(apoio::ler_arquivo(dir / "junto.csv"), todo);
}

// --- The throat target -----------------------------------------------------

TEST(AlvoDaGarganta, EquilibrioDeUmaQueimaDeTopo) {
  // An end burner keeps its burning area, so its Kn is constant and the
  // chamber settles where production balances the nozzle flow. With
  // dP/dt = 0 the mass balance of a step leaves
  //   (1 - X) rho_p Ab a P^n - 2 Ab a P^(n+1)/(R T) = Cd At P sqrt(G^e k/(R T)),
  // G = (k + 1)/2, e = -(k + 1)/(k - 1): the gas that fills the volume freed
  // by the burning face is taken away once in the production term and once
  // as the growth of the stored mass (V grows by Ab r dt at the pressure P).
  // Solved for At at P = 3 MPa with the propellant's properties there. (A
  // relaxation of 0.8 and a tolerance of 0.01 Pa keep the iteration's own
  // noise on the peak well below the target's 0.1 %.)
  const double P = 3e6, d_externo = 0.05, rho_p = 1750, a = 1.0e-4, n = 0.32, Cd = 0.95,
               Et = 0.95;
  PropriedadesGas g = propriedades_gas(0, P);
  const double k = g.k, R = g.R, T = g.T_chama * Et, X = g.fracao_condensada;
  const double Ab = 3.141592653589793 / 4 * d_externo * d_externo;
  const double producao = (1 - X) * rho_p * Ab * a * std::pow(P, n) -
                          2 * Ab * a * std::pow(P, n + 1) / (R * T);
  const double vazao_por_area =
      Cd * P * std::sqrt(std::pow((k + 1) / 2, -(k + 1) / (k - 1)) * k / (R * T));
  const double At = producao / vazao_por_area;
  const double d_esperado = std::sqrt(4 * At / 3.141592653589793);

  apoio::DiretorioTemporario dir{"output"};
  apoio::escrever_arquivo(
      dir / "entrada.txt",
      apoio::entrada({"'topo'", "0.005", "0.05", "0", "0.08", "1", "0", "0", "1750", "1.0E-4",
                      "0.32", "101325", "1.0E-3", "50000", "200", "0.01", "0.8", "1000",
                      "0.95", "0.95", "0", "0"}));
  apoio::escrever_arquivo(dir / "v.txt", "alvo p_max = 3e6\n");
  const apoio::Execucao e = varrer(dir.caminho());
  ASSERT_EQ(e.status, 0) << e.erro;
  const Linhas csv = ler_csv(dir / "output" / "varredura.csv");
  ASSERT_EQ(csv.size(), 2u);
  const double d = real(csv[1].at(coluna(csv, "d_garganta_usado")));
  const double p_max = real(csv[1].at(coluna(csv, "p_max_Pa")));
  EXPECT_LE(std::abs(p_max - P), 0.001 * P);
  EXPECT_NEAR(d / d_esperado, 1.0, 1e-3) << d << " " << d_esperado;
  EXPECT_EQ(csv[1].at(coluna(csv, "alertas")), "");
  EXPECT_EQ(csv[1].at(coluna(csv, "fim")), "queimou");
  // Constant Kn: the first row's is the highest.
  EXPECT_EQ(csv[1].at(coluna(csv, "kn_inicial")), csv[1].at(coluna(csv, "kn_max")));
}

TEST(AlvoDaGarganta, PoucasSimulacoesPorCaso) {
  apoio::DiretorioDeTrabalho dir;
  apoio::copiar_exemplo("knsu_tubular", dir.caminho());
  const Parametros p = ler_parametros();
  TrabalhoCaso trabalho;
  for (const char* alvo : {"alvo p_max = 2e6\n", "alvo p_max = 9e6\n", "alvo p_max = 4e5\n"}) {
    SCOPED_TRACE(alvo);
    const ResultadoCaso r = executar_caso(apoio::motor(p), nullptr, ler_varredura("v.txt", alvo), trabalho);
    EXPECT_EQ(r.alertas, "");
    EXPECT_LE(r.simulacoes, 25);
  }
}

// A burn-rate table whose coefficient triples above 2 MPa: the peak pressure
// jumps from about 2.0 MPa to 2.5 MPa and more at one throat, and a target
// between the two is out of reach. The bisection closes in on the jump from
// both sides, the same way for any target in the gap; the throat kept is the
// one whose peak came nearest this target, not the last one tried.
TEST(AlvoDaGarganta, ForaDeAlcanceFicaAGargantaMaisProxima) {
  apoio::DiretorioTemporario dir;
  apoio::copiar_exemplo("knsu_tubular", dir.caminho());
  apoio::escrever_arquivo(dir / "tabela_pq.txt", "p n a\n2e6 0.32 1.0E-4\n1e12 0.32 3.0E-4\n");
  struct Caso {
    double alvo;
    bool abaixo;  ///< the nearest peak is below the target (the low side)
  } casos[] = {{2.1e6, true}, {2.4e6, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.alvo);
    apoio::escrever_arquivo(dir / "v.txt", "tab_pq = 1\nalvo p_max = " + std::to_string(c.alvo) +
                                               " 0.006:0.016\n");
    const apoio::Execucao e = apoio::executar_motor_sim(
        dir.caminho(), {.argumentos = {"--varrer", "v.txt"}});
    ASSERT_EQ(e.status, 0) << e.erro;
    const Linhas csv = ler_csv(dir / "output" / "varredura.csv");
    ASSERT_EQ(csv.size(), 2u);
    EXPECT_EQ(csv[1].at(coluna(csv, "alertas")), "alvo_p_max");
    const double p = real(csv[1].at(coluna(csv, "p_max_Pa")));
    if (c.abaixo) {
      EXPECT_GT(p, 1.9e6);
      EXPECT_LT(p, 2.05e6);
    } else {
      EXPECT_GT(p, 2.4e6);
      EXPECT_LT(p, 2.7e6);
    }
  }
}

// --- Limits and flags --------------------------------------------------------

TEST(Bandeiras, AlvosELimitesNaoAtendidos) {
  apoio::DiretorioDeTrabalho dir;
  apoio::copiar_exemplo("knsu_tubular", dir.caminho());
  apoio::copiar_exemplo("knsu_cigarro", dir / "cigarro");
  const Parametros tubular = ler_parametros();  // type 2, core 20 mm, throat 10 mm
  const Parametros cigarro = ler_parametros((dir / "cigarro" / "entrada.txt").string());
  TrabalhoCaso trabalho;
  const double p_tubular = simular_caso(apoio::motor(tubular), nullptr, trabalho).totais.pressao_maxima;
  const std::string abaixo = std::to_string(p_tubular * 0.99);
  const std::string acima = std::to_string(p_tubular * 1.01);
  struct Caso {
    const Parametros* p;
    std::string varredura;
    const char* flags;
    double d_garganta;  ///< 0: that of entrada.txt
  } casos[] = {
      {&tubular, "limite p_max = " + abaixo, "p_max", 0},
      {&tubular, "limite p_max = " + acima, "", 0},
      // core over throat area: (20/10)^2 = 4, at least the limit
      {&tubular, "limite porta_garganta = 4.0001", "porta_garganta", 0},
      {&tubular, "limite porta_garganta = 4", "", 0},
      {&tubular, "limite fluxo_massa = 1", "fluxo_massa", 0},
      {&tubular, "limite fluxo_massa = 1e9", "", 0},
      // an end burner has no core: the core limits do not apply
      {&cigarro, "limite porta_garganta = 1000\nlimite fluxo_massa = 1", "", 0},
      // out of reach: the throat nearest the target is kept, at the end of
      // the interval (within the iteration's noise on the peak, a throat
      // tried next to the end may come out a hair nearer)
      {&tubular, "alvo p_max = 1e9 0.009:0.011", "alvo_p_max", 0.009},
      {&tubular, "alvo p_max = 2e5 0.009:0.011\nlimite p_max = 3e5", "alvo_p_max;p_max", 0.011},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.varredura);
    const ResultadoCaso r =
        executar_caso(apoio::motor(*c.p), nullptr, ler_varredura("v.txt", c.varredura), trabalho);
    EXPECT_EQ(r.alertas, c.flags);
    const double d = c.d_garganta != 0 ? c.d_garganta : c.p->d_garganta;
    EXPECT_NEAR(r.figuras.d_garganta, d, 1e-4 * d);
  }
}

// --- Warnings and the folder lock ---------------------------------------------

/// entrada.txt with the value of line `linha` (from 1) replaced.
std::string com_valor(std::string entrada, int linha, const std::string& valor) {
  std::size_t inicio = 0;
  for (int k = 1; k < linha; ++k) inicio = entrada.find("\r\n", inicio) + 2;
  const std::size_t fim = entrada.find(" ::", inicio);
  return entrada.replace(inicio, fim - inicio, valor);
}

std::size_t contar(const std::string& texto, const std::string& trecho) {
  std::size_t n = 0;
  for (std::size_t p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + 1))
    ++n;
  return n;
}

TEST(AvisosDoCaso, TantosQuantosACorridaEscreve) {
  struct Caso {
    int linha;
    const char* campo;
    const char* valor;
  } casos[] = {
      {2, "d_garganta", "0.010"},  // none
      {14, "max_passos", "10"},    // burn cut by max_passos
      {17, "relax", "1.5"},        // outside (0, 1]
      {15, "max_iter", "1"},       // steps taken at p_atm, tail-off by bisection
      {13, "dt", "-1e-3"},         // a time step not above 0
      {14, "max_passos", "1700"},  // tail-off cut by max_passos
      {2, "d_garganta", "10"},     // a throat in mm: core choking, mass not conserved
      // Every other field a sweep can vary, most of them with a warning.
      {3, "d_externo", "0.019"},   // a core as wide as the grain
      {4, "d_alma", "0"},          // no core in a tubular grain
      {5, "comprimento", "-0.1"},
      {6, "grao", "7"},            // a grain type the program does not know
      {6, "grao", "1"},
      {7, "freq", "5"},
      {8, "taxa_ativacao", "1"},
      {9, "rho_p", "-1"},
      {10, "a", "2e-5"},
      {11, "n", "1.5"},
      {12, "p_atm", "-1"},
      {16, "tol", "1000"},
      {18, "ho", "1e6"},
      {19, "Cd", "0"},
      {20, "Et", "0"},
      {21, "tab_pq", "1"},
      {22, "prop", "7"},           // a propellant the program does not know
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.campo);
    apoio::DiretorioTemporario corrida, varredura;
    apoio::copiar_exemplo("knsu_tubular", corrida.caminho());
    apoio::copiar_exemplo("knsu_tubular", varredura.caminho());
    for (const apoio::DiretorioTemporario* d : {&corrida, &varredura})
      apoio::escrever_arquivo(*d / "tabela_pq.txt", "p n a\n2e6 0.32 1.0E-4\n1e12 0.32 3.0E-4\n");
    apoio::escrever_arquivo(corrida / "entrada.txt",
                            com_valor(apoio::ler_arquivo(corrida / "entrada.txt"), c.linha, c.valor));
    const apoio::Execucao unica = apoio::executar_motor_sim(corrida.caminho());
    apoio::escrever_arquivo(varredura / "v.txt", std::string(c.campo) + " = " + c.valor + "\n");
    const apoio::Execucao e = varrer(varredura.caminho());
    ASSERT_EQ(e.status, 0) << e.erro;
    const Linhas csv = ler_csv(varredura / "output" / "varredura.csv");
    ASSERT_EQ(csv.size(), 2u);
    EXPECT_EQ(csv[1].at(coluna(csv, "avisos")),
              std::to_string(contar(unica.erro, "motor_sim: aviso: ")))
        << unica.erro;
  }
}

// `modelo = gas mistura` puts both models side by side, each row with the
// figures of the single run under that model; a word that is not a model
// after them is a comment, a number is a wrong value.
TEST(ModeloNaVarredura, ColunaComOsDoisModelos) {
  apoio::DiretorioTemporario d;
  apoio::copiar_exemplo("knsu_tubular", d.caminho());
  apoio::escrever_arquivo(d / "v.txt", "modelo = gas, mistura compara os dois\n");
  const apoio::Execucao e = apoio::executar_motor_sim(d.caminho(),
      {.argumentos = {"--varrer", "v.txt"}});
  ASSERT_EQ(e.status, 0) << e.erro;
  const Linhas csv = ler_csv(d / "output" / "varredura.csv");
  ASSERT_EQ(csv.size(), 3u);
  EXPECT_EQ(csv[0].at(1), "modelo");
  EXPECT_EQ(csv[1].at(1), "gas");
  EXPECT_EQ(csv[2].at(1), "mistura");
  const Parametros lidos = ler_parametros((d / "entrada.txt").string());
  for (std::size_t k = 1; k <= 2; ++k) {
    const apoio::CorridaEmMemoria c = apoio::correr_em_memoria(
        apoio::motor(lidos, k == 1 ? ModeloCamara::gas : ModeloCamara::mistura));
    EXPECT_EQ(std::strtod(csv[k].at(coluna(csv, "p_max_Pa")).c_str(), nullptr),
              c.simulacao.totais.pressao_maxima);
    EXPECT_EQ(std::strtod(csv[k].at(coluna(csv, "impulso_Ns")).c_str(), nullptr),
              c.simulacao.totais.impulso_total);
  }
  // The same motor under --modelo mistura with no model in the file.
  apoio::escrever_arquivo(d / "v.txt", "d_garganta = 0.010\n");
  ASSERT_EQ(apoio::executar_motor_sim(d.caminho(),
      {.argumentos = {"--varrer", "v.txt", "--modelo", "mistura"}})
                .status,
            0);
  const Linhas so_mistura = ler_csv(d / "output" / "varredura.csv");
  ASSERT_EQ(so_mistura.size(), 2u);
  EXPECT_EQ(so_mistura[1].at(coluna(so_mistura, "p_max_Pa")), csv[2].at(coluna(csv, "p_max_Pa")));

  apoio::escrever_arquivo(d / "v.txt", "modelo = gas 2\n");
  const apoio::Execucao ruim = apoio::executar_motor_sim(d.caminho(),
      {.argumentos = {"--varrer", "v.txt"}});
  EXPECT_EQ(ruim.status, 2);
  EXPECT_NE(ruim.erro.find("v.txt, linha 1 (modelo)"), std::string::npos) << ruim.erro;
}

// `tol_passo` varies the step: each row is the single run of the same motor
// with --passo and that tolerance, to the bit, for entrada.txt's motor as
// for a described one; --passo with --varrer gives it to every case of a
// file that does not vary it; a value outside [0, 1) is refused naming the
// line.
TEST(PassoNaVarredura, CadaLinhaEACorridaComOPasso) {
  const std::string motor_descrito =
      "[grao]\ntipo = BATES\nd_externo = 50 mm\nd_alma = 20 mm\ncomprimento = 100 mm\n"
      "[propelente]\nnome = p\nmassa_especifica = 1800 kg/m3\n"
      "[faixa]\np_min = 0 Pa\np_max = 1e8 Pa\na = 5e-5\nn = 0.3\nk = 1.2\nM = 30\nT = 2000\n"
      "[bocal]\ngarganta = 10 mm\nsaida = 25 mm\n";
  const double valores[] = {0, 0.001, 0.01};
  for (bool descrito : {false, true}) {
    SCOPED_TRACE(descrito ? "motor descrito" : "entrada.txt");
    apoio::DiretorioTemporario d;
    apoio::copiar_exemplo("knsu_tubular", d.caminho());
    std::vector<std::string> motor;
    if (descrito) {
      apoio::escrever_arquivo(d / "m.txt", motor_descrito);
      motor = {"--motor", "m.txt"};
    }
    apoio::escrever_arquivo(d / "v.txt", "tol_passo = 0 0.001 0.01\n");
    apoio::Execucao e = varrer(d.caminho(), motor);
    ASSERT_EQ(e.status, 0) << e.erro;
    const Linhas csv = ler_csv(d / "output" / "varredura.csv");
    ASSERT_EQ(csv.size(), 4u);
    EXPECT_EQ(csv[0].at(1), "tol_passo");

    DescricaoMotor lido;
    if (descrito) lido = ler_descricao_motor((d / "m.txt").string());
    const MotorEspecificado de_entrada =
        motor_especificado(ler_parametros((d / "entrada.txt").string()));
    for (std::size_t k = 1; k <= 3; ++k) {
      SCOPED_TRACE(valores[k - 1]);
      EXPECT_EQ(real(csv[k].at(1)), valores[k - 1]);
      DescricaoMotor m = lido;
      MotorEspecificado p = de_entrada;
      m.tol_passo = valores[k - 1];
      p.tol_passo = valores[k - 1];
      const apoio::CorridaEmMemoria c =
          descrito ? apoio::correr_em_memoria(m) : apoio::correr_em_memoria(p);
      EXPECT_EQ(real(csv[k].at(coluna(csv, "p_max_Pa"))), c.simulacao.totais.pressao_maxima);
      EXPECT_EQ(real(csv[k].at(coluna(csv, "impulso_Ns"))), c.simulacao.totais.impulso_total);
      EXPECT_EQ(csv[k].at(coluna(csv, "passos")), std::to_string(c.linhas.size()));
    }
    // The fixed step and the error-controlled one are different runs.
    EXPECT_NE(csv[1].at(coluna(csv, "passos")), csv[3].at(coluna(csv, "passos")));

    // The single run of the last tolerance, as a user runs it.
    apoio::DiretorioTemporario corrida;
    apoio::copiar_exemplo("knsu_tubular", corrida.caminho());
    apoio::escrever_arquivo(corrida / "m.txt", motor_descrito);
    std::vector<std::string> unica = motor;
    for (const char* a : {"--passo", "0.01"}) unica.push_back(a);
    ASSERT_EQ(apoio::executar_motor_sim(corrida.caminho(), {.argumentos = unica}).status, 0);
    comparar_com_corrida(csv, 3, corrida.caminho());

    // --passo gives the same tolerance to every case.
    apoio::escrever_arquivo(d / "v.txt", "d_garganta = 0.010\n");
    std::vector<std::string> com_passo = motor;
    for (const char* a : {"--passo", "0.01"}) com_passo.push_back(a);
    e = varrer(d.caminho(), com_passo);
    ASSERT_EQ(e.status, 0) << e.erro;
    const Linhas so_um = ler_csv(d / "output" / "varredura.csv");
    ASSERT_EQ(so_um.size(), 2u);
    for (const char* figura : {"p_max_Pa", "impulso_Ns", "passos"})
      EXPECT_EQ(so_um[1].at(coluna(so_um, figura)), csv[3].at(coluna(csv, figura))) << figura;

    for (const char* ruim : {"1", "-0.001"}) {
      apoio::escrever_arquivo(d / "v.txt", std::string("# passos\ntol_passo = 0.001 ") + ruim + "\n");
      e = varrer(d.caminho(), motor);
      EXPECT_EQ(e.status, 2) << ruim;
      EXPECT_EQ(e.erro.rfind("motor_sim: v.txt, linha 2 (tol_passo): de 0 (o passo fixo dt) ate "
                             "menos de 1",
                             0),
                0u)
          << e.erro;
    }
  }
}

// A case with no step divides zero by zero in the mean pressure and the
// specific impulse on the gas: NaN, written as the history's CSV writes it,
// whatever the sign bit the division left.
TEST(NumerosDoCsv, NaNSemSinal) {
  apoio::DiretorioTemporario d;
  apoio::copiar_exemplo("knsu_tubular", d.caminho());
  apoio::escrever_arquivo(d / "v.txt", "max_passos = 0\n");
  const apoio::Execucao e = varrer(d.caminho());
  ASSERT_EQ(e.status, 0) << e.erro;
  const Linhas csv = ler_csv(d / "output" / "varredura.csv");
  ASSERT_EQ(csv.size(), 2u);
  EXPECT_EQ(csv[1].at(coluna(csv, "p_media_Pa")), "nan");
  EXPECT_EQ(csv[1].at(coluna(csv, "isp_gas_s")), "nan");
}

// The parts of a sweep share ./output/ with one another; a single run takes
// it for itself, and neither waits for the other.
TEST(TravaDaPasta, PartesJuntasCorridaSozinha) {
  apoio::DiretorioTemporario dir;
  apoio::copiar_exemplo("knsu_cigarro", dir.caminho());
  apoio::escrever_arquivo(dir / "v.txt", "d_garganta = 0.003 0.004\n");
  const std::string recusa =
      "motor_sim: ./output/: outra corrida do motor_sim esta usando esta pasta; espere que ela "
      "termine\n";
  {
    apoio::TravaAlheia corrida(dir / "output", LOCK_EX);
    const apoio::Execucao e = varrer(dir.caminho(), {"--parte", "1/2"});
    EXPECT_EQ(e.status, 3);
    EXPECT_EQ(e.erro, recusa);
    EXPECT_TRUE(fs::is_empty(dir / "output"));
  }
  {
    apoio::TravaAlheia outra_parte(dir / "output", LOCK_SH);
    const apoio::Execucao e = varrer(dir.caminho(), {"--parte", "1/2"});
    EXPECT_EQ(e.status, 0) << e.erro;
    EXPECT_TRUE(fs::exists(dir / "output" / "varredura_parte1-de-2.csv"));
    const apoio::Execucao unica = apoio::executar_motor_sim(dir.caminho());
    EXPECT_EQ(unica.status, 3);
    EXPECT_EQ(unica.erro, recusa);
  }
}

// --- Errors ------------------------------------------------------------------

TEST(ErrosDaVarredura, NadaEscrito) {
  struct Caso {
    const char* varredura;  ///< null: no sweep file
    int status;
    const char* mensagem;
  } casos[] = {
      {"d_garganta = 0.01\n\nd_alma = 0.02 0.0x3\n", 2,
       "motor_sim: v.txt, linha 3 (d_alma): valor real ilegivel: \"0.0x3\"\n"},
      {nullptr, 2, "motor_sim: v.txt: nao foi possivel abrir o arquivo da varredura: "},
  };
  for (const Caso& c : casos) {
    apoio::DiretorioTemporario dir{"output"};
    if (c.varredura) apoio::escrever_arquivo(dir / "v.txt", c.varredura);
    const apoio::Execucao e = varrer(dir.caminho());
    EXPECT_EQ(e.status, c.status);
    EXPECT_EQ(e.erro.rfind(c.mensagem, 0), 0u) << e.erro;
    EXPECT_EQ(std::count(e.erro.begin(), e.erro.end(), '\n'), 1);
    EXPECT_TRUE(fs::is_empty(dir / "output"));
    EXPECT_FALSE(fs::exists(dir / "entrada.txt"));  // not even created empty
    EXPECT_EQ(fs::exists(dir / "v.txt"), c.varredura != nullptr);
  }
}

TEST(ErrosDaVarredura, SemPastaDeSaida) {
  apoio::DiretorioTemporario dir;
  apoio::copiar_exemplo("knsu_cigarro", dir.caminho());
  fs::remove_all(dir / "output");
  apoio::escrever_arquivo(dir / "v.txt", "d_garganta = 0.003 0.004\n");
  const apoio::Execucao e = varrer(dir.caminho());
  EXPECT_EQ(e.status, 3);
  EXPECT_NE(e.erro.find("./output/varredura.csv"), std::string::npos) << e.erro;
}

}  // namespace
