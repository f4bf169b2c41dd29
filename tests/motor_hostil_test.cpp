// Motor files and .ric files as a hostile or a hurried user writes them, run
// through the executable in scratch folders: whatever a file holds reaches a
// message escaped and cut, a count is bounded before anything is built, a
// check names the line of its key, and runs whose figures a builder should
// doubt say so.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "apoio.h"

#if defined(__SANITIZE_ADDRESS__)
#define MOTOR_SIM_COM_ASAN 1
#else
#define MOTOR_SIM_COM_ASAN 0
#endif

namespace {

namespace fs = std::filesystem;

std::string ric_de_teste() {
  return apoio::ler_arquivo(apoio::fonte() / "tests" / "dados" / "motores" / "simples.ric");
}

/// One BATES segment of a propellant of the user's, every length with its
/// unit; `bocal` is the nozzle section's keys.
std::string motor(const std::string& grao = "d_externo = 50 mm\nd_alma = 20 mm\n",
                  const std::string& bocal = "garganta = 10 mm\n") {
  return "[grao]\ntipo = BATES\n" + grao +
         "comprimento = 100 mm\n[propelente]\nnome = p\nmassa_especifica = 1800 kg/m3\n"
         "[faixa]\np_min = 0 Pa\np_max = 1e8 Pa\na = 5e-5\nn = 0.3\nk = 1.2\nM = 30\nT = 2000\n"
         "[bocal]\n" + bocal + "[simulacao]\ndt = 2 ms\n";
}

std::size_t linhas(const std::string& t) {
  return static_cast<std::size_t>(std::count(t.begin(), t.end(), '\n'));
}

struct Caso {
  const char* nome;
  const char* arquivo;  ///< its name decides the reader
  std::string texto;
  const char* trecho;   ///< part of the one line on standard error
};

// Each refused with one short line, escaped, naming the file and the line,
// exit status 2 and nothing written, within 1 GiB of address space (a count
// that built its copies first would need gigabytes).
TEST(MotorHostil, UmaLinhaCurtaEscapadaENadaEscrito) {
  const std::string chave_longa(1000000, 'k');
  const Caso casos[] = {
      {"chave com escapes de terminal", "m.txt",
       "[grao]\n\x1b[2J\x1b]0;titulo\x07 = 1\n", "linha 2 (\\x1b[2J\\x1b]0;titulo\\x07): chave desconhecida"},
      {"chave de um megabyte", "m.txt", "[grao]\n" + chave_longa + " = 1\n", "linha 2 (kkkk"},
      {"quantidade enorme", "m.txt",
       "[grao]\ntipo = BATES\nd_externo = 5 cm\nd_alma = 2 cm\ncomprimento = 10 cm\nquantidade = 100000000\n",
       "m.txt, linha 6 (quantidade): um grao se repete de 1 a 1000 vezes"},
      {"quantidade acima do que resta", "m.txt",
       "[grao]\ntipo = BATES\nd_externo = 5 cm\nd_alma = 2 cm\ncomprimento = 10 cm\nquantidade = 999\n"
       "[grao]\ntipo = BATES\nd_externo = 5 cm\nd_alma = 2 cm\ncomprimento = 10 cm\nquantidade = 2\n",
       "m.txt, linha 12 (quantidade): um grao se repete de 1 a 1 vezes"},
      {"massa especifica na linha da chave", "m.txt",
       [] { std::string t = motor(); t.replace(t.find("1800 kg/m3"), 10, "0"); return t; }(),
       "m.txt, linha 8 (massa_especifica): precisa ser maior que 0"},
      {"k de uma faixa na linha da chave", "m.txt",
       [] { std::string t = motor(); t.replace(t.find("k = 1.2"), 7, "k = 0.9"); return t; }(),
       "m.txt, linha 14 (faixa 1: k): precisa ser maior que 1"},
      {"saida 0", "m.txt", motor("d_externo = 50 mm\nd_alma = 20 mm\n", "garganta = 10 mm\nsaida = 0 mm\n"),
       "m.txt, linha 19 (saida): a saida precisa ser maior que 0"},
      {"ric com saida 0", "m.ric",
       [] { std::string t = ric_de_teste(); t.replace(t.find("exit: 0.034925"), 14, "exit: 0"); return t; }(),
       "(data.nozzle.exit): a saida do bocal precisa ser maior que 0"},
      {"ric com densidade 0 na linha da chave", "m.ric",
       [] { std::string t = ric_de_teste(); t.replace(t.find("density: 1680.0"), 15, "density: 0"); return t; }(),
       "m.ric, linha 34 (massa_especifica): precisa ser maior que 0"},
      {"ric com NUL num valor", "m.ric",
       [] { std::string t = ric_de_teste(); t.replace(t.find("type: BATES"), 11, std::string("type: BA\0TES", 12)); return t; }(),
       "m.ric, linha 17: o arquivo nao e YAML legivel"},
      // yaml-cpp's own message quotes the byte after the backslash.
      {"ric com escape desconhecido de um controle", "m.ric",
       [] { std::string t = ric_de_teste(); t.replace(t.find("type: BATES"), 11, "type: \"B\\\x1b\""); return t; }(),
       "unknown escape character: \\x1b"},
      {"ric com controle escapado num valor", "m.ric",
       [] { std::string t = ric_de_teste(); t.replace(t.find("type: BATES"), 11, "type: \"B\\x1b[2JATES\""); return t; }(),
       "\"B\\x1b[2JATES\""},
      {"ric que nao e YAML, com controles", "m.ric", "data: [1, \x1b[2J\n  : :\n\x07", "nao e YAML legivel"},
      {"yaml tomado por ric", "m.YAML", "data: {}\nversion: [0, 9, 0]\n", "m.YAML, linha 2 (version): versao de arquivo nao suportada"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    apoio::DiretorioTemporario d;
    fs::create_directory(d / "output");
    apoio::escrever_arquivo(d / c.arquivo, c.texto);
    // The sanitizer reserves more address space than any such limit.
    std::optional<std::uint64_t> limite;
    if (!MOTOR_SIM_COM_ASAN) limite = std::uint64_t{1} << 30;
    const apoio::Execucao e = apoio::executar_motor_sim(
        d.caminho(),
        {.argumentos = {"--motor", c.arquivo}, .path = "/nonexistent", .limite_memoria = limite});
    EXPECT_EQ(e.status, 2) << e.erro;
    EXPECT_NE(e.erro.find(c.trecho), std::string::npos) << e.erro.substr(0, 300);
    EXPECT_EQ(e.erro.rfind(std::string("motor_sim: ") + c.arquivo, 0), 0u) << e.erro.substr(0, 300);
    EXPECT_EQ(linhas(e.erro), 1u);
    // Short whatever the file holds: the longest is an unknown key of a
    // [grao] with the list of the keys it takes, in both languages.
    EXPECT_LT(e.erro.size(), 800u);
    for (char ch : e.erro) EXPECT_TRUE(ch == '\n' || (ch >= 0x20 && ch < 0x7f)) << e.erro.substr(0, 300);
    EXPECT_TRUE(fs::is_empty(d / "output"));
  }
}

// Runs that end normally but whose figures a builder should doubt say so;
// those whose figures are sound say nothing.
TEST(MotorHostil, AvisosDeDescuidos) {
  struct Aviso {
    const char* nome;
    const char* arquivo;
    std::string texto;
    const char* trecho;  ///< "" : no warning
  } casos[] = {
      {"comprimento sem unidade", "m.txt", motor("d_externo = 0.05\nd_alma = 20 mm\n"),
       "m.txt, linha 3 (d_externo): \"0.05\" sem unidade, lido em metros"},
      {"garganta mais larga que a alma", "m.txt",
       motor("d_externo = 50 mm\nd_alma = 20 mm\n", "garganta = 21 mm\n"),
       "a garganta (0.021 m) nao e mais estreita que a alma do grao 1 (0.02 m)"},
      // At the fixed 2 ms step: the error-controlled one starts at 31 us, and
      // its first steps, below 1.5 bar, thrust a few newtons.
      {"bocal sem empuxo", "m.txt",
       motor("d_externo = 50 mm\nd_alma = 20 mm\n", "garganta = 7 mm\nsaida = 100 mm\n") +
           "tol_passo = 0\n",
       "o bocal nao deu empuxo: impulso total 0 N s"},
      {"tudo medido", "m.txt", motor(), ""},
      // The chamber fills from p_atm up to its one band, and falls below it
      // again in the tail-off: neither is outside the bands to a builder.
      {"faixa acima de p_atm", "m.txt",
       [] { std::string t = motor(); t.replace(t.find("p_min = 0 Pa"), 12, "p_min = 3 bar"); return t; }(), ""},
      // A pressure that never reaches the band is the whole run outside it.
      {"faixa que a pressao nao alcanca", "m.txt",
       [] { std::string t = motor(); t.replace(t.find("p_min = 0 Pa"), 12, "p_min = 900 bar"); return t; }(),
       "passo(s) com pressao fora de todas as faixas do propelente, tomados com a faixa mais proxima; a "
       "primeira: 101325 Pa"},
      // The peer's KNSB preset: its lowest band starts at 103425 Pa, above
      // the ambient pressure the chamber fills from.
      {"preset KNSB do peer", "t.RIC", apoio::ler_arquivo(apoio::fonte() / "tests" / "dados" / "motores" / "tabular.ric"),
       ""},
  };
  for (const Aviso& c : casos) {
    SCOPED_TRACE(c.nome);
    apoio::DiretorioTemporario d;
    fs::create_directory(d / "output");
    apoio::escrever_arquivo(d / c.arquivo, c.texto);
    const apoio::Execucao e = apoio::executar_motor_sim(
        d.caminho(), {.argumentos = {"--motor", c.arquivo}, .path = "/nonexistent"});
    EXPECT_EQ(e.status, 0) << e.erro;
    if (*c.trecho == '\0') {
      EXPECT_EQ(e.erro.find("fora de todas as faixas"), std::string::npos) << e.erro;
      EXPECT_EQ(e.erro.find("sem unidade"), std::string::npos) << e.erro;
      EXPECT_EQ(e.erro.find("a garganta"), std::string::npos) << e.erro;
    } else {
      const std::size_t i = e.erro.find(c.trecho);
      EXPECT_NE(i, std::string::npos) << e.erro;
      if (i != std::string::npos) {
        EXPECT_EQ(e.erro.rfind("motor_sim: aviso: ", i), e.erro.rfind('\n', i) + 1) << e.erro;
      }
    }
  }
}

}  // namespace
