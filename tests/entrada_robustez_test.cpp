// Hostile and careless input files: things that are not files, lines without
// end, titles that would name files outside ./output/, byte-order marks, the
// line ends of every editor, empty table values, and values a motor cannot
// have. Each either stops the run with one clear line before any output file
// exists, or runs as before with an honest warning on standard error.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apoio.h"
#include "input/leitor.h"
#include "input/parametros.h"
#include "input/tabela_pq.h"
#include "text/avisos.h"
#include "text/erro.h"

namespace {

namespace fs = std::filesystem;

using enum apoio::Valor;

// The small tubular KNSu motor, relaxed to 0.3: it burns out in under 2000
// steps and needs no warning.
std::vector<std::string> motor() {
  std::vector<std::string> v = apoio::motor_knsu_tubular();
  v[kRelax] = "0.3";
  return v;
}

const std::string kSemPlotador = "/nonexistent";

class Robustez : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directory(dir_ / "output"); }
  void entrada(const std::vector<std::string>& v) { escrever("entrada.txt", apoio::entrada(v)); }
  void escrever(const std::string& nome, const std::string& conteudo) {
    apoio::escrever_arquivo(dir_ / nome, conteudo);
  }
  apoio::Execucao rodar() { return apoio::executar_motor_sim(dir_.caminho(), &kSemPlotador); }
  std::string ler(const std::string& nome) { return apoio::ler_arquivo(dir_ / nome); }
  int linhas_de_erro(const apoio::Execucao& e) {
    return static_cast<int>(std::count(e.erro.begin(), e.erro.end(), '\n'));
  }

  apoio::DiretorioTemporario dir_;
};

// --- Input files that are not files ------------------------------------------

enum class Especial { fifo, dev_zero, link_quebrado, sem_fim_de_linha, diretorio };

struct CasoEspecial {
  const char* nome;
  Especial tipo;
  const char* palavras;
  /// The same for the sweep file, which is never created and says so in
  /// words of its own when it does not open.
  const char* varredura;
};

void criar_especial(const fs::path& caminho, Especial tipo) {
  switch (tipo) {
    case Especial::fifo:
      ASSERT_EQ(::mkfifo(caminho.c_str(), 0644), 0);
      break;
    case Especial::dev_zero:
      fs::create_symlink("/dev/zero", caminho);
      break;
    case Especial::link_quebrado:
      fs::create_symlink("destino_que_nao_existe.txt", caminho);
      break;
    case Especial::sem_fim_de_linha: {
      // A sparse file of zeros, far larger than any line may be.
      int fd = ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::ftruncate(fd, off_t{64} << 20), 0);
      ::close(fd);
      break;
    }
    case Especial::diretorio:
      fs::create_directory(caminho);
      break;
  }
}

const CasoEspecial kEspeciais[] = {
    {"FIFO", Especial::fifo, ": nao e um arquivo comum: e um FIFO",
     ": nao e um arquivo comum: e um FIFO"},
    {"link para /dev/zero", Especial::dev_zero, ": nao e um arquivo comum: e um dispositivo de caracteres",
     ": nao e um arquivo comum: e um dispositivo de caracteres"},
    {"link quebrado", Especial::link_quebrado, ": e um link simbolico para um arquivo que nao existe (o destino nao e criado)",
     ": nao foi possivel abrir o arquivo da varredura: No such file or directory"},
    {"zeros sem fim de linha", Especial::sem_fim_de_linha, ", linha 1: linha mais longa que 1048576 bytes",
     ", linha 1: linha mais longa que 1048576 bytes"},
    {"diretorio", Especial::diretorio, ": nao foi possivel abrir o arquivo: Is a directory",
     ": e um diretorio, nao um arquivo"},
};

