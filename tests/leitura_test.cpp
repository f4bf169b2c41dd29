// Reading entrada.txt and tabela_pq.txt: one value per line, the rest of the
// line unread, and clear errors that name the file, the line and the value.
#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

#include "apoio.h"
#include "input/leitor.h"
#include "input/parametros.h"
#include "input/tabela_pq.h"
#include "text/erro.h"

namespace {

namespace fs = std::filesystem;

// A valid file: the small tubular motor, titled with two words.
std::vector<std::string> valores_validos() {
  std::vector<std::string> v = apoio::motor_knsu_tubular();
  v[apoio::kTitulo] = "'motor teste'";
  return v;
}

Parametros ler(const std::string& conteudo) {
  apoio::DiretorioTemporario d;
  apoio::escrever_arquivo(d / "entrada.txt", conteudo);
  return ler_parametros((d / "entrada.txt").string());
}

TEST(Parametros, LeOs22ValoresComRotulos) {
  Parametros p = ler(apoio::entrada(valores_validos()));
  EXPECT_EQ(p.titulo, std::string("motor teste") + std::string(117, ' '));
  EXPECT_EQ(titulo_aparado(p), "motor teste");
  EXPECT_EQ(p.d_garganta, 0.01);
  EXPECT_EQ(p.d_externo, 0.05);
  EXPECT_EQ(p.grao, 2);
  EXPECT_EQ(p.a, 1.0e-4);
  EXPECT_EQ(p.max_passos, 20000);
  EXPECT_EQ(p.ho, 1000);
  EXPECT_EQ(p.prop, 0);
}

TEST(Parametros, FormasDeUmaLinha) {
  struct Caso {
    const char* linha2;
    double esperado;
  };
  const Caso casos[] = {
      {"0.02 :: Di\xe2metro da garganta (m)", 0.02},
      {"0.02,0.05 comentario", 0.02},
      {"0.02/comentario", 0.02},
      {"   2.e-2\t", 0.02},
      {"2D-2", 0.02},
      {"2d-2", 0.02},
      {"+.02E0", 0.02},
      {"5", 5.0},
      {"1e-400", 0.0},
  };
  for (const Caso& c : casos) {
    auto v = valores_validos();
    v[1] = c.linha2;
    std::string conteudo;
    for (auto& s : v) conteudo += s + "\n";
    EXPECT_EQ(ler(conteudo).d_garganta, c.esperado) << c.linha2;
  }
}

TEST(Parametros, LinhasVaziasNaoMudamNada) {
  std::string conteudo = "\n  \n";
  for (auto& s : valores_validos()) conteudo += s + "\r\n\r\n \t\r\n";
  Parametros p = ler(conteudo);
  EXPECT_EQ(p.prop, 0);
  EXPECT_EQ(p.Et, 0.95);
}

TEST(Parametros, Titulos) {
  struct Caso {
    const char* linha1;
    const char* aparado;
  };
  const Caso casos[] = {
      {"'tres palavras aqui' :: titulo", "tres palavras aqui"},
      {"tres palavras aqui", "tres"},
      {"\"com 'aspas', e,virgula\"", "com 'aspas', e,virgula"},
      {"'it''s'", "it's"},
      {"'   '", ""},
      {"'  teste 1  '", "teste 1"},
  };
  for (const Caso& c : casos) {
    auto v = valores_validos();
    v[0] = c.linha1;
    Parametros p = ler(apoio::entrada(v));
    EXPECT_EQ(titulo_aparado(p), c.aparado) << c.linha1;
    EXPECT_EQ(p.titulo.size(), 128u);
  }
  auto v = valores_validos();
  v[0] = "'" + std::string(200, 'x') + "'";
  EXPECT_EQ(ler(apoio::entrada(v)).titulo, std::string(128, 'x'));
}

TEST(Parametros, ErrosNomeiamArquivoLinhaCampoETexto) {
  struct Caso {
    int linha;  // 0-based index of the value to replace
    std::string texto;
    int linha_msg;
    const char* palavras;
  };
  const Caso casos[] = {
      {1, "0.02::rotulo", 2, "(d_garganta): valor real ilegivel: \"0.02::rotulo\""},
      {5, "2.5", 6, "(grao): valor inteiro ilegivel: \"2.5\""},
      {13, "99999999999", 14, "(max_passos): inteiro fora do alcance de 32 bits"},
      {2, "1e999", 3, "(d_externo): real fora do alcance de 64 bits"},
      {2, "nan", 3, "valor real ilegivel: \"nan\""},
      {2, "Infinity", 3, "valor real ilegivel"},
      {2, ",5", 3, "valor ausente"},
      {0, "'sem fim", 1, "(titulo): texto sem o ' de fechamento"},
      {3, std::string("1\0x", 3), 4, "valor real ilegivel: \"1\\x00x\""},
  };
  for (const Caso& c : casos) {
    auto v = valores_validos();
    v[c.linha] = c.texto;
    std::string conteudo;
    for (auto& s : v) conteudo += s + "\n";
    try {
      ler(conteudo);
      ADD_FAILURE() << "no error for " << c.palavras;
    } catch (const ErroES& e) {
      std::string m = e.what();
      EXPECT_NE(m.find("entrada.txt, linha " + std::to_string(c.linha_msg) + " "), std::string::npos) << m;
      EXPECT_NE(m.find(c.palavras), std::string::npos) << m;
      EXPECT_EQ(e.codigo_saida(), kSaidaErroEntrada);
    }
  }
}

TEST(Parametros, FimDoArquivoNomeiaOValorQueFalta) {
  auto v = valores_validos();
  v.pop_back();
  try {
    ler(apoio::entrada(v));
    ADD_FAILURE();
  } catch (const ErroES& e) {
    EXPECT_NE(std::string(e.what()).find("linha 22 (prop): fim do arquivo antes do valor"),
              std::string::npos) << e.what();
  }
}

TEST(Parametros, ArquivoAusenteECriadoVazio) {
  apoio::DiretorioTemporario d;
  try {
    ler_parametros((d / "entrada.txt").string());
    ADD_FAILURE();
  } catch (const ErroES& e) {
    EXPECT_NE(std::string(e.what()).find("linha 1 (titulo): fim do arquivo"), std::string::npos);
  }
  EXPECT_TRUE(fs::exists(d / "entrada.txt"));
  EXPECT_EQ(fs::file_size(d / "entrada.txt"), 0u);
}

TEST(Parametros, DiretorioNoLugarDoArquivo) {
  apoio::DiretorioTemporario d;
  fs::create_directory(d / "entrada.txt");
  EXPECT_THROW(ler_parametros((d / "entrada.txt").string()), ErroES);
}

TabelaPQ tabela(const std::string& conteudo) {
  apoio::DiretorioTemporario d;
  apoio::escrever_arquivo(d / "tabela_pq.txt", conteudo);
  return ler_tabela_pq((d / "tabela_pq.txt").string());
}

TEST(TabelaPQ, Consulta) {
  TabelaPQ t = tabela("p n a\n1000000 0.3 5e-5\n3000000, 0.4, 6e-5 resto\n");
  ASSERT_EQ(t.n_linhas, 2);
  struct Caso {
    double p;
    double a, n;
  };
  const Caso casos[] = {{100000, 5e-5, 0.3}, {1000000, 5e-5, 0.3}, {2000000, 6e-5, 0.4},
                        {5000000, 6e-5, 0.4}, {std::nan(""), 6e-5, 0.4}};
  for (const Caso& c : casos) {
    ParametrosQueima q = consulta_tabela(t, c.p);
    EXPECT_EQ(q.a, c.a) << c.p;
    EXPECT_EQ(q.n, c.n) << c.p;
  }
}

TEST(TabelaPQ, LinhasForaDeOrdemEUmaLinhaSo) {
  TabelaPQ t = tabela("cab\n3000000 0.4 6e-5\n1000000 0.3 5e-5\n");
  EXPECT_EQ(consulta_tabela(t, 1000).a, 6e-5);
  EXPECT_EQ(consulta_tabela(t, 3000000).a, 6e-5);
  EXPECT_EQ(consulta_tabela(t, 3000001).a, 5e-5);
  TabelaPQ u = tabela("1 2 3\n2e6 0.5 7e-5\n");  // a header of numbers is still a header
  ASSERT_EQ(u.n_linhas, 1);
  EXPECT_EQ(consulta_tabela(u, 1).a, 7e-5);
  EXPECT_EQ(consulta_tabela(u, 1e9).n, 0.5);
}

TEST(TabelaPQ, LinhasVaziasNaoSaoLinhasEValoresContinuamNaLinhaSeguinte) {
  TabelaPQ t = tabela("cab\r\n1e6 0.3 5e-5\r\n\r\n  \t\r\n3e6 0.4 6e-5\r\n\r\n");
  ASSERT_EQ(t.n_linhas, 2);
  EXPECT_EQ(t.p_tab[1], 3e6);
  EXPECT_EQ(t.a_tab[1], 6e-5);
  // A row split over two lines still counts both lines, so pass two runs out.
  EXPECT_THROW(tabela("cab\n1e6 0.3\n5e-5\n"), ErroES);
}

TEST(TabelaPQ, Erros) {
  struct Caso {
    const char* conteudo;
    const char* palavras;
  };
  const Caso casos[] = {
      {"", "linha 1 (cabecalho): fim do arquivo"},
      {"so cabecalho\n", "nenhuma linha de dados"},
      {"cab\n1e6 x 5e-5\n", "linha 2 (n): valor real ilegivel: \"x\""},
      {"cab\n1e6 0.3 5e-5\n3e6 0.4\n", "(a): fim do arquivo antes do valor"},
      {"cab\n1e6 0.3 / 5e-5\n", "linha 2 (a): '/' antes do valor"},
  };
  for (const Caso& c : casos) {
    try {
      tabela(c.conteudo);
      ADD_FAILURE() << c.conteudo;
    } catch (const ErroES& e) {
      EXPECT_NE(std::string(e.what()).find(c.palavras), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("tabela_pq.txt"), std::string::npos);
    }
  }
}

TEST(TabelaPQ, NoMaximo10000Linhas) {
  std::string c = "cab\n";
  for (int j = 1; j <= 10001; ++j) c += std::to_string(j) + " 0.3 " + (j == 10001 ? "lixo" : "5e-5") + "\n";
  TabelaPQ t = tabela(c);
  EXPECT_EQ(t.n_linhas, 10000);
  EXPECT_EQ(t.p_tab.back(), 10000);
}

}  // namespace
