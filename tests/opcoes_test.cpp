// The command line: what each argument does, that a bad one is refused with
// one line, and that help, version and errors touch nothing in the folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "apoio.h"
#include "run/opcoes.h"

namespace fs = std::filesystem;

namespace {

// Checks the command line at two levels. In process, ler builds an argv by hand and passes it to
// ler_opcoes, and the tests look at the Opcoes it fills or at the error text. The later tests
// start the program in a temporary folder and compare exit status, output and error output. ler
// puts a program name at index 0, takes its strings by value so that the writable pointers stay
// valid through the call, and adds a closing null pointer that the count leaves out.
bool ler(std::vector<std::string> args, Opcoes& o, std::string& erro) {
  args.insert(args.begin(), "motor_sim");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return ler_opcoes(static_cast<int>(args.size()), argv.data(), o, erro);
}

TEST(Opcoes, AcoesEValores) {
  Opcoes o;
  std::string erro;
  // An empty list still gives a count of 1, the program name alone, and that has to mean a plain
  // run with no export.
  ASSERT_TRUE(ler({}, o, erro));
  EXPECT_EQ(o.acao, Opcoes::Acao::corrida);
  EXPECT_FALSE(o.exportacao.eng || o.exportacao.csv);

  // --passo: the fixed step, the default tolerance or one of the user's,
  // for entrada.txt as for a described motor.
  for (const auto& [valor, tol] : {std::pair{"fixo", 0.0}, std::pair{"adaptativo", kTolPassoMotor},
                                   std::pair{"0.004", 0.004}}) {
    // A fresh Opcoes for each value, so that com_passo left true by the previous turn cannot
    // satisfy the check.
    Opcoes p;
    ASSERT_TRUE(ler({"--passo", valor}, p, erro)) << valor << ": " << erro;
    EXPECT_TRUE(p.escolhas.com_passo) << valor;
    // Compared exactly: "fixo" gives 0, and "0.004" must parse to the same double as the literal.
    EXPECT_EQ(p.escolhas.tol_passo, tol) << valor;
    // With --varrer, every case's step, and the word again in the line
    // that resumes a stopped sweep.
    Opcoes v;
    ASSERT_TRUE(ler({"--varrer", "v.txt", "--passo", valor}, v, erro)) << valor << ": " << erro;
    EXPECT_EQ(v.acao, Opcoes::Acao::varredura) << valor;
    // The word is kept as typed beside the number it stands for: "adaptativo" here, kTolPassoMotor
    // in tol_passo.
    EXPECT_EQ(v.varredura.passo, valor);
    EXPECT_EQ(v.varredura.tol_passo, tol) << valor;
  }

  for (const char* a : {"-h", "--ajuda", "--help"}) {
    ASSERT_TRUE(ler({a}, o, erro)) << a;
    EXPECT_EQ(o.acao, Opcoes::Acao::ajuda) << a;
  }
  for (const char* a : {"--versao", "--version"}) {
    ASSERT_TRUE(ler({a}, o, erro)) << a;
    EXPECT_EQ(o.acao, Opcoes::Acao::versao) << a;
  }

  // One call mixes both ways of giving a value, the next argument and the part after "="
  // (--comprimento-motor=124.5), with the bare flags first and last.
  ASSERT_TRUE(ler({"--eng", "--fabricante", "Oficina", "--massa-vazia", "0.25", "--atrasos",
                   "3-5-P", "--diametro-motor", "29", "--comprimento-motor=124.5", "--pontos",
                   "40", "--csv"},
                  o, erro))
      << erro;
  EXPECT_TRUE(o.exportacao.eng);
  EXPECT_TRUE(o.exportacao.csv);
  EXPECT_EQ(o.exportacao.fabricante, "Oficina");
  // 0.25 and 124.5 have exact binary forms, so plain equality holds with no tolerance.
  EXPECT_EQ(o.exportacao.massa_vazia, 0.25);
  EXPECT_EQ(o.exportacao.atrasos, "3-5-P");
  EXPECT_EQ(o.exportacao.diametro_motor, 29);
  EXPECT_EQ(o.exportacao.comprimento_motor, 124.5);
  EXPECT_EQ(o.exportacao.pontos, 40);

  ASSERT_TRUE(ler({"--varrer", "v.txt", "--processos", "3", "--parte", "2/8"}, o, erro)) << erro;
  EXPECT_EQ(o.acao, Opcoes::Acao::varredura);
  EXPECT_EQ(o.varredura.arquivo, "v.txt");
  EXPECT_EQ(o.varredura.threads, 3);
  // "2/8" is split at the slash into part 2 of 8. Parts count from 1: the error table below
  // refuses both 0/8 and 9/8.
  EXPECT_EQ(o.varredura.parte, 2);
  EXPECT_EQ(o.varredura.partes, 8);
  EXPECT_TRUE(o.varredura.em_partes);

  // --threads fills the same field as --processos, so the 3 left in o by the previous call must
  // become 5.
  ASSERT_TRUE(ler({"--varrer", "v.txt", "--threads", "5"}, o, erro)) << erro;
  EXPECT_EQ(o.varredura.threads, 5);
  // Has to come before the next call, which turns retomar on in this same o.
  EXPECT_FALSE(o.varredura.retomar);
  ASSERT_TRUE(ler({"--varrer", "v.txt", "--retomar"}, o, erro)) << erro;
  EXPECT_TRUE(o.varredura.retomar);
  // The largest sizes a motor file carries.
  ASSERT_TRUE(ler({"--eng", "--massa-vazia", "100000", "--diametro-motor", "100000",
                   "--comprimento-motor", "100000"},
                  o, erro))
      << erro;
}

TEST(Opcoes, ErrosNomeiamOArgumento) {
  struct Caso {
    std::vector<std::string> args;
    const char* trecho;  // part of the error line
  };
  // Each trecho is searched for inside the error line, so a row may give only the part that
  // matters to it. The rows cover unknown names, missing or malformed values, options without the
  // one they depend on, pairs that exclude each other, and repeats. Counts take whole digits only:
  // "1e2" is refused for --pontos even though it would read as 100.
  const Caso casos[] = {
      {{"--ajda"}, "argumento desconhecido: \"--ajda\"; veja motor_sim --ajuda"},
      {{"entrada.txt"}, "argumento desconhecido: \"entrada.txt\""},
      {{"-x"}, "argumento desconhecido: \"-x\""},
      {{"--eng", "extra"}, "argumento desconhecido: \"extra\""},
      {{"--fabricante"}, "a opcao --fabricante precisa de um valor"},
      // Each name of the thread count is named as typed.
      {{"--varrer", "v.txt", "--processos", "0"}, "--processos: valor invalido \"0\""},
      {{"--varrer", "v.txt", "--threads", "x"}, "--threads: valor invalido \"x\""},
      {{"--threads", "2"}, "--threads so vale com --varrer"},
      {{"--eng", "--fabricante", "duas palavras"}, "--fabricante: valor invalido \"duas palavras\""},
      {{"--eng", "--massa-vazia", "-1"}, "--massa-vazia: valor invalido \"-1\""},
      {{"--eng", "--massa-vazia", "nan"}, "--massa-vazia: valor invalido \"nan\""},
      {{"--eng", "--atrasos", "3--5"}, "--atrasos: valor invalido \"3--5\""},
      {{"--eng", "--diametro-motor", "0"}, "--diametro-motor: valor invalido \"0\""},
      {{"--eng", "--pontos", "1"}, "--pontos: valor invalido \"1\""},
      {{"--eng", "--pontos", "1e2"}, "--pontos: valor invalido \"1e2\""},
      {{"--pontos", "50"}, "--pontos so vale com --eng"},
      {{"--csv", "--fabricante", "X"}, "--fabricante so vale com --eng"},
      {{"--processos", "2"}, "--processos so vale com --varrer"},
      {{"--varrer", "v.txt", "--parte", "9/8"}, "--parte: valor invalido \"9/8\""},
      {{"--varrer", "v.txt", "--parte", "0/8"}, "--parte: valor invalido \"0/8\""},
      {{"--varrer", "v.txt", "--processos", "0"}, "--processos: valor invalido \"0\""},
      {{"--varrer", "v.txt", "--eng"}, "--varrer nao se combina com --eng"},
      {{"--fabricante=\x1b[2J"}, "--fabricante: valor invalido \"\\x1b[2J\""},
      // Any option twice, the flags too; the two names of the thread count
      // are one option.
      {{"--varrer", "a.txt", "--varrer", "b.txt"}, "a opcao --varrer foi dada mais de uma vez"},
      {{"--varrer", "a.txt", "--threads", "2", "--processos=3"},
       "a opcao --processos foi dada mais de uma vez"},
      {{"--eng", "--eng"}, "a opcao --eng foi dada mais de uma vez"},
      {{"--eng", "--pontos", "40", "--pontos", "50"}, "a opcao --pontos foi dada mais de uma vez"},
      {{"--varrer", "v.txt", "--retomar", "--retomar"}, "a opcao --retomar foi dada mais de uma vez"},
      {{"--retomar"}, "--retomar so vale com --varrer"},
      {{"--eng", "--comprimento-motor", "1e300"}, "--comprimento-motor: valor invalido \"1e300\""},
      {{"--passo", "0"}, "--passo: valor invalido \"0\""},
      {{"--passo", "1"}, "--passo: valor invalido \"1\""},
      {{"--passo", "nan"}, "--passo: valor invalido \"nan\""},
      {{"--passo", "adaptativa"}, "--passo: valor invalido \"adaptativa\""},
  };
  for (const Caso& c : casos) {
    // Options and error text start empty for each case, so a message can only come from the call
    // under test.
    Opcoes o;
    std::string erro;
    std::string nome;
    for (const auto& a : c.args) nome += a + " ";
    EXPECT_FALSE(ler(c.args, o, erro)) << nome;
    EXPECT_NE(erro.find(c.trecho), std::string::npos) << nome << "-> " << erro;
    // Run on every case, though only the --fabricante row carries a raw escape byte; its message
    // must show the four characters \x1b instead, so that echoing an argument cannot send control
    // sequences to the terminal.
    EXPECT_EQ(erro.find('\x1b'), std::string::npos) << nome << "-> control byte in the line";
  }
}

TEST(Opcoes, AjudaVersaoEErroNaoTocamNaPasta) {
  struct Caso {
    std::vector<std::string> args;
    int status;
    const char* na_saida;
    const char* no_erro;
  };
  const Caso casos[] = {
      {{"--ajuda"}, 0, "Uso: motor_sim", ""},
      {{"--help"}, 0, "Uso: motor_sim", ""},
      {{"--versao"}, 0, "motor_sim ", ""},
      {{"--banana"}, 2, "", "motor_sim: argumento desconhecido: \"--banana\"; veja motor_sim --ajuda\n"},
  };
  for (const Caso& c : casos) {
    // A new folder for each case, with output already in it, so whatever is found there afterwards
    // comes from this run.
    apoio::DiretorioTemporario dir{"output"};
    apoio::Execucao r = apoio::executar_motor_sim(dir.caminho(), {.argumentos = c.args});
    EXPECT_EQ(r.status, c.status) << c.args[0];
    // An empty na_saida is found at position 0 of any string, so the --banana row sets no
    // condition on standard output.
    EXPECT_NE(r.saida.find(c.na_saida), std::string::npos) << c.args[0];
    // Unlike the output, the error text is compared whole, final newline included; a row with an
    // empty no_erro requires silence.
    if (*c.no_erro) EXPECT_EQ(r.erro, c.no_erro) << c.args[0];
    else EXPECT_EQ(r.erro, "") << c.args[0];
    // Nothing read or written: no entrada.txt created, ./output/ still empty.
    EXPECT_FALSE(fs::exists(dir / "entrada.txt")) << c.args[0];
    EXPECT_TRUE(fs::is_empty(dir / "output")) << c.args[0];
  }
}

TEST(Opcoes, VersaoEUmaLinha) {
  apoio::DiretorioTemporario dir;
  apoio::Execucao r = apoio::executar_motor_sim(dir.caminho(), {.argumentos = {"--version"}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.saida, texto_versao() + "\n");
  // The first newline must also be the last character, which makes it one line. With empty output
  // both sides would wrap to npos and agree; the comparison above excludes that by requiring a
  // newline.
  EXPECT_EQ(r.saida.find('\n'), r.saida.size() - 1);
}

// The help says how far the model's pressures can be trusted.
TEST(Opcoes, AjudaAvisaSobreOsLimitesDoModelo) {
  const std::string ajuda = texto_ajuda();
  // The phrases are matched literally, case included, so rewording the help or breaking a line
  // inside one of them fails here.
  for (const char* trecho : {"AVISO", "fase condensada", "ensaio estatico",
                             "nunca dimensione o envelope"}) {
    EXPECT_NE(ajuda.find(trecho), std::string::npos) << trecho;
  }
}

}  // namespace