TEST_F(Robustez, EntradaQueNaoEArquivoComumERecusadaSemBloquear) {
  for (const CasoEspecial& c : kEspeciais) {
    fs::remove(dir_ / "entrada.txt");
    criar_especial(dir_ / "entrada.txt", c.tipo);
    apoio::Execucao e = rodar();
    EXPECT_EQ(e.status, 2) << c.nome << ": " << e.erro;
    EXPECT_EQ(e.erro, std::string("motor_sim: entrada.txt") + c.palavras + "\n") << c.nome;
    EXPECT_EQ(e.saida, "") << c.nome;
    EXPECT_TRUE(fs::is_empty(dir_ / "output")) << c.nome;
    EXPECT_FALSE(fs::exists(dir_ / "destino_que_nao_existe.txt")) << c.nome;
  }
}

TEST_F(Robustez, TabelaQueNaoEArquivoComumERecusadaSemBloquear) {
  auto v = motor();
  v[kTabPq] = "1";
  entrada(v);
  for (const CasoEspecial& c : kEspeciais) {
    fs::remove(dir_ / "tabela_pq.txt");
    criar_especial(dir_ / "tabela_pq.txt", c.tipo);
    apoio::Execucao e = rodar();
    EXPECT_EQ(e.status, 2) << c.nome << ": " << e.erro;
    EXPECT_EQ(e.erro, std::string("motor_sim: tabela_pq.txt") + c.palavras + "\n") << c.nome;
    EXPECT_TRUE(fs::is_empty(dir_ / "output")) << c.nome;
    EXPECT_FALSE(fs::exists(dir_ / "destino_que_nao_existe.txt")) << c.nome;
  }
}

TEST_F(Robustez, VarreduraQueNaoEArquivoComumERecusadaSemBloquear) {
  entrada(motor());
  for (const CasoEspecial& c : kEspeciais) {
    fs::remove_all(dir_ / "v.txt");
    criar_especial(dir_ / "v.txt", c.tipo);
    apoio::Execucao e = apoio::executar_motor_sim_com(dir_.caminho(), {"--varrer", "v.txt"}, &kSemPlotador);
    EXPECT_EQ(e.status, 2) << c.nome << ": " << e.erro;
    EXPECT_EQ(e.erro, std::string("motor_sim: v.txt") + c.varredura + "\n") << c.nome;
    EXPECT_EQ(e.saida, "") << c.nome;
    EXPECT_TRUE(fs::is_empty(dir_ / "output")) << c.nome;
    EXPECT_FALSE(fs::exists(dir_ / "destino_que_nao_existe.txt")) << c.nome;
  }
}

TEST_F(Robustez, LinkParaUmArquivoComumELido) {
  entrada(motor());
  fs::rename(dir_ / "entrada.txt", dir_ / "motor.txt");
  fs::create_symlink("motor.txt", dir_ / "entrada.txt");
  apoio::Execucao e = rodar();
  EXPECT_EQ(e.status, 0) << e.erro;
  EXPECT_TRUE(fs::exists(dir_ / "output/teste.txt"));
}

// --- Titles that name files badly ---------------------------------------------

TEST_F(Robustez, TituloComBarraOuCaractereDeControleEErroDeLeitura) {
  struct Caso {
    std::string titulo;
    const char* mostrado;  // as the error line shows it
  };
  const Caso casos[] = {
      {"'../entrada'", "../entrada"},
      {"'sub/teste'", "sub/teste"},
      {std::string("'ab\0cd'", 7), "ab\\x00cd"},
      {"'a\tb'", "a\\x09b"},
      {"'\x1b[2Jlimpa'", "\\x1b[2Jlimpa"},
      {"'fim\x7f'", "fim\\x7f"},
  };
  const std::string original = apoio::entrada(motor());
  for (const Caso& c : casos) {
    auto v = motor();
    v[kTitulo] = c.titulo;
    entrada(v);
    const std::string antes = ler("entrada.txt");
    apoio::Execucao e = rodar();
    EXPECT_EQ(e.status, 2) << c.mostrado;
    EXPECT_EQ(e.erro,
              std::string("motor_sim: entrada.txt, linha 1 (titulo): o titulo nomeia os arquivos de "
                          "saida e nao pode ter '/' nem caracteres de controle: \"") +
                  c.mostrado + "\"\n")
        << c.mostrado;
    EXPECT_EQ(e.saida, "") << c.mostrado;
    EXPECT_TRUE(fs::is_empty(dir_ / "output")) << c.mostrado;
    EXPECT_EQ(ler("entrada.txt"), antes) << c.mostrado;
  }
}

