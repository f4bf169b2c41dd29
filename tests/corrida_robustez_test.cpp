// A run that meets another run, a closed pipe, a file-size limit, a memory
// limit or a missing folder: it stops with one line and exit status 3 (4 for
// memory) and loses nothing it had produced; a run whose figures a user
// should doubt ends normally with warnings on standard error.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apoio.h"
#include "ballistics/simulacao.h"
#include "report/avisos_simulacao.h"
#include "platform/memoria.h"
#include "text/avisos.h"

#if defined(__SANITIZE_ADDRESS__)
#define MOTOR_SIM_COM_ASAN 1
#else
#define MOTOR_SIM_COM_ASAN 0
#endif

namespace {

namespace fs = std::filesystem;

using enum apoio::Valor;

// The small tubular KNSu motor with steps of 4 ms: a few hundred steps.
std::vector<std::string> motor() {
  std::vector<std::string> v = apoio::motor_knsu_tubular();
  v[kDt] = "4e-3";
  return v;
}

class Corrida : public ::testing::Test {
 protected:
  void entrada(const std::vector<std::string>& v) {
    apoio::escrever_arquivo(dir_ / "entrada.txt", apoio::entrada(v));
  }
  /// Runs motor_sim in the folder as arranged; with no plotter on PATH
  /// unless the arrangement gives one.
  apoio::Execucao rodar(apoio::Arranjo arranjo = {}) {
    if (!arranjo.path) arranjo.path = "/nonexistent";
    return apoio::executar_motor_sim(dir_.caminho(), arranjo);
  }
  std::string ler(const std::string& nome) { return apoio::ler_arquivo(dir_ / nome); }
  static std::vector<std::string> avisos(const std::string& erro) {
    std::vector<std::string> r;
    std::istringstream s(erro);
    std::string linha;
    while (std::getline(s, linha))
      if (linha.rfind("motor_sim: aviso: ", 0) == 0) r.push_back(linha.substr(18));
    return r;
  }

