// Sweeps run the way batch systems and users run them: stopped by a signal
// they keep every finished row and resume to the bytes of an uninterrupted
// sweep; two writers of one file exclude each other; the threads, the
// address space and the fronts of grain type 4 stay within what the machine
// holds; a fatal error after a progress line starts on a line of its own.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "apoio.h"
#include "input/ric.h"
#include "sweep/identidade_motor.h"

#if defined(__SANITIZE_ADDRESS__)
#define MOTOR_SIM_COM_ASAN 1
#else
#define MOTOR_SIM_COM_ASAN 0
#endif

namespace {

namespace fs = std::filesystem;

/// motor_sim with these arguments as arranged, with no plotter on PATH.
apoio::Arranjo arranjo_com(const std::vector<std::string>& argumentos,
                           apoio::Arranjo arranjo = {}) {
  arranjo.argumentos = argumentos;
  arranjo.path = "/nonexistent";
  return arranjo;
}

apoio::Execucao rodar(const fs::path& dir, const std::vector<std::string>& argumentos,
                      const apoio::Arranjo& arranjo = {}) {
  return apoio::executar_motor_sim(dir, arranjo_com(argumentos, arranjo));
}

/// The same, started and left running.
apoio::Processo iniciar(const fs::path& dir, const std::vector<std::string>& argumentos,
                        const apoio::Arranjo& arranjo = {}) {
  return apoio::iniciar_motor_sim(dir, arranjo_com(argumentos, arranjo));
}

std::size_t linhas(const std::string& texto) {
  return static_cast<std::size_t>(std::count(texto.begin(), texto.end(), '\n'));
}

/// The first `n` lines of `texto`, with their LF.
std::string primeiras(const std::string& texto, std::size_t n) {
  std::size_t p = 0;
  for (std::size_t k = 0; k < n; ++k) p = texto.find('\n', p) + 1;
  return texto.substr(0, p);
}

/// The header and the rows of a whole sweep's file that part K of N holds.
std::string parte_do_todo(const std::string& todo, int k, int n) {
  std::istringstream s(todo);
  std::string linha, r;
  std::getline(s, linha);
  r = linha + "\n";
  while (std::getline(s, linha))
    if (std::stoi(linha) % n == k - 1) r += linha + "\n";
  return r;
}

/// The small tubular KNSu motor with steps of 4 ms (a few hundred a case).
void motor(const fs::path& dir) {
  std::vector<std::string> v = apoio::motor_knsu_tubular();
  v[apoio::kDt] = "4e-3";
  fs::create_directory(dir / "output");
  apoio::escrever_arquivo(dir / "entrada.txt", apoio::entrada(v));
}

/// 3000 cases: some seconds, so that signals and a second sweep come in its
/// middle (rows reach the file after a second).
const char* const kLonga = "d_garganta = 0.008:0.012:30\ncomprimento = 0.08:0.12:100\n";
const char* const kPequena = "d_garganta = 0.008:0.011:4\ncomprimento = 0.08 0.1 0.12\n";

// --- A stopped sweep keeps what it finished and resumes --------------------

TEST(SinalDeParada, GuardaAsLinhasProntasERetomaAteOsMesmosBytes) {
  apoio::DiretorioTemporario dir;
  motor(dir.caminho());
  apoio::escrever_arquivo(dir / "v.txt", kLonga);
  const fs::path csv_todo = dir / "output" / "varredura.csv";
  ASSERT_EQ(rodar(dir.caminho(), {"--varrer", "v.txt", "--threads", "2"}).status, 0);
  const std::string todo = apoio::ler_arquivo(csv_todo);
  ASSERT_EQ(linhas(todo), 3001u);

  struct Caso {
    int sinal;
    const char* nome;
    int status;  ///< as the shells report it: 128 + the signal
    std::vector<std::string> parte;
    const char* threads;
    bool retomar;
  } casos[] = {
      {SIGTERM, "SIGTERM", 143, {}, "2", true},
      {SIGINT, "SIGINT", 130, {}, "2", false},
      // Half the cases on one thread: as long as the whole on two.
      {SIGHUP, "SIGHUP", 129, {"--parte", "2/2"}, "1", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::vector<std::string> args = {"--varrer", "v.txt", "--threads", c.threads};
    args.insert(args.end(), c.parte.begin(), c.parte.end());
    const fs::path csv = c.parte.empty() ? csv_todo : dir / "output" / "varredura_parte2-de-2.csv";
    const std::string esperado = c.parte.empty() ? todo : parte_do_todo(todo, 2, 2);
    const std::size_t total = linhas(esperado) - 1;

    fs::remove(csv);
    apoio::Processo f = iniciar(dir.caminho(), args);
    // Signalled once the first rows are out.
    while (!f.terminou() && !(fs::exists(csv) && linhas(apoio::ler_arquivo(csv)) >= 2))
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_FALSE(f.terminou()) << "the sweep ended before the signal";
    f.sinal(c.sinal);
    const apoio::Execucao e = f.esperar();
    ASSERT_EQ(e.status, c.status) << e.erro;

    // Whole rows, in case order: a head of the uninterrupted file.
    const std::string parcial = apoio::ler_arquivo(csv);
    const std::size_t escritos = linhas(parcial) - 1;
    ASSERT_LT(escritos, total);
    EXPECT_EQ(parcial, primeiras(esperado, escritos + 1));
    std::string retomar = "motor_sim --varrer v.txt";
    if (!c.parte.empty()) retomar += " --parte 2/2";
    EXPECT_EQ(e.erro, "motor_sim: varredura interrompida por " + std::string(c.nome) + ": " +
                          std::to_string(escritos) + " de " + std::to_string(total) +
                          " casos escritos em ./output/" + csv.filename().string() +
                          "; para continuar: " + retomar + " --threads " + c.threads +
                          " --retomar\n");

    if (!c.retomar) continue;
    args.push_back("--retomar");
    const apoio::Execucao r = rodar(dir.caminho(), args);
    EXPECT_EQ(r.status, 0) << r.erro;
    EXPECT_EQ(r.erro, "");
    EXPECT_EQ(apoio::ler_arquivo(csv), esperado);
  }
}

TEST(Retomar, ContinuaOQueFicouOuNadaSeOArquivoEstaCompleto) {
  apoio::DiretorioTemporario dir;
  motor(dir.caminho());
  apoio::escrever_arquivo(dir / "v.txt", kPequena);
  const fs::path csv = dir / "output" / "varredura.csv";
  ASSERT_EQ(rodar(dir.caminho(), {"--varrer", "v.txt"}).status, 0);
  const std::string todo = apoio::ler_arquivo(csv);
  const std::string cabecalho = primeiras(todo, 1);
  const std::string cinco = primeiras(todo, 6);
  struct Caso {
    const char* nome;
    std::optional<std::string> arquivo;  ///< none: no file at all
  } casos[] = {
      {"sem_arquivo", std::nullopt},
      {"vazio", ""},                                       // killed before its header
      {"cabecalho_cortado", cabecalho.substr(0, 10)},
      {"so_o_cabecalho", cabecalho},
      {"cinco_linhas", cinco},
      // A power cut in the middle of a row: the partial row is cut.
      {"linha_pela_metade", cinco + todo.substr(cinco.size(), 40)},
      {"completo", todo},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    fs::remove(csv);
    if (c.arquivo) apoio::escrever_arquivo(csv, *c.arquivo);
    const apoio::Execucao e = rodar(dir.caminho(), {"--varrer", "v.txt", "--retomar"});
    EXPECT_EQ(e.status, 0) << e.erro;
    EXPECT_EQ(e.erro, "");
    EXPECT_EQ(apoio::ler_arquivo(csv), todo);
  }
}

TEST(Retomar, RecusaUmArquivoQueNaoEDestaVarredura) {
  apoio::DiretorioTemporario dir;
  motor(dir.caminho());
  apoio::escrever_arquivo(dir / "v.txt", kPequena);
  const fs::path csv = dir / "output" / "varredura.csv";
  ASSERT_EQ(rodar(dir.caminho(), {"--varrer", "v.txt"}).status, 0);
  const std::string todo = apoio::ler_arquivo(csv);
  const std::string entrada = apoio::ler_arquivo(dir / "entrada.txt");
  std::vector<std::string> v = apoio::motor_knsu_tubular();
  v[apoio::kDt] = "4e-3";
  v[apoio::kRhoP] = "1800";
  const std::string sem_linha_3 = primeiras(todo, 3) + todo.substr(primeiras(todo, 4).size());

  struct Caso {
    const char* nome;
    std::string csv;
    std::string varredura;
    std::string entrada;
    const char* trecho;  ///< part of the one line
  } casos[] = {
      {"outros_campos", primeiras(todo, 6), "d_garganta = 0.008:0.011:4\nn = 0.3 0.32 0.34\n",
       entrada, "./output/varredura.csv, linha 1: o cabecalho nao e o desta varredura"},
      // Case 4 has the second throat, now 0.009333...
      {"outros_valores", primeiras(todo, 6), "d_garganta = 0.008:0.012:4\ncomprimento = 0.08 0.1 0.12\n",
       entrada, "./output/varredura.csv, linha 5: d_garganta do caso 4 deveria ser 0.009333333333333334"},
      {"caso_faltando", primeiras(sem_linha_3, 6), kPequena, entrada,
       "./output/varredura.csv, linha 4: o caso desta linha deveria ser 3"},
      {"colunas_a_menos", primeiras(todo, 3) + "3,0.008,0.12\n", kPequena, entrada,
       "./output/varredura.csv, linha 4: a linha nao tem as colunas do cabecalho"},
      // The last row's case is run again: another propellant density gives
      // another row.
      {"entrada_mudou", primeiras(todo, 6), kPequena, apoio::entrada(v),
       "./output/varredura.csv, linha 6: a linha do caso 5 nao e a que entrada.txt da agora"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    apoio::escrever_arquivo(csv, c.csv);
    apoio::escrever_arquivo(dir / "v.txt", c.varredura);
    apoio::escrever_arquivo(dir / "entrada.txt", c.entrada);
    const apoio::Execucao e = rodar(dir.caminho(), {"--varrer", "v.txt", "--retomar"});
    EXPECT_EQ(e.status, 2);
    EXPECT_EQ(e.erro.rfind(std::string("motor_sim: ") + c.trecho, 0), 0u) << e.erro;
    EXPECT_NE(e.erro.find("sem --retomar"), std::string::npos) << e.erro;
    EXPECT_EQ(linhas(e.erro), 1u);
    EXPECT_EQ(apoio::ler_arquivo(csv), c.csv);  // left as it was
  }
}

// --- A described motor's sweep resumes with its own motor ---------------------

/// A motor file of one BATES segment of a propellant of the user's, its steps
/// coarse (some milliseconds a case); `nome` and `alma` change its name (a
/// comment) and its core.
std::string motor_descrito(const char* nome = "a", const char* alma = "20 mm") {
  return std::string("# motor ") + nome + "\n[grao]\ntipo = BATES\nd_externo = 50 mm\nd_alma = " +
         alma + "\ncomprimento = 100 mm\n[propelente]\nnome = p\nmassa_especifica = 1800 kg/m3\n"
         "[faixa]\np_min = 0 Pa\np_max = 1e8 Pa\na = 5e-5\nn = 0.3\nk = 1.2\nM = 30\nT = 2000\n"
         "[bocal]\ngarganta = 10 mm\nsaida = 25 mm\n[simulacao]\ndt = 2 ms\n";
}

/// The words of a command line as printed (no word of these holds a blank).
std::vector<std::string> palavras(const std::string& linha) {
  std::istringstream s(linha);
  std::vector<std::string> r;
  for (std::string p; s >> p;) r.push_back(p);
  return r;
}

// Stopped at a random moment, the sweep of a motor file says how to go on
// with every option that shapes its rows; the line, run as printed, ends the
// file of the uninterrupted sweep.
TEST(RetomarMotor, ALinhaDaParadaTemTodasAsOpcoesERetomaAteOsMesmosBytes) {
  apoio::DiretorioTemporario dir;
  fs::create_directory(dir / "output");
  apoio::escrever_arquivo(dir / "m.txt", motor_descrito());
  apoio::escrever_arquivo(dir / "v.txt", "saida = 0.012:0.04:400\nsegmentos = 1 2 3\n");
  const std::vector<std::string> base = {"--motor", "m.txt", "--varrer", "v.txt", "--modelo",
                                         "mistura", "--passo", "fixo", "--parte", "1/2",
                                         "--threads", "2"};
  const fs::path csv = dir / "output" / "varredura_parte1-de-2.csv";
  ASSERT_EQ(rodar(dir.caminho(), base).status, 0);
  const std::string todo = apoio::ler_arquivo(csv);
  ASSERT_EQ(linhas(todo), 601u);
  EXPECT_TRUE(fs::exists(dir / "output" / "varredura_parte1-de-2.motor"));

  std::random_device semente;
  const unsigned s = semente();
  SCOPED_TRACE("semente " + std::to_string(s));
  std::mt19937 aleatorio(s);
  fs::remove(csv);
  apoio::Processo f = iniciar(dir.caminho(), base);
  // Anywhere from before the first row to near the end.
  std::this_thread::sleep_for(std::chrono::milliseconds(aleatorio() % 1500));
  f.sinal(SIGTERM);
  const apoio::Execucao e = f.esperar();
  if (e.status == 0) GTEST_SKIP() << "the sweep ended before the signal";
  ASSERT_EQ(e.status, 143) << e.erro;
  const std::string parcial = fs::exists(csv) ? apoio::ler_arquivo(csv) : "";
  EXPECT_EQ(parcial, todo.substr(0, parcial.size()));
  const std::string marca = "; para continuar: ";
  const std::size_t i = e.erro.find(marca);
  ASSERT_NE(i, std::string::npos) << e.erro;
  const std::vector<std::string> comando =
      palavras(e.erro.substr(i + marca.size()));
  EXPECT_EQ(comando, (std::vector<std::string>{"motor_sim", "--motor", "m.txt", "--varrer",
                                               "v.txt", "--modelo", "mistura", "--passo", "fixo",
                                               "--parte", "1/2", "--threads", "2", "--retomar"}));
  const apoio::Execucao r =
      rodar(dir.caminho(), std::vector<std::string>(comando.begin() + 1, comando.end()));
  EXPECT_EQ(r.status, 0) << r.erro;
  EXPECT_EQ(apoio::ler_arquivo(csv), todo);
}

// --passo shapes every row: a sweep resumed with another step (or none) is
// refused with the file left as it was, a described motor's by the motor
// beside the rows, entrada.txt's by its last row run again; with the same
// --passo it ends as the whole sweep did.
TEST(RetomarMotor, RecusaAsLinhasDeOutroPasso) {
  for (bool descrito : {false, true}) {
    SCOPED_TRACE(descrito ? "motor descrito" : "entrada.txt");
    apoio::DiretorioTemporario dir;
    motor(dir.caminho());
    apoio::escrever_arquivo(dir / "m.txt", motor_descrito());
    apoio::escrever_arquivo(dir / "v.txt", "d_garganta = 0.008:0.011:4\n");
    std::vector<std::string> base;
    if (descrito) base = {"--motor", "m.txt"};
    for (const char* a : {"--varrer", "v.txt"}) base.push_back(a);
    const fs::path csv = dir / "output" / "varredura.csv";
    std::vector<std::string> com_passo = base;
    for (const char* a : {"--passo", "0.003"}) com_passo.push_back(a);
    ASSERT_EQ(rodar(dir.caminho(), com_passo).status, 0);
    const std::string todo = apoio::ler_arquivo(csv);
    ASSERT_EQ(linhas(todo), 5u);

    const char* const recusa = descrito ? "./output/varredura.csv: as linhas sao de outro motor"
                                        : "./output/varredura.csv, linha 3: a linha do caso 2 nao e "
                                          "a que entrada.txt da agora";
    const std::vector<std::vector<std::string>> outros = {{}, {"--passo", "0.01"}};
    for (const std::vector<std::string>& outro : outros) {
      apoio::escrever_arquivo(csv, primeiras(todo, 3));
      std::vector<std::string> args = base;
      args.insert(args.end(), outro.begin(), outro.end());
      args.push_back("--retomar");
      const apoio::Execucao e = rodar(dir.caminho(), args);
      EXPECT_EQ(e.status, 2);
      EXPECT_EQ(e.erro.rfind(std::string("motor_sim: ") + recusa, 0), 0u) << e.erro;
      EXPECT_EQ(apoio::ler_arquivo(csv), primeiras(todo, 3));
    }
    com_passo.push_back("--retomar");
    const apoio::Execucao e = rodar(dir.caminho(), com_passo);
    EXPECT_EQ(e.status, 0) << e.erro;
    EXPECT_EQ(apoio::ler_arquivo(csv), todo);
  }
}

// --retomar continues only rows of the motor it is given: another motor,
// the motor of entrada.txt or a file that says of no motor are refused with
// the file left as it was, even with no row yet; the same motor with another
// comment is the same motor.
TEST(RetomarMotor, RecusaAsLinhasDeOutroMotor) {
  apoio::DiretorioTemporario dir;
  motor(dir.caminho());
  apoio::escrever_arquivo(dir / "a.txt", motor_descrito("a"));
  apoio::escrever_arquivo(dir / "b.txt", motor_descrito("b", "22 mm"));
  apoio::escrever_arquivo(dir / "a2.txt", motor_descrito("a, outro comentario"));
  apoio::escrever_arquivo(dir / "v.txt", "d_garganta = 0.008:0.011:4\n");
  const fs::path csv = dir / "output" / "varredura.csv";
  const fs::path id = dir / "output" / "varredura.motor";
  ASSERT_EQ(rodar(dir.caminho(), {"--varrer", "v.txt"}).status, 0);
  const std::string de_entrada = apoio::ler_arquivo(csv);
  EXPECT_FALSE(fs::exists(id));
  ASSERT_EQ(rodar(dir.caminho(), {"--motor", "a.txt", "--varrer", "v.txt"}).status, 0);
  const std::string de_a = apoio::ler_arquivo(csv);
  const std::string id_a = apoio::ler_arquivo(id);
  ASSERT_NE(de_a, de_entrada);

  struct Caso {
    const char* nome;
    std::string csv;
    bool com_id;  ///< varredura.motor of a.txt beside it
    std::vector<std::string> motor;
    const char* trecho;  ///< "" : accepted
  } casos[] = {
      {"outro_motor", primeiras(de_a, 3), true, {"--motor", "b.txt"}, "as linhas sao de outro motor, o de a.txt"},
      {"outro_motor_so_cabecalho", primeiras(de_a, 1), true, {"--motor", "b.txt"}, "as linhas sao de outro motor"},
      {"sem_motor", primeiras(de_a, 3), true, {}, "nao de entrada.txt: continue com --motor a.txt"},
      {"sem_motor_so_cabecalho", primeiras(de_a, 1), true, {}, "continue com --motor a.txt"},
      {"linhas_de_entrada", primeiras(de_entrada, 3), false, {"--motor", "a.txt"}, "o arquivo nao diz de que motor sao as linhas"},
      {"mesmo_motor_outro_comentario", primeiras(de_a, 3), true, {"--motor", "a2.txt"}, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    apoio::escrever_arquivo(csv, c.csv);
    fs::remove(id);
    if (c.com_id) apoio::escrever_arquivo(id, id_a);
    std::vector<std::string> args = c.motor;
    for (const char* a : {"--varrer", "v.txt", "--retomar"}) args.push_back(a);
    const apoio::Execucao e = rodar(dir.caminho(), args);
    if (*c.trecho == '\0') {
      EXPECT_EQ(e.status, 0) << e.erro;
      EXPECT_EQ(apoio::ler_arquivo(csv), de_a);
      continue;
    }
    EXPECT_EQ(e.status, 2);
    EXPECT_EQ(e.erro.rfind("motor_sim: ./output/varredura.csv: ", 0), 0u) << e.erro;
    EXPECT_NE(e.erro.find(c.trecho), std::string::npos) << e.erro;
    EXPECT_EQ(linhas(e.erro), 1u);
    EXPECT_EQ(apoio::ler_arquivo(csv), c.csv);
    EXPECT_EQ(fs::exists(id), c.com_id);
  }
  // A fresh sweep of entrada.txt takes the file back: no motor beside it.
  ASSERT_EQ(rodar(dir.caminho(), {"--varrer", "v.txt"}).status, 0);
  EXPECT_FALSE(fs::exists(id));
  EXPECT_EQ(apoio::ler_arquivo(csv), de_entrada);
}

// A sweep file refused for a value of an axis leaves the previous results
// whole, and the message names the sweep file and its line.
TEST(VarreduraRecusada, NaoTocaNoArquivoAnterior) {
  apoio::DiretorioTemporario dir;
  fs::create_directory(dir / "output");
  apoio::escrever_arquivo(dir / "m.txt", motor_descrito());
  apoio::escrever_arquivo(dir / "v.txt", "segmentos = 1 2\n");
  ASSERT_EQ(rodar(dir.caminho(), {"--motor", "m.txt", "--varrer", "v.txt"}).status, 0);
  const fs::path csv = dir / "output" / "varredura.csv";
  const std::string antes = apoio::ler_arquivo(csv);
  for (const char* valores : {"0 1", "1 1001", "2 -3"}) {
    SCOPED_TRACE(valores);
    apoio::escrever_arquivo(dir / "w.txt",
                            std::string("saida = 0.02\nsegmentos = ") + valores + "\n");
    for (bool retomar : {false, true}) {
      std::vector<std::string> args = {"--motor", "m.txt", "--varrer", "w.txt"};
      if (retomar) args.push_back("--retomar");
      const apoio::Execucao e = rodar(dir.caminho(), args);
      EXPECT_EQ(e.status, 2);
      EXPECT_EQ(e.erro.rfind("motor_sim: w.txt, linha 2 (segmentos): de 1 a 1000 segmentos", 0),
                0u)
          << e.erro;
      EXPECT_EQ(apoio::ler_arquivo(csv), antes);
    }
  }
  // What the sweep file holds reaches the one line escaped and cut.
  for (const std::string& texto :
       {std::string(900000, 'd') + " = 1\n", std::string("d_garganta = 0.01 \x1b[2J\n\x1b]0;x\x07 = 3\n"),
        std::string("segmentos = 1 2\nsegmentos = \x1b[2J\n")}) {
    apoio::escrever_arquivo(dir / "w.txt", texto);
    const apoio::Execucao e = rodar(dir.caminho(), {"--motor", "m.txt", "--varrer", "w.txt"});
    EXPECT_EQ(e.status, 2);
    EXPECT_EQ(e.erro.rfind("motor_sim: w.txt, linha ", 0), 0u) << e.erro.substr(0, 200);
    EXPECT_EQ(linhas(e.erro), 1u);
    EXPECT_LT(e.erro.size(), 600u);
    EXPECT_EQ(e.erro.find('\x1b'), std::string::npos) << e.erro;
    EXPECT_EQ(apoio::ler_arquivo(csv), antes);
  }
}

// --- Two writers of one file -------------------------------------------------

TEST(DoisEscritores, OSegundoParaSemEscreverNada) {
  apoio::DiretorioTemporario dir;
  motor(dir.caminho());
  apoio::escrever_arquivo(dir / "v.txt", kPequena);
  const fs::path csv = dir / "output" / "varredura.csv";
  apoio::escrever_arquivo(csv, "as linhas de outra varredura\n");
  // Held as the other sweep holds it, on the file itself.
  const int fd = ::open(csv.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--varrer", "v.txt"},
        std::vector<std::string>{"--varrer", "v.txt", "--retomar"}}) {
    const apoio::Execucao e = rodar(dir.caminho(), args);
    EXPECT_EQ(e.status, 3);
    EXPECT_EQ(e.erro,
              "motor_sim: ./output/varredura.csv: outra varredura do motor_sim esta escrevendo "
              "este arquivo; espere que ela termine\n");
    EXPECT_EQ(apoio::ler_arquivo(csv), "as linhas de outra varredura\n");
  }
  // Another part writes another file, beside it.
  EXPECT_EQ(rodar(dir.caminho(), {"--varrer", "v.txt", "--parte", "1/2"}).status, 0);
  ::close(fd);
}

TEST(DoisEscritores, DuasVarredurasDeVerdade) {
  apoio::DiretorioTemporario dir;
  motor(dir.caminho());
  apoio::escrever_arquivo(dir / "a.txt", kLonga);
  apoio::escrever_arquivo(dir / "b.txt", kPequena);
  const fs::path csv = dir / "output" / "varredura.csv";
  apoio::Processo a = iniciar(dir.caminho(), {"--varrer", "a.txt", "--threads", "2"});
  while (!a.terminou() && !fs::exists(csv)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const apoio::Execucao b = rodar(dir.caminho(), {"--varrer", "b.txt"});
  ASSERT_FALSE(a.terminou()) << "the first sweep ended before the second started";
  EXPECT_EQ(b.status, 3) << b.erro;
  const apoio::Execucao fim_a = a.esperar();
  EXPECT_EQ(fim_a.status, 0) << fim_a.erro;
  // A's rows alone, all of them.
  const std::string todo_a = apoio::ler_arquivo(csv);
  EXPECT_EQ(linhas(todo_a), 3001u);
  EXPECT_EQ(todo_a.find('\0'), std::string::npos);
}

// --- The machine's limits ----------------------------------------------------

TEST(LimitesDaMaquina, ThreadsDemaisOuSemEspacoDeEnderecos) {
  apoio::DiretorioTemporario dir;
  motor(dir.caminho());
  apoio::escrever_arquivo(dir / "v.txt", kPequena);
  const fs::path csv = dir / "output" / "varredura.csv";
  ASSERT_EQ(rodar(dir.caminho(), {"--varrer", "v.txt", "--threads", "1"}).status, 0);
  const std::string um = apoio::ler_arquivo(csv);

  apoio::Execucao e = rodar(dir.caminho(), {"--varrer", "v.txt", "--processos", "2000000"});
  EXPECT_EQ(e.status, 0) << e.erro;
  EXPECT_EQ(e.erro, "motor_sim: aviso: --threads 2000000: a varredura usa no maximo 1024 threads\n");
  EXPECT_EQ(apoio::ler_arquivo(csv), um);

  if (MOTOR_SIM_COM_ASAN) GTEST_SKIP() << "the sanitizer reserves more address space";
  // Each thread takes its stack (8 MiB) and its allocator's arena reserves
  // 64 MiB of address space (1 MiB on 32-bit x86): 120 threads do not fit
  // in 1.5 GiB on either.
  apoio::escrever_arquivo(dir / "v.txt", "d_garganta = 0.008:0.011:40\ncomprimento = 0.08 0.1 0.12\n");
  ASSERT_EQ(rodar(dir.caminho(), {"--varrer", "v.txt", "--threads", "1"}).status, 0);
  const std::string cento_e_vinte = apoio::ler_arquivo(csv);
  e = rodar(dir.caminho(), {"--varrer", "v.txt", "--threads", "200"},
            {.limite_memoria = std::uint64_t{1536} << 20});
  EXPECT_EQ(e.status, 0) << e.erro;
  EXPECT_NE(e.erro.find("thread(s) em vez de 120: o espaco de enderecos do processo"),
            std::string::npos)
      << e.erro;
  EXPECT_EQ(linhas(e.erro), 1u);
  EXPECT_EQ(apoio::ler_arquivo(csv), cento_e_vinte);
}

std::vector<std::string> celulas(const std::string& linha) {
  std::vector<std::string> r;
  std::istringstream s(linha);
  std::string c;
  while (std::getline(s, c, ',')) r.push_back(c);
  if (linha.ends_with(',')) r.emplace_back();
  return r;
}

TEST(LimitesDaMaquina, FrentesAdmitidasJuntasEAQueNaoCabeSozinhaNumaLinha) {
  if (MOTOR_SIM_COM_ASAN) GTEST_SKIP() << "the sanitizer reserves more address space";
  apoio::DiretorioTemporario dir;
  apoio::copiar_exemplo("knsu_frente_ativacao", dir.caminho());
  // Under 1 GiB a front may take 512 MiB: 3.03e7 cells (231 MiB) fit two at
  // a time, never four; 1e8 cells (763 MiB) do not fit even alone.
  apoio::escrever_arquivo(dir / "v.txt",
                          "taxa_ativacao = 3.3e-6 3.3e-6 3.3e-6 3.3e-6 1e-6 3.3e-6\n"
                          "max_passos = 5\n");
  const apoio::Arranjo arranjo{.limite_memoria = std::uint64_t{1} << 30};
  const fs::path csv = dir / "output" / "varredura.csv";
  const apoio::Execucao e = rodar(dir.caminho(), {"--varrer", "v.txt", "--threads", "4"}, arranjo);
  ASSERT_EQ(e.status, 0) << e.erro;
  EXPECT_EQ(e.erro,
            "motor_sim: aviso: v.txt: 1 caso(s) sem memoria para a frente de ativacao, mesmo "
            "sozinho(s): fim = sem_memoria, sem figuras; o primeiro: caso 5, 100000001 celulas "
            "(comprimento / taxa_ativacao / dt), 762 MiB, e cabem 512 MiB; aumente "
            "taxa_ativacao ou dt\n");
  const std::string quatro = apoio::ler_arquivo(csv);
  std::istringstream s(quatro);
  std::string linha;
  std::vector<std::string> rows;
  while (std::getline(s, linha)) rows.push_back(linha);
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_TRUE(rows[0].ends_with(apoio::colunas_varredura())) << rows[0];
  for (std::size_t k = 1; k < rows.size(); ++k) {
    SCOPED_TRACE(rows[k]);
    if (k == 5) {
      // The figures left empty; the case and its throat as they are.
      const std::vector<std::string> cabecalho = celulas(rows[0]), linha = celulas(rows[k]);
      apoio::conferir_linha_varredura(cabecalho, linha, true);
      EXPECT_EQ(rows[k].rfind("5,1e-06,5,0.008,", 0), 0u);
      EXPECT_TRUE(rows[k].ends_with(",sem_memoria,0,sem_memoria"));
    } else {
      EXPECT_TRUE(rows[k].ends_with(",limite_passos,1,"));
    }
  }
  // The same bytes as one case at a time.
  ASSERT_EQ(rodar(dir.caminho(), {"--varrer", "v.txt", "--threads", "1"}, arranjo).status, 0);
  EXPECT_EQ(apoio::ler_arquivo(csv), quatro);
}

// --- A target no chamber can reach ------------------------------------------

TEST(AlvoAbaixoDeP_atm, UmaLinhaENadaEscrito) {
  apoio::DiretorioTemporario dir;
  motor(dir.caminho());
  // 6 Pa: meant as 6 bar, or 6 MPa.
  apoio::escrever_arquivo(dir / "v.txt", "# alvo\nalvo p_max = 6\n");
  const apoio::Execucao e = rodar(dir.caminho(), {"--varrer", "v.txt"});
  EXPECT_EQ(e.status, 2);
  EXPECT_EQ(e.erro,
            "motor_sim: v.txt, linha 2 (alvo p_max): o alvo nao passa de p_atm (101325 Pa), de "
            "onde a camara parte: os valores sao em Pa, sem unidade: \"6\"\n");
  EXPECT_TRUE(fs::is_empty(dir / "output"));
  // The highest p_atm of the cases counts.
  apoio::escrever_arquivo(dir / "v.txt", "p_atm = 101325 2e6\nalvo p_max = 1e6\n");
  EXPECT_EQ(rodar(dir.caminho(), {"--varrer", "v.txt"}).status, 2);
  EXPECT_TRUE(fs::is_empty(dir / "output"));
}

// --- A fatal error after the progress line -------------------------------------

TEST(Terminal, ErroDepoisDaLinhaDeProgressoNumaLinhaSo) {
  apoio::DiretorioTemporario dir;
  motor(dir.caminho());
  apoio::escrever_arquivo(dir / "v.txt", kLonga);
  // A part with no case writes the header alone: its size.
  ASSERT_EQ(rodar(dir.caminho(), {"--varrer", "v.txt", "--parte", "9999/9999"}).status, 0);
  const auto cabecalho = fs::file_size(dir / "output" / "varredura_parte9999-de-9999.csv");

  const int mestre = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(mestre, 0);
  ASSERT_EQ(::grantpt(mestre), 0);
  ASSERT_EQ(::unlockpt(mestre), 0);
  const int escravo = ::open(::ptsname(mestre), O_RDWR | O_NOCTTY);
  ASSERT_GE(escravo, 0);
  std::string tela;
  {
    // The file may hold the header: the first rows, out after a second
    // with the first progress line, do not fit.
    apoio::Processo f = iniciar(dir.caminho(), {"--varrer", "v.txt", "--threads", "2"},
                                {.limite_arquivo = cabecalho, .erro_padrao = escravo});
    ::close(escravo);
    char bloco[4096];
    for (;;) {
      const ssize_t n = ::read(mestre, bloco, sizeof bloco);
      if (n > 0) tela.append(bloco, static_cast<std::size_t>(n));
      else if (n < 0 && errno == EINTR) continue;
      else break;  // EIO once the child has closed the terminal
    }
    EXPECT_EQ(f.esperar().status, 3);
  }
  ::close(mestre);
  const std::size_t erro = tela.find("motor_sim: ./output/varredura.csv: erro de escrita: File too large");
  ASSERT_NE(erro, std::string::npos) << tela;
  ASSERT_NE(tela.find("casos/s"), std::string::npos) << tela;
  EXPECT_LT(tela.find("casos/s"), erro);
  EXPECT_EQ(tela[erro - 1], '\n') << tela;
}

}  // namespace

namespace {

// Every field of a motor that shapes a sweep's rows is in the identity that
// --retomar compares: two finocyls or two throats that differ only in a fin,
// a slag coefficient or a burn-out threshold are two motors. A BATES segment
// keeps the lines it always had.
TEST(IdentidadeMotor, CadaCampoQueMudaAsLinhasMudaOMotor) {
  const fs::path motores = apoio::fonte() / "tests" / "dados" / "motores";
  const DescricaoMotor finocyl = ler_ric_arquivo((motores / "finocyl_inibido.ric").string());
  const DescricaoMotor simples = ler_ric_arquivo((motores / "simples.ric").string());
  const std::string base = identidade_motor(finocyl, ModeloCamara::gas);
  struct Caso {
    const char* nome;
    void (*mudar)(DescricaoMotor&);
  } casos[] = {
      {"aletas", [](DescricaoMotor& m) { m.segmentos[0].porta.aletas += 1; }},
      {"comprimento_aleta", [](DescricaoMotor& m) { m.segmentos[0].porta.comprimento_aleta *= 1.01; }},
      {"largura_aleta", [](DescricaoMotor& m) { m.segmentos[0].porta.largura_aleta *= 1.01; }},
      {"aletas_invertidas", [](DescricaoMotor& m) { m.segmentos[0].porta.aletas_invertidas = true; }},
      {"escoria", [](DescricaoMotor& m) { m.bocal.coef_escoria = 1500; }},
      {"erosao_garganta", [](DescricaoMotor& m) { m.bocal.coef_erosao = 1e-10; }},
      {"dimensao_mapa", [](DescricaoMotor& m) { m.dimensao_mapa = 500; }},
      {"limiar_teia", [](DescricaoMotor& m) { m.limiar_teia = 1e-4; }},
      {"limiar_empuxo", [](DescricaoMotor& m) { m.limiar_empuxo = 5; }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    DescricaoMotor m = finocyl;
    c.mudar(m);
    EXPECT_FALSE(mesmo_motor(base, identidade_motor(m, ModeloCamara::gas)));
  }
  const std::string bates = identidade_motor(simples, ModeloCamara::gas);
  std::size_t linhas_do_grao = 0;
  for (std::size_t i = bates.find("grao 1: "); i != std::string::npos; i = bates.find("grao 1: ", i + 1))
    ++linhas_do_grao;
  EXPECT_EQ(linhas_do_grao, 5u) << bates;  // tipo, d_externo, d_alma, comprimento, inibidas
}

}  // namespace