TEST_F(Robustez, TituloDePontosOuVazioFicaDentroDeOutput) {
  // Every name adds a suffix to the title, so these stay distinct files in
  // ./output/ (hidden ones for "." and the empty title).
  struct Caso {
    const char* titulo;
    const char* historico;
  };
  const Caso casos[] = {{"'..'", "...txt"}, {"'.'", "..txt"}, {"'   '", ".txt"}};
  for (const Caso& c : casos) {
    fs::remove_all(dir_ / "output");
    fs::create_directory(dir_ / "output");
    auto v = motor();
    v[kTitulo] = c.titulo;
    entrada(v);
    apoio::Execucao e = rodar();
    EXPECT_EQ(e.status, 0) << c.titulo << ": " << e.erro;
    EXPECT_TRUE(fs::is_regular_file(dir_ / "output" / c.historico)) << c.titulo;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.caminho()), fs::directory_iterator()), 2)
        << c.titulo << ": only entrada.txt and output/";
  }
}

// --- Byte-order marks and line ends ----------------------------------------

// The same motor in every form an editor may save it: the run is the same.
TEST_F(Robustez, MarcaDeOrdemEFinsDeLinhaDeQualquerEditor) {
  auto junta = [](const std::vector<std::string>& linhas, const std::vector<std::string>& fins) {
    std::string r;
    for (std::size_t i = 0; i < linhas.size(); ++i) r += linhas[i] + " :: rotulo" + fins[i % fins.size()];
    return r;
  };
  const std::string bom = "\xEF\xBB\xBF";
  const std::string tabela = "p n a\r\n1e6 0.3 1e-4\r\n1e8 0.32 1.0e-4\r\n";
  entrada(motor());
  apoio::Execucao referencia = rodar();
  ASSERT_EQ(referencia.status, 0) << referencia.erro;
  const std::string historico = ler("output/teste.txt");

  struct Caso {
    const char* nome;
    std::string conteudo;
  };
  const Caso casos[] = {
      {"BOM", bom + junta(motor(), {"\r\n"})},
      {"so CR", junta(motor(), {"\r"})},
      {"so LF", junta(motor(), {"\n"})},
      {"BOM e so CR", bom + junta(motor(), {"\r"})},
      {"CR solto no meio de CR LF", junta(motor(), {"\r\n", "\r\n", "\r", "\r\n\r\n", "\n"})},
  };
  for (const Caso& c : casos) {
    fs::remove_all(dir_ / "output");
    fs::create_directory(dir_ / "output");
    escrever("entrada.txt", c.conteudo);
    apoio::Execucao e = rodar();
    EXPECT_EQ(e.status, 0) << c.nome << ": " << e.erro;
    EXPECT_EQ(e.saida, referencia.saida) << c.nome;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "output"), fs::directory_iterator()), 7)
        << c.nome;
    EXPECT_EQ(ler("output/teste.txt"), historico) << c.nome;
  }

  // The table read the same with a mark and with CR-only line ends.
  auto v = motor();
  v[kTabPq] = "1";
  entrada(v);
  escrever("tabela_pq.txt", tabela);
  ASSERT_EQ(rodar().status, 0);
  const std::string com_tabela = ler("output/teste.txt");
  for (std::string t : {bom + tabela, std::string("p n a\r1e6 0.3 1e-4\r1e8 0.32 1.0e-4\r")}) {
    escrever("tabela_pq.txt", t);
    apoio::Execucao e = rodar();
    EXPECT_EQ(e.status, 0) << e.erro;
    EXPECT_EQ(ler("output/teste.txt"), com_tabela);
  }
}