  apoio::DiretorioTemporario dir_{"output", "temp"};
};

TEST_F(Corrida, PastaTravadaPorOutraCorrida) {
  struct Caso {
    const char* nome;
    const char* pasta;
    const char* grao;
    const char* freq;
    int status;
  } casos[] = {
      {"output", "output", "2", "0", 3},
      {"temp_do_tipo_4", "temp", "4", "3", 3},
      // Grain type 4 removes ./temp/grao.txt even when it writes no frame.
      {"temp_do_tipo_4_sem_quadros", "temp", "4", "0", 3},
      {"temp_de_outro_tipo", "temp", "2", "3", 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    fs::remove_all(dir_ / "output");
    fs::create_directory(dir_ / "output");
    auto v = motor();
    v[kGrao] = c.grao;
    v[kFreq] = c.freq;
    v[kTaxa] = "0.5";
    entrada(v);
    apoio::Execucao e;
    {
      apoio::TravaAlheia trava(dir_ / c.pasta, LOCK_EX);
      apoio::escrever_arquivo(dir_ / "temp" / "grao.txt", "da outra corrida");
      e = rodar();
    }
    EXPECT_EQ(e.status, c.status) << e.erro;
    if (c.status == 3) {
      EXPECT_EQ(e.erro, std::string("motor_sim: ./") + c.pasta +
                            "/: outra corrida do motor_sim esta usando esta pasta; espere que "
                            "ela termine\n");
      EXPECT_EQ(e.saida, "");
      EXPECT_TRUE(fs::is_empty(dir_ / "output"));
      EXPECT_EQ(ler("temp/grao.txt"), "da outra corrida");
    }
    // Released: the same run goes through.
    EXPECT_EQ(rodar().status, 0);
  }
}

TEST_F(Corrida, PlotadorSemATravaEComSinaisPadrao) {
  // The plotter stand-in records its ignored signals (SigIgn, a hex mask)
  // and the folders it holds open.
  entrada(motor());
  fs::create_directory(dir_ / "gnuplot");
  apoio::escrever_arquivo(dir_ / "gnuplot/gnuplot",
                          "#!/bin/sh\n"
                          "grep '^SigIgn:' /proc/$$/status >> sinais.txt\n"
                          "for f in /proc/$$/fd/*; do readlink \"$f\"; done >> fds.txt\n");
  ::chmod((dir_ / "gnuplot/gnuplot").c_str(), 0755);
  const apoio::Execucao e = rodar({.path = "/usr/bin:/bin"});
  ASSERT_EQ(e.status, 0) << e.erro;
  std::istringstream sinais(ler("sinais.txt"));
  std::string linha;
  int plotagens = 0;
  while (std::getline(sinais, linha)) {
    ++plotagens;
    const std::uint64_t mascara = std::stoull(linha.substr(linha.find_last_of(" \t") + 1), nullptr, 16);
    EXPECT_EQ(mascara & (std::uint64_t{1} << (SIGPIPE - 1)), 0u) << linha;
    EXPECT_EQ(mascara & (std::uint64_t{1} << (SIGXFSZ - 1)), 0u) << linha;
  }
  EXPECT_EQ(plotagens, 5);
  const std::string fds = ler("fds.txt");
  EXPECT_EQ(fds.find((fs::canonical(dir_ / "output")).string() + "\n"), std::string::npos) << fds;
}

TEST_F(Corrida, SaidaPadraoEmCanoFechado) {
  // motor_sim | head -c 0: the reader is gone before the first line.
  struct Caso {
    const char* nome;
    const char* grao;
    bool historico;  ///< whether the history was created before the first line
  } casos[] = {{"tubular", "2", true}, {"frente", "4", false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    auto v = motor();
    v[kGrao] = c.grao;
    v[kTaxa] = "0.5";
    entrada(v);
    fs::remove_all(dir_ / "output");
    fs::create_directory(dir_ / "output");
    int cano[2];
    ASSERT_EQ(::pipe(cano), 0);
    ::close(cano[0]);
    const apoio::Execucao e = rodar({.saida_padrao = cano[1]});
    ::close(cano[1]);
    EXPECT_EQ(e.status, 3);
    EXPECT_EQ(e.erro, "motor_sim: saida padrao: erro de escrita: Broken pipe\n");
    if (c.historico) {
      // The header reached the file.
      EXPECT_EQ(apoio::linhas_crlf(ler("output/teste.txt")).size(), 2u);
    } else {
      EXPECT_TRUE(fs::is_empty(dir_ / "output"));
    }
  }
}

TEST_F(Corrida, SaidaPadraoQueFalhaNoMeioGuardaAsLinhas) {
  // Standard output is a file near the size limit, written at its end: the
  // start line fits, the phase line after the burn does not. The rows of
  // the burn are then still in the history's buffer, and must reach it.
  auto v = motor();
  v[kMaxPassos] = "50";
  entrada(v);
  ASSERT_EQ(rodar().status, 0);
  const std::string historico = ler("output/teste.txt");
  ASSERT_EQ(apoio::linhas_crlf(historico).size(), 52u);
  fs::remove_all(dir_ / "output");
  fs::create_directory(dir_ / "output");

  constexpr std::uint64_t kLimite = 40000;
  const fs::path console = dir_ / "console.txt";
  apoio::escrever_arquivo(console, std::string(kLimite - 40, '.'));
  const int fd = ::open(console.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  const apoio::Execucao e = rodar({.saida_padrao = fd, .limite_arquivo = kLimite});
  ::close(fd);
  EXPECT_EQ(e.status, 3);
  EXPECT_EQ(e.erro, "motor_sim: saida padrao: erro de escrita: File too large\n");
  EXPECT_EQ(ler("output/teste.txt"), historico);
  EXPECT_EQ(ler("console.txt").substr(kLimite - 40, 29), "  ::: INCIANDO CALCULOS :::\r\n");
  EXPECT_FALSE(fs::exists(dir_ / "output/teste_resultados.txt"));
}

TEST_F(Corrida, LimiteDeTamanhoNoHistorico) {
  entrada(motor());
  ASSERT_EQ(rodar().status, 0);
  const std::string completo = ler("output/teste.txt");
  ASSERT_GT(completo.size(), 70000u);  // more than one buffer
  fs::remove_all(dir_ / "output");
  fs::create_directory(dir_ / "output");

  constexpr std::uint64_t kLimite = 5000;
  const apoio::Execucao e = rodar({.limite_arquivo = kLimite});
  EXPECT_EQ(e.status, 3);
  EXPECT_EQ(e.erro, "motor_sim: ./output/teste.txt: erro de escrita: File too large\n");
  // Everything up to the limit, as the complete run wrote it.
  EXPECT_EQ(ler("output/teste.txt"), completo.substr(0, kLimite));
  // The burn stopped at the failed row: it never reached its end.
  EXPECT_EQ(e.saida.find("DESPRESSURIZOU"), std::string::npos) << e.saida;
}

TEST_F(Corrida, PastaAusenteDizParaCriarLa) {
  struct Caso {
    const char* nome;
    const char* pasta;
    const char* grao;
    const char* arquivo;
  } casos[] = {
      {"output", "output", "2", "./output/teste.txt"},
      {"temp_com_quadros", "temp", "4", "./temp/00001.txt"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    auto v = motor();
    v[kGrao] = c.grao;
    v[kFreq] = "3";
    v[kTaxa] = "0.5";
    entrada(v);
    fs::remove_all(dir_ / c.pasta);
    const apoio::Execucao e = rodar();
    EXPECT_EQ(e.status, 3);
    EXPECT_EQ(e.erro, std::string("motor_sim: ") + c.arquivo +
                          ": nao foi possivel criar o arquivo: No such file or directory; a "
                          "pasta ./" + c.pasta + "/ nao existe: crie-a e rode de novo\n");
    fs::create_directory(dir_ / c.pasta);
  }
}

TEST_F(Corrida, FrenteLimitadaPeloEspacoDeEnderecos) {
  if (MOTOR_SIM_COM_ASAN) GTEST_SKIP() << "the sanitizer reserves more address space";
  // 0.1 / 0.5 / 1e-8 + 1: 2e7 cells, 160 MB, more than half of 256 MiB of
  // address space and far less than half of any test machine.
  auto v = motor();
  v[kGrao] = "4";
  v[kTaxa] = "0.5";
  v[kDt] = "1e-8";
  v[kMaxPassos] = "1";  // should the cells be allocated, one step only
  entrada(v);
  const apoio::Execucao e = rodar({.limite_memoria = std::uint64_t{256} << 20});
  EXPECT_EQ(e.status, 4);
  EXPECT_EQ(e.erro,
            "motor_sim: entrada.txt (taxa_ativacao): nao ha memoria para as 20000001 celulas "
            "da frente de ativacao\n");
  EXPECT_TRUE(fs::is_empty(dir_ / "output"));
}

TEST(Memoria, LimiteDoCgroup) {
  struct Caso {
    const char* texto;
    std::uint64_t limite;
  } casos[] = {
      {"max\n", 0},
      {"536870912\n", 536870912},
      {"  1073741824 \n", 1073741824},
      {"9223372036854771712\n", 9223372036854771712u},
      {"", 0},
      {"12x\n", 0},
      {"-5\n", 0},
      {"99999999999999999999999\n", 0},
  };
  for (const Caso& c : casos) EXPECT_EQ(limite_cgroup(c.texto), c.limite) << c.texto;
}

TEST(Memoria, MenorLimiteIgnoraOsDesconhecidos) {
  struct Caso {
    std::uint64_t fisica, cgroup, espaco, menor;
  } casos[] = {
      {16, 0, 0, 16}, {16, 8, 0, 8}, {16, 8, 4, 4}, {16, 32, 0, 16}, {0, 8, 0, 8}, {0, 0, 0, 0},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(menor_limite({c.fisica, c.cgroup, c.espaco}), c.menor)
        << c.fisica << " " << c.cgroup << " " << c.espaco;
  const std::uint64_t disponivel = memoria_disponivel();
  EXPECT_GT(disponivel, 0u);
  EXPECT_LE(disponivel, memoria_fisica());
}

// ---------------------------------------------------------------------------
// Warnings.

TEST_F(Corrida, AvisosDeUmaCorrida) {
  struct Caso {
    const char* nome;
    int linha;
    const char* valor;
    std::vector<std::string> avisos;
  } casos[] = {
      {"nenhum", kRelax, "0.3", {}},
      // With relax 0.5 the iteration of the last tail-off step, at 1.03 bar,
      // reaches its limit.
      {"ultimo_passo_bissecado",
       kRelax,
       "0.5",
       {"1 passo(s) da despressurizacao sem convergencia da pressao resolvido(s) por bissecao "
        "entre p_atm e a pressao do passo anterior"}},
      // No trial at all: every burning step is taken at p_atm, the tail-off
      // starts at p_atm with an empty bracket, and nothing flows.
      {"sem_iteracao",
       kMaxIter,
       "0",
       {"938 passo(s) da queima sem convergencia da pressao (limite de iteracoes, nenhuma "
        "tentativa ou tentativa que nao e numero) tomado(s) em p_atm, com empuxo nulo; o "
        "primeiro: passo 1, t = 0.004 s",
        "1 passo(s) da despressurizacao sem convergencia da pressao resolvido(s) por bissecao "
        "entre p_atm e a pressao do passo anterior",
        "o relatorio traz valores que nao sao numeros finitos: Impulso especifico (s) = NaN; "
        "Velocidade de ejecao efetiva media (m/s) = NaN"}},
      // This motor burns out at step 425 and tails off to step 433.
      {"despressurizacao_cortada",
       kMaxPassos,
       "428",
       {"a despressurizacao parou em max_passos = 428 (t = 1.712 s) com empuxo de 49.8831 N, "
        "antes de cair a 0.3 N: a curva de empuxo termina cortada e o impulso esta incompleto; "
        "aumente max_passos"}},
      // Burnt out on the last step allowed: no tail-off step at all.
      {"sem_despressurizacao",
       kMaxPassos,
       "425",
       {"a despressurizacao parou em max_passos = 425 (t = 1.7 s) com empuxo de 231.139 N, "
        "antes de cair a 0.3 N: a curva de empuxo termina cortada e o impulso esta incompleto; "
        "aumente max_passos"}},
      // The throat entered in mm: the core chokes, the chamber never
      // pressurises and the tail-off runs on to max_passos, while more gas
      // leaves than was loaded.
      {"garganta_em_mm",
       kDGarganta,
       "10",
       {"entrada.txt, linha 2 (d_garganta): 10: a garganta nao e mais estreita que a alma "
        "(d_alma 0.02): no inicio o escoamento se estrangula na alma, nao no bocal",
        "468 passo(s) da queima sem convergencia da pressao (limite de iteracoes, nenhuma "
        "tentativa ou tentativa que nao e numero) tomado(s) em p_atm, com empuxo nulo; o "
        "primeiro: passo 2, t = 0.008 s",
        "17157 passo(s) da despressurizacao sem convergencia da pressao resolvido(s) por "
        "bissecao entre p_atm e a pressao do passo anterior",
        "a despressurizacao parou em max_passos = 20000 (t = 80 s) com empuxo de 36.3964 N, "
        "antes de cair a 0.3 N: a curva de empuxo termina cortada e o impulso esta incompleto; "
        "aumente max_passos",
        "a massa de gas ejetada (19834.7 kg) passa da massa de propelente embarcada (0.288634 "
        "kg) em mais de 1 %: a massa nao se conserva; em geral e uma medida na unidade errada "
        "(em entrada.txt as medidas sao em m)"}},
      // As wide as the 20 mm core: the core chokes first.
      {"garganta_da_alma",
       kDGarganta,
       "0.02",
       {"entrada.txt, linha 2 (d_garganta): 0.02: a garganta nao e mais estreita que a alma "
        "(d_alma 0.02): no inicio o escoamento se estrangula na alma, nao no bocal",
        "2 passo(s) da despressurizacao sem convergencia da pressao resolvido(s) por bissecao "
        "entre p_atm e a pressao do passo anterior"}},
      {"max_passos_curto",
       kMaxPassos,
       "10",
       {"a queima parou em max_passos = 10 (t = 0.04 s) antes de o grao queimar por completo: "
        "impulso e tempo de queima incompletos; aumente max_passos"}},
      // No step: every quotient of the report divides by a zero time.
      {"sem_passos",
       kMaxPassos,
       "0",
       {"o relatorio traz valores que nao sao numeros finitos: Empuxo medio (N) = NaN; Pressao "
        "media (bar) = NaN; Impulso especifico (s) = NaN; Velocidade de ejecao efetiva media "
        "(m/s) = NaN"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    auto v = motor();
    v[c.linha] = c.valor;
    entrada(v);
    const apoio::Execucao e = rodar();
    EXPECT_EQ(e.status, 0) << e.erro;
    EXPECT_EQ(avisos(e.erro), c.avisos);
    // Warnings come after everything else the run said.
    if (!c.avisos.empty()) {
      const std::string ultima = "motor_sim: aviso: " + c.avisos.back() + "\n";
      EXPECT_EQ(e.erro.substr(e.erro.size() - ultima.size()), ultima);
    }
  }
}

TEST(AvisosDaSimulacao, DosContadoresEDasFiguras) {
  Parametros p = apoio::parametros_knsu_tubular();
  p.max_passos = 3000;
  TotaisSimulacao base;
  base.impulso_total = 100;
  base.soma_fluxo_massa = 90;
  base.integral_pressao = 5e6;
  base.empuxo_maximo = 200;
  base.pressao_maxima = 6e6;
  base.tempo_final = 1.2;
  base.tempo_fim_queima = 1.1;

  struct Caso {
    const char* nome;
    TotaisSimulacao totais;
    FimQueima fim;
    std::vector<std::string> linhas;
  };
  TotaisSimulacao em_patm = base;
  em_patm.passos_em_patm = 3;
  em_patm.primeiro_passo_em_patm = 17;
  em_patm.tempo_primeiro_em_patm = 0.017;
  TotaisSimulacao bissecados = base;
  bissecados.passos_bissecados = 40;
  TotaisSimulacao infinito = base;
  infinito.impulso_total = INFINITY;
  infinito.empuxo_maximo = -INFINITY;
  const Caso casos[] = {
      {"nada", base, FimQueima::queimou, {}},
      {"frente_esgotada", base, FimQueima::frente_esgotada, {}},
      {"em_patm",
       em_patm,
       FimQueima::queimou,
       {"3 passo(s) da queima sem convergencia da pressao (limite de iteracoes, nenhuma "
        "tentativa ou tentativa que nao e numero) tomado(s) em p_atm, com empuxo nulo; o "
        "primeiro: passo 17, t = 0.017 s"}},
      {"bissecados",
       bissecados,
       FimQueima::queimou,
       {"40 passo(s) da despressurizacao sem convergencia da pressao resolvido(s) por "
        "bissecao entre p_atm e a pressao do passo anterior"}},
      {"limite_de_passos",
       base,
       FimQueima::limite_passos,
       {"a queima parou em max_passos = 3000 (t = 1.1 s) antes de o grao queimar por "
        "completo: impulso e tempo de queima incompletos; aumente max_passos"}},
      {"infinitos",
       infinito,
       FimQueima::queimou,
       {"o relatorio traz valores que nao sao numeros finitos: Empuxo medio (N) = Infinity; "
        "Empuxo maximo (N) = -Infinity; Impulso total (N.s) = Infinity; Impulso especifico "
        "(s) = Infinity; Velocidade de ejecao efetiva media (m/s) = Infinity; Impulso "
        "especifico, massa embarcada (s) = Infinity; Velocidade de ejecao efetiva media, massa "
        "embarcada (m/s) = Infinity"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Avisos avisos;
    avisos_da_simulacao(apoio::motor(p), c.totais, c.fim, avisos);
    EXPECT_EQ(avisos.linhas, c.linhas);
  }

  // A grain type outside 1 to 6 loads no mass: the figures divided by it
  // are not finite, while the masses themselves are not in the report.
  Parametros fora = p;
  fora.grao = 9;
  Avisos avisos;
  avisos_da_simulacao(apoio::motor(fora), base, FimQueima::queimou, avisos);
  EXPECT_EQ(avisos.linhas,
            std::vector<std::string>{
                "o relatorio traz valores que nao sao numeros finitos: Impulso especifico, "
                "massa embarcada (s) = Infinity; Velocidade de ejecao efetiva media, massa "
                "embarcada (m/s) = Infinity"});
}

}  // namespace
