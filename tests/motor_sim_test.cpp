// The whole program as a user runs it: motor_sim in a scratch directory, its
// console, its exit status and the files it leaves, including every way a
// run can fail on its inputs or its outputs.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apoio.h"
#include "platform/memoria.h"

namespace {

namespace fs = std::filesystem;

using enum apoio::Valor;

// The small tubular KNSu motor with steps of 4 ms: a run of some 200 steps.
std::vector<std::string> motor() {
  std::vector<std::string> v = apoio::motor_knsu_tubular();
  v[kDt] = "4e-3";
  return v;
}

const std::string kSemPlotador = "/nonexistent";

class MotorSim : public ::testing::Test {
 protected:
  void entrada(const std::vector<std::string>& v) {
    apoio::escrever_arquivo(dir_ / "entrada.txt", apoio::entrada(v));
  }
  apoio::Execucao rodar() {
    return apoio::executar_motor_sim(dir_.caminho(), {.path = kSemPlotador});
  }
  std::string ler(const std::string& nome) { return apoio::ler_arquivo(dir_ / nome); }

  apoio::DiretorioTemporario dir_{"output", "temp"};
};

const char kConsoleNormal[] =
    "  ::: INCIANDO CALCULOS :::\r\n"
    "  ::: DESPRESSURIZOU :::\r\n"
    "\r\n\r\n ::: FIM DOS CALCULOS :::\r\n";

TEST_F(MotorSim, CorridaNormal) {
  entrada(motor());
  apoio::Execucao e = rodar();
  ASSERT_EQ(e.status, 0) << e.erro;
  EXPECT_EQ(e.saida, kConsoleNormal);
  // The plotter is out of reach: the images are said to be missing, once per script.
  EXPECT_NE(e.erro.find("imagens de ./output/teste_forca.gnu nao geradas"), std::string::npos) << e.erro;

  std::vector<std::string> linhas = apoio::linhas_crlf(ler("output/teste.txt"));
  ASSERT_GT(linhas.size(), 10u);
  EXPECT_EQ(linhas.back(), "");
  linhas.pop_back();
  EXPECT_EQ(linhas[0].substr(0, 8), "#      i");
  for (std::size_t k = 1; k < linhas.size(); ++k) {
    ASSERT_EQ(linhas[k].size(), 211u) << "row " << k;
    EXPECT_EQ(std::stoi(linhas[k].substr(0, 8)), static_cast<int>(k));
  }
  EXPECT_EQ(linhas[1].substr(8, 15), "     4.0000E-03");
  for (const char* f : {"teste_resultados.txt", "teste_forca.gnu", "teste_pressao.gnu",
                        "teste_Kn.gnu", "teste_fm.gnu", "teste_ve.gnu"})
    EXPECT_TRUE(fs::exists(dir_ / "output" / f)) << f;
}

TEST_F(MotorSim, SaidaPadraoFechadaNaoVaiParaOsArquivos) {
  entrada(motor());
  apoio::Execucao e = apoio::executar_motor_sim(
      dir_.caminho(), {.path = kSemPlotador, .saida_padrao = apoio::kSaidaFechada});
  ASSERT_EQ(e.status, 0) << e.erro;
  EXPECT_EQ(ler("output/teste.txt").find(":::"), std::string::npos);
  EXPECT_EQ(ler("output/teste.txt").substr(0, 8), "#      i");
}

TEST_F(MotorSim, SemPassos) {
  auto v = motor();
  v[kMaxPassos] = "0";
  entrada(v);
  apoio::Execucao e = rodar();
  ASSERT_EQ(e.status, 0) << e.erro;
  EXPECT_EQ(e.saida, kConsoleNormal);
  std::string historico = ler("output/teste.txt");
  EXPECT_EQ(apoio::linhas_crlf(historico).size(), 2u);  // the header, then nothing
  EXPECT_NE(ler("output/teste_resultados.txt").find("CLASSE: Micro - NaN"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir_ / "output/teste_ve.gnu"));
}

TEST_F(MotorSim, LimiteDePassosSemDespressurizacao) {
  auto v = motor();
  v[kMaxPassos] = "30";
  entrada(v);
  apoio::Execucao e = rodar();
  ASSERT_EQ(e.status, 0) << e.erro;
  EXPECT_EQ(e.saida, kConsoleNormal);
  std::vector<std::string> linhas = apoio::linhas_crlf(ler("output/teste.txt"));
  ASSERT_EQ(linhas.size(), 32u);  // header, 30 rows, the empty rest
  EXPECT_EQ(linhas[30].substr(0, 8), "      30");
  EXPECT_NE(linhas[30].substr(38, 15), "     0.0000E+00");  // still burning
}

TEST_F(MotorSim, MensagensDoGraoTipo6) {
  struct Caso {
    const char* comprimento;
    const char* mensagem;
  };
  // Web 15 mm: a long grain burns through the web, a short one to half its length.
  const Caso casos[] = {{"0.100", " x > (Re-Ri)\r\n"}, {"0.020", " x > L/2\r\n"}};
  for (const Caso& c : casos) {
    auto v = motor();
    v[kGrao] = "6";
    v[4] = c.comprimento;
    entrada(v);
    apoio::Execucao e = rodar();
    ASSERT_EQ(e.status, 0) << e.erro;
    EXPECT_EQ(e.saida, std::string("  ::: INCIANDO CALCULOS :::\r\n") + c.mensagem +
                           "  ::: DESPRESSURIZOU :::\r\n\r\n\r\n ::: FIM DOS CALCULOS :::\r\n")
        << c.comprimento;
  }
}

TEST_F(MotorSim, GraoTipo4ComAnimacaoELimpeza) {
  auto v = motor();
  v[kGrao] = "4";
  v[kFreq] = "5";
  v[kTaxa] = "0.5";  // 0.1 / 0.5 / 4e-3 = 50 cells
  entrada(v);
  apoio::escrever_arquivo(dir_ / "temp/notas.txt", "minhas notas");
  apoio::Execucao e = rodar();
  ASSERT_EQ(e.status, 0) << e.erro;
  EXPECT_EQ(e.saida.substr(0, e.saida.find("  ::: INCIANDO")),
            " delta_grao =   1.960784313725490E-003\r\n ativacao =           51\r\n");
  std::string script = ler("output/testeplot_gif.gnu");
  EXPECT_NE(script.find("plot './temp/00001.txt'"), std::string::npos);
  // Only what the run wrote into ./temp/ is gone.
  EXPECT_EQ(ler("temp/notas.txt"), "minhas notas");
  EXPECT_FALSE(fs::exists(dir_ / "temp/00001.txt"));
  EXPECT_FALSE(fs::exists(dir_ / "temp/grao.txt"));
}

TEST_F(MotorSim, SemTabelaQuandoTabPqNaoE1) {
  auto v = motor();
  v[kTabPq] = "2";
  entrada(v);
  EXPECT_EQ(rodar().status, 0);
  EXPECT_FALSE(fs::exists(dir_ / "tabela_pq.txt"));
}

TEST_F(MotorSim, TabelaPq) {
  auto v = motor();
  v[kTabPq] = "1";
  entrada(v);
  apoio::escrever_arquivo(dir_ / "tabela_pq.txt",
                          "p (Pa)  n  a\r\n1.0e6 0.30 1.2e-4\r\n5.0e6 0.32 1.0e-4\r\n1.0e8 0.35 8.0e-5\r\n\r\n");
  apoio::Execucao e = rodar();
  ASSERT_EQ(e.status, 0) << e.erro;
  std::vector<std::string> linhas = apoio::linhas_crlf(ler("output/teste.txt"));
  // The first step burns at p_atm: the first row of the table.
  EXPECT_EQ(linhas[1].substr(181, 30), "     1.2000E-04     3.0000E-01");
}

// Every failure: one clear line on standard error, a non-zero status, and
// nothing that was finished lost.
struct Falha {
  const char* nome;
  int status;
  std::vector<const char*> palavras;
};

TEST_F(MotorSim, FalhasDeEntrada) {
  struct Caso {
    Falha f;
    int linha;  // value replaced, -1 none
    std::string texto;
  };
  const Caso casos[] = {
      {{"valor ilegivel", 2, {"entrada.txt, linha 3 (d_externo): valor real ilegivel: \"0.05x\""}}, 2, "0.05x"},
      {{"inteiro real", 2, {"linha 6 (grao): valor inteiro ilegivel: \"2.0\""}}, kGrao, "2.0"},
      {{"inteiro grande", 2, {"(max_passos): inteiro fora do alcance de 32 bits: \"4294967296\""}}, kMaxPassos, "4294967296"},
      {{"real grande", 2, {"(dt): real fora do alcance de 64 bits: \"1e999\""}}, 12, "1e999"},
      {{"nan", 2, {"(dt): valor real ilegivel: \"nan\""}}, 12, "nan"},
      {{"titulo sem fim", 2, {"linha 1 (titulo): texto sem o ' de fechamento"}}, kTitulo, "'sem fim"},
      {{"bytes nulos", 2, {"(rho_p): valor real ilegivel: \"17\\x0050\""}}, 8, std::string("17\0" "50", 5)},
      {{"utf-8 invalido", 2, {"(a): valor real ilegivel: \"\\xff\\xfe\""}}, 9, "\xff\xfe"},
      {{"linha de quase 1 MiB", 2, {"(n): valor real ilegivel: \"xxxxxxxx", "...\""}}, 10, std::string((1 << 20) - 64, 'x')},
  };
  for (const Caso& c : casos) {
    auto v = motor();
    v[static_cast<std::size_t>(c.linha)] = c.texto;
    entrada(v);
    apoio::Execucao e = rodar();
    EXPECT_EQ(e.status, c.f.status) << c.f.nome << ": " << e.erro;
    for (const char* p : c.f.palavras) EXPECT_NE(e.erro.find(p), std::string::npos) << c.f.nome << ": " << e.erro;
    EXPECT_EQ(e.saida, "") << c.f.nome;
    EXPECT_EQ(std::count(e.erro.begin(), e.erro.end(), '\n'), 1) << c.f.nome;
    EXPECT_TRUE(fs::is_empty(dir_ / "output")) << c.f.nome;
  }
}

TEST_F(MotorSim, EntradaAusenteIncompletaOuDiretorio) {
  enum class Entrada { ausente, incompleta, diretorio };
  struct Caso {
    const char* nome;
    Entrada entrada;
    const char* erro;
  };
  const Caso casos[] = {
      // A missing file is created empty, and the first value meets its end.
      {"ausente", Entrada::ausente, "entrada.txt, linha 1 (titulo): fim do arquivo antes do valor"},
      {"17 valores", Entrada::incompleta, "linha 18 (ho): fim do arquivo antes do valor"},
      {"diretorio", Entrada::diretorio,
       "entrada.txt: nao foi possivel abrir o arquivo: Is a directory"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    fs::remove_all(dir_ / "entrada.txt");
    if (c.entrada == Entrada::incompleta) {
      auto v = motor();
      v.resize(17);
      entrada(v);
    } else if (c.entrada == Entrada::diretorio) {
      fs::create_directory(dir_ / "entrada.txt");
    }
    apoio::Execucao e = rodar();
    EXPECT_EQ(e.status, 2);
    EXPECT_NE(e.erro.find(c.erro), std::string::npos) << e.erro;
    EXPECT_EQ(e.saida, "");
    EXPECT_TRUE(fs::exists(dir_ / "entrada.txt"));
    EXPECT_TRUE(fs::is_empty(dir_ / "output"));
  }
}

TEST_F(MotorSim, EntradaSemPermissaoDeLeitura) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  entrada(motor());
  ::chmod((dir_ / "entrada.txt").c_str(), 0);
  apoio::Execucao e = rodar();
  EXPECT_EQ(e.status, 2);
  EXPECT_NE(e.erro.find("Permission denied"), std::string::npos) << e.erro;
}

TEST_F(MotorSim, FalhasDaTabela) {
  struct Caso {
    const char* nome;
    const char* conteudo;  // nullptr: no file (or a directory)
    const char* palavras;
    bool diretorio = false;
  };
  const Caso casos[] = {
      {"ausente", nullptr, "tabela_pq.txt, linha 1 (cabecalho): fim do arquivo (o arquivo nao existia e foi criado vazio)"},
      {"so cabecalho", "p n a\n", "tabela_pq.txt, linha 2 (p): a tabela nao tem nenhuma linha de dados"},
      {"ilegivel", "p n a\n1e6 0.3 abc\n", "tabela_pq.txt, linha 2 (a): valor real ilegivel: \"abc\""},
      {"diretorio", nullptr, "tabela_pq.txt: nao foi possivel abrir o arquivo: Is a directory", true},
  };
  for (const Caso& c : casos) {
    auto v = motor();
    v[kTabPq] = "1";
    entrada(v);
    fs::remove_all(dir_ / "tabela_pq.txt");
    if (c.conteudo) apoio::escrever_arquivo(dir_ / "tabela_pq.txt", c.conteudo);
    if (c.diretorio) fs::create_directory(dir_ / "tabela_pq.txt");
    apoio::Execucao e = rodar();
    EXPECT_EQ(e.status, 2) << c.nome;
    EXPECT_NE(e.erro.find(c.palavras), std::string::npos) << c.nome << ": " << e.erro;
    EXPECT_TRUE(fs::is_empty(dir_ / "output")) << c.nome;
  }
}

TEST_F(MotorSim, SaidaQueNaoPodeSerCriada) {
  enum class Output { ausente, arquivo, diretorio };
  const std::string conteudo = "um arquivo, nao um diretorio";
  struct Caso {
    const char* nome;
    Output output;
    std::vector<std::pair<int, const char*>> valores;
    int status;
    const char* erro;
    std::string console;  ///< printed before the failure
  };
  const Caso casos[] = {
      {"sem output", Output::ausente, {}, 3,
       "./output/teste.txt: nao foi possivel criar o arquivo: No such file or directory", ""},
      {"output e um arquivo", Output::arquivo, {}, 3,
       "./output/teste.txt: nao foi possivel criar o arquivo: Not a directory", ""},
      // A title that would put files outside ./output/ is refused before any.
      {"titulo com subpasta", Output::diretorio, {{kTitulo, "'sub/teste'"}}, 2,
       "linha 1 (titulo): o titulo nomeia os arquivos", ""},
      // Grain type 4 has printed its two set-up lines before the failure.
      {"grao 4", Output::ausente, {{kGrao, "4"}, {kTaxa, "0.5"}}, 3,
       "./output/teste.txt: nao foi possivel criar",
       " delta_grao =   1.960784313725490E-003\r\n ativacao =           51\r\n"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    auto v = motor();
    for (auto [k, texto] : c.valores) v[static_cast<std::size_t>(k)] = texto;
    entrada(v);
    fs::remove_all(dir_ / "output");
    if (c.output == Output::arquivo) apoio::escrever_arquivo(dir_ / "output", conteudo);
    if (c.output == Output::diretorio) fs::create_directory(dir_ / "output");
    apoio::Execucao e = rodar();
    EXPECT_EQ(e.status, c.status);
    EXPECT_NE(e.erro.find(c.erro), std::string::npos) << e.erro;
    EXPECT_EQ(e.saida, c.console);
    if (c.output == Output::arquivo) {
      EXPECT_EQ(ler("output"), conteudo);
    }
    if (c.output == Output::diretorio) {
      EXPECT_TRUE(fs::is_empty(dir_ / "output"));
    }
  }
}

TEST_F(MotorSim, LimitesSemComportamentoIndefinido) {
  using Valores = std::vector<std::pair<int, const char*>>;
  const std::string sem_celulas = " delta_grao =                 Infinity\r\n ativacao =            0\r\n";
  struct Caso {
    const char* nome;
    Valores valores;
    /// A limit that is never reached changes nothing: the same run with
    /// these values instead leaves the same time history. Empty: no such run.
    Valores comum;
    int linhas;                ///< rows of the time history; -1 when `comum` decides
    const char* tempo_ultima;  ///< time column of the last row, or nullptr
    std::string console;       ///< what comes before " ::: INCIANDO CALCULOS :::"
    bool um_quadro_por_linha;  ///< freq 1: the animation names one frame per row
  };
  const Caso casos[] = {
      // These two need a motor whose every step converges and whose tail-off
      // reaches 0.3 N, or the run goes on to the limit.
      {"max_passos maximo", {{kMaxPassos, "2147483647"}, {kDt, "1e-3"}, {kRelax, "0.3"}},
       {{kDt, "1e-3"}, {kRelax, "0.3"}}, -1, nullptr, "", false},
      {"max_iter maximo", {{kMaxIter, "2147483647"}, {kDt, "1e-3"}, {kRelax, "0.3"}},
       {{kDt, "1e-3"}, {kRelax, "0.3"}}, -1, nullptr, "", false},
      // No time passes, or it runs backwards: the grain never burns out and
      // every step is made up to the limit.
      {"dt zero", {{kDt, "0"}, {kMaxPassos, "50"}}, {}, 50, "     0.0000E+00", "", false},
      {"dt negativo", {{kDt, "-1e-3"}, {kMaxPassos, "50"}}, {}, 50, "    -5.0000E-02", "", false},
      {"freq 1", {{kGrao, "4"}, {kFreq, "1"}, {kTaxa, "0.5"}}, {}, -1, nullptr,
       " delta_grao =   1.960784313725490E-003\r\n ativacao =           51\r\n", true},
      // A front with no cells ends the burn at its first step, before any row.
      {"taxa zero", {{kGrao, "4"}, {kFreq, "1"}, {kTaxa, "0"}}, {}, 0, nullptr, sem_celulas, true},
      {"celulas alem de 32 bits", {{kGrao, "4"}, {kTaxa, "1e-11"}, {kDt, "1e-3"}}, {}, 0, nullptr,
       sem_celulas, false},
      {"N zero", {{kGrao, "4"}, {kFreq, "1"}, {kTaxa, "-0.1"}, {kDt, "0.666"}}, {}, 0, nullptr,
       sem_celulas, true},
  };
  auto com = [](const Valores& valores) {
    auto v = motor();
    for (auto [k, texto] : valores) v[static_cast<std::size_t>(k)] = texto;
    return v;
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    entrada(com(c.valores));
    apoio::Execucao e = rodar();
    ASSERT_EQ(e.status, 0) << e.erro;
    EXPECT_EQ(e.saida, c.console + kConsoleNormal);
    const std::string historico = ler("output/teste.txt");
    std::vector<std::string> linhas = apoio::linhas_crlf(historico);
    ASSERT_GE(linhas.size(), 2u);
    const std::size_t n = linhas.size() - 2;  // less the header and the empty rest
    if (c.linhas >= 0) {
      EXPECT_EQ(n, static_cast<std::size_t>(c.linhas));
    }
    if (c.tempo_ultima) {
      ASSERT_GT(n, 0u);
      EXPECT_EQ(linhas[n].substr(8, 15), c.tempo_ultima);
    }
    if (c.um_quadro_por_linha) {
      const std::string script = ler("output/testeplot_gif.gnu");
      std::size_t comandos = 0;
      for (std::size_t p = script.find(" plot './temp/"); p != std::string::npos;
           p = script.find(" plot './temp/", p + 1))
        ++comandos;
      EXPECT_EQ(comandos, n);
    }
    if (!c.comum.empty()) {
      // Ended by itself: the last row is the first at 0.3 N or less.
      ASSERT_GT(n, 1u);
      EXPECT_LE(std::stod(linhas[n].substr(23, 15)), 0.3);
      EXPECT_GT(std::stod(linhas[n - 1].substr(23, 15)), 0.3);
      entrada(com(c.comum));
      ASSERT_EQ(rodar().status, 0);
      EXPECT_EQ(historico, ler("output/teste.txt"));
    }
  }
}

TEST_F(MotorSim, SaidaSemPermissaoDeEscrita) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes everywhere";
  entrada(motor());
  ::chmod((dir_ / "output").c_str(), 0555);
  apoio::Execucao e = rodar();
  ::chmod((dir_ / "output").c_str(), 0755);
  EXPECT_EQ(e.status, 3);
  EXPECT_NE(e.erro.find("Permission denied"), std::string::npos) << e.erro;
}

TEST_F(MotorSim, DiscoCheio) {
  // Each output file in turn is a link to /dev/full: the run stops on it with
  // the system's reason, and what was finished before it is whole.
  struct Caso {
    const char* arquivo;
    bool historico_completo;
  };
  const Caso casos[] = {{"teste.txt", false},
                        {"teste_resultados.txt", true},
                        {"teste_forca.gnu", true},
                        {"teste_ve.gnu", true}};
  entrada(motor());
  ASSERT_EQ(rodar().status, 0);
  const std::string historico_bom = ler("output/teste.txt");
  for (const Caso& c : casos) {
    fs::remove_all(dir_ / "output");
    fs::create_directory(dir_ / "output");
    fs::create_symlink("/dev/full", dir_ / "output" / c.arquivo);
    apoio::Execucao e = rodar();
    EXPECT_EQ(e.status, 3) << c.arquivo;
    EXPECT_NE(e.erro.find(std::string("./output/") + c.arquivo + ": erro de escrita: No space left on device"),
              std::string::npos) << e.erro;
    if (c.historico_completo) {
      EXPECT_EQ(ler("output/teste.txt"), historico_bom) << c.arquivo;
    }
  }
}

TEST_F(MotorSim, DiscoCheioNosArquivosDaFrente) {
  auto v = motor();
  v[kGrao] = "4";
  v[kFreq] = "3";
  v[kTaxa] = "0.5";
  entrada(v);
  for (const char* arquivo : {"temp/00002.txt", "temp/grao.txt", "output/testeplot_gif.gnu"}) {
    fs::remove_all(dir_ / "temp");
    fs::create_directory(dir_ / "temp");
    fs::remove(dir_ / "output/testeplot_gif.gnu");
    fs::create_symlink("/dev/full", dir_ / arquivo);
    apoio::Execucao e = rodar();
    EXPECT_EQ(e.status, 3) << arquivo;
    EXPECT_NE(e.erro.find(std::string("./") + arquivo + ": erro de escrita: No space left on device"),
              std::string::npos) << e.erro;
  }
  // Stopped at the second frame (step 6): the time history holds its five rows.
  fs::remove_all(dir_ / "temp");
  fs::create_directory(dir_ / "temp");
  fs::create_symlink("/dev/full", dir_ / "temp/00002.txt");
  rodar();
  EXPECT_EQ(apoio::linhas_crlf(ler("output/teste.txt")).size(), 7u);
  EXPECT_EQ(ler("temp/00001.txt").substr(0, 25), "   0.000000000000000E+000");
}

TEST_F(MotorSim, PastaTempAusenteParaNoPrimeiroQuadro) {
  auto v = motor();
  v[kGrao] = "4";
  v[kFreq] = "3";
  v[kTaxa] = "0.5";
  entrada(v);
  fs::remove(dir_ / "temp");
  apoio::Execucao e = rodar();
  EXPECT_EQ(e.status, 3);
  EXPECT_NE(e.erro.find("./temp/00001.txt: nao foi possivel criar o arquivo"), std::string::npos) << e.erro;
  // The time history keeps its header and the two rows before the frame step.
  std::vector<std::string> linhas = apoio::linhas_crlf(ler("output/teste.txt"));
  ASSERT_EQ(linhas.size(), 4u);
  EXPECT_EQ(linhas[2].substr(0, 8), "       2");
}

TEST_F(MotorSim, TituloComCaracteresDeShellChegaInteiroAoPlotador) {
  auto v = motor();
  v[kTitulo] = "\"a b'c;$(touch x)`id`\"";
  entrada(v);
  fs::create_directory(dir_ / "gnuplot");
  apoio::escrever_arquivo(dir_ / "gnuplot/gnuplot",
                          "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> argumentos.txt\n");
  ::chmod((dir_ / "gnuplot/gnuplot").c_str(), 0755);
  apoio::Execucao e = rodar();
  ASSERT_EQ(e.status, 0) << e.erro;
  // The five runs overlap, so their lines may come in any order.
  std::vector<std::string> argumentos;
  std::istringstream linhas(ler("argumentos.txt"));
  for (std::string l; std::getline(linhas, l);) argumentos.push_back(l);
  std::sort(argumentos.begin(), argumentos.end());
  EXPECT_EQ(argumentos, (std::vector<std::string>{
                            "1|./output/a b'c;$(touch x)`id`_Kn.gnu",
                            "1|./output/a b'c;$(touch x)`id`_fm.gnu",
                            "1|./output/a b'c;$(touch x)`id`_forca.gnu",
                            "1|./output/a b'c;$(touch x)`id`_pressao.gnu",
                            "1|./output/a b'c;$(touch x)`id`_ve.gnu",
                        }));
  EXPECT_FALSE(fs::exists(dir_ / "x"));
  EXPECT_TRUE(fs::exists(dir_ / "output/a b'c;$(touch x)`id`.txt"));
}

}  // namespace

namespace {

TEST_F(MotorSim, CelulasDemaisParaAMemoria) {
  // 0.1 / 4.7e-8 / 1e-3: some 2.1e9 cells, 17 GiB.
  if (sizeof(void*) > 4 && memoria_fisica() / 2 >= (std::uint64_t{17} << 30))
    GTEST_SKIP() << "this machine could hold the cells";
  auto v = motor();
  v[kGrao] = "4";
  v[kTaxa] = "4.7e-8";
  v[12] = "1e-3";
  entrada(v);
  apoio::Execucao e = rodar();
  EXPECT_EQ(e.status, 4);
  EXPECT_NE(e.erro.find("motor_sim: entrada.txt (taxa_ativacao): nao ha memoria para as 2127659575 celulas"),
            std::string::npos) << e.erro;
  EXPECT_TRUE(fs::is_empty(dir_ / "output"));
}

}  // namespace