// The sweep file is read as the input files are: the same sweep from every
// editor gives the same table.
TEST_F(Robustez, VarreduraComMarcaDeOrdemEFinsDeLinhaDeQualquerEditor) {
  auto junta = [](const std::string& fim) {
    return "# d_garganta e n" + fim + "d_garganta = 0.009 0.010" + fim + fim + "n = 0.3 0.32" + fim;
  };
  const std::string bom = "\xEF\xBB\xBF";
  auto varrer = [&](const std::string& conteudo) {
    fs::remove_all(dir_ / "output");
    fs::create_directory(dir_ / "output");
    escrever("v.txt", conteudo);
    return apoio::executar_motor_sim_com(dir_.caminho(), {"--varrer", "v.txt"}, &kSemPlotador);
  };
  entrada(motor());
  apoio::Execucao referencia = varrer(junta("\n"));
  ASSERT_EQ(referencia.status, 0) << referencia.erro;
  const std::string tabela = ler("output/varredura.csv");
  ASSERT_EQ(std::count(tabela.begin(), tabela.end(), '\n'), 5) << tabela;  // header and 4 cases

  struct Caso {
    const char* nome;
    std::string conteudo;
  };
  const Caso casos[] = {
      {"BOM e CR LF", bom + junta("\r\n")},
      {"so CR", junta("\r")},
      {"BOM e so CR", bom + junta("\r")},
      {"BOM e LF", bom + junta("\n")},
  };
  for (const Caso& c : casos) {
    apoio::Execucao e = varrer(c.conteudo);
    EXPECT_EQ(e.status, 0) << c.nome << ": " << e.erro;
    EXPECT_EQ(e.erro, referencia.erro) << c.nome;
    EXPECT_EQ(ler("output/varredura.csv"), tabela) << c.nome;
  }
}

// Line numbers in messages count CR LF, LF and a lone CR as one line end each.
TEST(LeituraRobusta, NumerosDeLinhaContamCadaFimDeLinha) {
  struct Caso {
    const char* nome;
    std::string conteudo;
    const char* palavras;
  };
  const Caso casos[] = {
      {"so CR", "'t'\r0.01\rxyz\r", "entrada.txt, linha 3 (d_externo): valor real ilegivel: \"xyz\""},
      {"CR LF e CR", "'t'\r\n0.01\rxyz\r\n", "entrada.txt, linha 3 (d_externo)"},
      {"CR LF vazio", "'t'\r\n\r\n\r0.01\nxyz", "entrada.txt, linha 5 (d_externo)"},
      {"BOM", "\xEF\xBB\xBF't'\n0.01\nxyz\n", "entrada.txt, linha 3 (d_externo)"},
      {"titulo ate o CR", "'t\r'\n", "entrada.txt, linha 1 (titulo): texto sem o ' de fechamento"},
  };
  for (const Caso& c : casos) {
    LeitorValores f("entrada.txt", c.conteudo);
    try {
      ler_parametros(f);
      ADD_FAILURE() << c.nome;
    } catch (const ErroES& e) {
      EXPECT_NE(std::string(e.what()).find(c.palavras), std::string::npos) << c.nome << ": " << e.what();
    }
  }
  // A slash stays part of a delimited text: only the title refuses it.
  LeitorValores f("x.txt", "'a/b, c'\n");
  EXPECT_EQ(f.ler_texto("texto"), "a/b, c");
}

// --- Commas ----------------------------------------------------------------

TEST_F(Robustez, DuasVirgulasNaTabelaSaoValorAusente) {
  struct Caso {
    const char* tabela;
    const char* palavras;
  };
  const Caso casos[] = {
      {"p n a\n1e6,,0.3,5e-5\n", "tabela_pq.txt, linha 2 (n): valor ausente antes de ','"},
      {"p n a\n1e6, ,0.3,5e-5\n", "tabela_pq.txt, linha 2 (n): valor ausente antes de ','"},
      {"p n a\n1e6 0.3 5e-5\n3e6,0.4,,6e-5\n", "tabela_pq.txt, linha 3 (a): valor ausente antes de ','"},
  };
  auto v = motor();
  v[kTabPq] = "1";
  entrada(v);
  for (const Caso& c : casos) {
    escrever("tabela_pq.txt", c.tabela);
    apoio::Execucao e = rodar();
    EXPECT_EQ(e.status, 2) << c.tabela;
    EXPECT_NE(e.erro.find(c.palavras), std::string::npos) << c.tabela << ": " << e.erro;
    EXPECT_EQ(linhas_de_erro(e), 1) << c.tabela;
    EXPECT_TRUE(fs::is_empty(dir_ / "output")) << c.tabela;
  }
  // One comma between values, also at the end of a line, still separates.
  LeitorValores f("tabela_pq.txt", "1e6, 0.3 ,5e-5\n3e6,\n0.4,6e-5\n");
  static constexpr std::string_view kCampos[] = {"p", "n", "a"};
  double linha[3];
  f.ler_reais(linha, 3, kCampos);
  f.ler_reais(linha, 3, kCampos);
  EXPECT_EQ(linha[0], 3e6);
  EXPECT_EQ(linha[1], 0.4);
  EXPECT_EQ(linha[2], 6e-5);
}

// A decimal comma is read up to the comma, as before, and told; the run and
// its files stay exactly those of the value without the comma.
TEST_F(Robustez, VirgulaDecimalEAvisadaENaoMudaACorrida) {
  entrada(motor());
  apoio::Execucao sem = rodar();
  ASSERT_EQ(sem.status, 0);
  EXPECT_EQ(sem.erro.find("aviso"), std::string::npos) << sem.erro;
  const std::string historico = ler("output/teste.txt");
  const std::string resultados = ler("output/teste_resultados.txt");

  struct Caso {
    std::size_t campo;
    const char* valor;
    const char* aviso;
  };
  const Caso casos[] = {
      {15, "1,0", "entrada.txt, linha 16 (tol): \"1,0\" tem virgula no lugar do ponto decimal; lido como 1\n"},
      {14, "200,5", "entrada.txt, linha 15 (max_iter): \"200,5\" tem virgula no lugar do ponto decimal; lido como 200\n"},
  };
  for (const Caso& c : casos) {
    auto v = motor();
    v[c.campo] = c.valor;
    entrada(v);
    apoio::Execucao e = rodar();
    EXPECT_EQ(e.status, 0) << e.erro;
    EXPECT_NE(e.erro.find(std::string("motor_sim: aviso: ") + c.aviso), std::string::npos) << e.erro;
    EXPECT_EQ(e.saida, sem.saida);
    EXPECT_EQ(ler("output/teste.txt"), historico) << c.valor;
  }
  // Not a decimal comma: a value with its point, then a comment.
  auto v = motor();
  v[kDGarganta] = "0.010,0.02";
  entrada(v);
  EXPECT_EQ(rodar().erro.find("aviso"), std::string::npos);
}

// --- Values a motor cannot have ----------------------------------------------

TEST_F(Robustez, ValoresSemSentidoFisicoSaoAvisados) {
  struct Caso {
    std::vector<std::pair<std::size_t, const char*>> valores;
    std::vector<const char*> avisos;
  };
  const Caso casos[] = {
      {{{12, "0"}}, {"entrada.txt, linha 13 (dt): 0: o passo de tempo deve ser maior que 0"}},
      {{{12, "-1e-3"}}, {"linha 13 (dt): -0.001: o passo de tempo"}},
      {{{1, "0"}}, {"linha 2 (d_garganta): 0: o diametro da garganta deve ser maior que 0"}},
      {{{2, "-0.05"}}, {"linha 3 (d_externo): -0.05: o diametro externo"}},
      {{{4, "0"}}, {"linha 5 (comprimento): 0: o comprimento do grao"}},
      {{{3, "0"}}, {"linha 4 (d_alma): 0: o diametro da alma deve ser maior que 0 no grao tipo 2"}},
      {{{3, "0.05"}},
       {"linha 4 (d_alma): 0.05: a alma nao e mais estreita que o grao (d_externo 0.05): o grao tipo 2 "
        "nao tem propelente"}},
      {{{5, "6"}, {3, "0.06"}}, {"linha 4 (d_alma): 0.06: a alma nao e mais estreita"}},
      {{{5, "1"}, {3, "-0.01"}}, {"linha 4 (d_alma): -0.01: o diametro da alma nao pode ser negativo"}},
      {{{8, "0"}}, {"linha 9 (rho_p): 0: a massa especifica"}},
      {{{11, "0"}}, {"linha 12 (p_atm): 0: a pressao atmosferica"}},
      {{{18, "-0.95"}}, {"linha 19 (Cd): -0.95: o coeficiente de descarga"}},
      {{{19, "0"}}, {"linha 20 (Et): 0: a eficiencia da temperatura de chama"}},
      {{{16, "0"}}, {"linha 17 (relax): 0: o fator de relaxamento deve estar em (0, 1]"}},
      {{{16, "1.5"}}, {"linha 17 (relax): 1.5: o fator de relaxamento"}},
      {{{5, "7"}}, {"linha 6 (grao): 7: tipo de grao desconhecido (1 a 6): a area de queima"}},
      {{{5, "0"}}, {"linha 6 (grao): 0: tipo de grao desconhecido"}},
      {{{21, "4"}}, {"linha 22 (prop): 4: propelente desconhecido (0 a 3): as propriedades do gas sao todas 0"}},
      {{{21, "-1"}}, {"linha 22 (prop): -1: propelente desconhecido"}},
      // Several at once, each on its line, in the order of the file.
      {{{1, "0,01"}, {12, "0"}, {21, "9"}},
       {"linha 2 (d_garganta): \"0,01\" tem virgula", "linha 2 (d_garganta): 0: o diametro da garganta",
        "linha 13 (dt): 0:", "linha 22 (prop): 9:"}},
  };
  for (const Caso& c : casos) {
    auto v = motor();
    v[kMaxPassos] = "50";  // few steps: the warnings come before the first
    for (const auto& [campo, valor] : c.valores) v[campo] = valor;
    entrada(v);
    apoio::Execucao e = rodar();
    const char* nome = c.avisos.front();
    EXPECT_EQ(e.status, 0) << nome << ": " << e.erro;
    std::size_t depois = 0;
    for (const char* a : c.avisos) {
      std::size_t pos = e.erro.find(a, depois);
      EXPECT_NE(pos, std::string::npos) << nome << ": " << e.erro;
      if (pos == std::string::npos) break;
      EXPECT_EQ(e.erro.rfind("motor_sim: aviso: ", pos), e.erro.rfind('\n', pos) + 1) << nome;
      depois = pos;
    }
  }
}

TEST(LeituraRobusta, VerificacaoDeUmaCopiaSemLinhasNomeiaSoOCampo) {
  // A copy changed in memory (a case of a sweep) has no lines to name, and
  // a value that is not a number is no more a time step than 0 is.
  Parametros p;
  LeitorValores f("entrada.txt", apoio::entrada(motor()));
  p = ler_parametros(f);
  Avisos avisos;
  verificar_parametros(p, avisos);
  EXPECT_TRUE(avisos.linhas.empty());
  p.linhas = {};
  p.dt = std::numeric_limits<double>::quiet_NaN();
  verificar_parametros(p, avisos);
  ASSERT_EQ(avisos.linhas.size(), 1u);
  EXPECT_EQ(avisos.linhas[0], "dt: nan: o passo de tempo deve ser maior que 0");
}

// --- Escaped names -----------------------------------------------------------

TEST(LeituraRobusta, NomesNasMensagensTemControlesEscapados) {
  ErroES e(ErroES::Tipo::saida, "./output/a\x1b[2J\nb\xe9.txt", 0, "", "erro de escrita");
  EXPECT_STREQ(e.what(), "motor_sim: ./output/a\\x1b[2J\\x0ab\xe9.txt: erro de escrita");
  EXPECT_EQ(controles_escapados(std::string("a\0\x7f\\", 4)), "a\\x00\\x7f\\");
}

}  // namespace
