// The sweep file: lists, evenly spaced ranges, comments, the case numbering,
// and every error naming its line.
#include "sweep/arquivo_varredura.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sweep/caso.h"
#include "text/erro.h"

namespace {

TEST(ArquivoVarredura, ListasFaixasEComentarios) {
  const Varredura v = ler_varredura(
      "v.txt",
      "# uma varredura\n"
      "\n"
      "d_alma = 0.008, 0.009 0.010 / 0.5 o resto da linha e comentario\r\n"
      "  comprimento = 0.1:0.2:3   tres valores de 0.1 a 0.2\n"
      "grao = 2:6:3 os tipos 2, 4 e 6\n"
      "Cd = 0.9 coeficiente 7 (o 7 vem depois do comentario)\n"
      "a = 1.5D-4\n"
      "limite p_max = 8e6 (Pa: a unit in brackets is a comment)\n"
      "limite porta_garganta = 2\n"
      "limite fluxo_massa = 1400\n"
      "alvo p_max = 6e6 [0.004:0.02]\n");
  ASSERT_EQ(v.eixos.size(), 5u);
  EXPECT_EQ(v.eixos[0].campo->nome, "d_alma");
  EXPECT_EQ(v.eixos[0].valores, (std::vector<double>{0.008, 0.009, 0.010}));
  EXPECT_EQ(v.eixos[0].linha, 3);
  // The ends exactly as written, the middle one evenly spaced.
  EXPECT_EQ(v.eixos[1].valores, (std::vector<double>{0.1, 0.1 + (0.2 - 0.1) * 1.0 / 2.0, 0.2}));
  EXPECT_EQ(v.eixos[2].valores, (std::vector<double>{2, 4, 6}));
  EXPECT_EQ(v.eixos[3].valores, (std::vector<double>{0.9}));
  EXPECT_EQ(v.eixos[4].valores, (std::vector<double>{1.5e-4}));
  EXPECT_EQ(v.casos, 27);
  EXPECT_EQ(v.limites.p_max, 8e6);
  EXPECT_EQ(v.limites.porta_garganta, 2);
  EXPECT_EQ(v.limites.fluxo_massa, 1400);
  ASSERT_TRUE(v.alvo);
  EXPECT_EQ(v.alvo->p_max, 6e6);
  EXPECT_TRUE(v.alvo->com_intervalo);
  EXPECT_EQ(v.alvo->de, 0.004);
  EXPECT_EQ(v.alvo->ate, 0.02);
}

TEST(ArquivoVarredura, VirgulasQueSeparamEFaixasNosExtremos) {
  const Varredura v = ler_varredura("v.txt",
                                    "d_garganta = 0.010,0.012, 0.014\n"
                                    "prop = 0,2\n"  // an integer has no decimal comma
                                    "comprimento = -1e308:1e308:3 -5e307:5e307:5\n");
  ASSERT_EQ(v.eixos.size(), 3u);
  EXPECT_EQ(v.eixos[0].valores, (std::vector<double>{0.010, 0.012, 0.014}));
  EXPECT_EQ(v.eixos[1].valores, (std::vector<double>{0, 2}));
  // The span of the ends overflows: the points are weighed apart, never
  // infinite, the middle of a symmetric range exactly 0.
  EXPECT_EQ(v.eixos[2].valores,
            (std::vector<double>{-1e308, 0, 1e308, -5e307, -2.5e307, 0, 2.5e307, 5e307}));
}

TEST(ArquivoVarredura, SemLinhasUmCaso) {
  const Varredura v = ler_varredura("v.txt", "# nada varia\n\n");
  EXPECT_TRUE(v.eixos.empty());
  EXPECT_EQ(v.casos, 1);
  EXPECT_FALSE(v.alvo);
}

TEST(ArquivoVarredura, CasosNaOrdemDasLinhasAUltimaMaisRapida) {
  const Varredura v = ler_varredura("v.txt",
                                    "d_garganta = 0.01 0.02\n"
                                    "grao = 1 2 3\n"
                                    "n = 0.3 0.4\n");
  ASSERT_EQ(v.casos, 12);
  Parametros base;
  base.rho_p = 1750;
  struct Caso {
    std::int64_t caso;
    double d_garganta;
    std::int32_t grao;
    double n;
  } casos[] = {
      {1, 0.01, 1, 0.3}, {2, 0.01, 1, 0.4}, {3, 0.01, 2, 0.3},
      {7, 0.02, 1, 0.3}, {12, 0.02, 3, 0.4},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    const MotorEspecificado p =
        std::get<MotorEspecificado>(motor_do_caso(motor_da_entrada(base), v, c.caso).tipo);
    EXPECT_EQ(p.d_garganta, c.d_garganta);
    EXPECT_EQ(p.grao, c.grao);
    EXPECT_EQ(p.n, c.n);
    EXPECT_EQ(p.rho_p, 1750);  // what does not vary stays as the base
  }
}

TEST(ArquivoVarredura, CadaErroNomeiaALinha) {
  struct Caso {
    const char* conteudo;
    int linha;
    const char* trecho;
  } casos[] = {
      {"d_garganta = 0.01\nvazao = 1\n", 2, "campo ou diretiva desconhecida: \"vazao\""},
      {"\n# titulo\n  titulo = 'x'\n", 3, "(titulo): o titulo nao varia"},
      {"d_garganta 0.01\n", 1, "falta o '='"},
      {"= 0.01\n", 1, "campo ou diretiva desconhecida"},
      {"d_garganta = 0.01 0.0x2\n", 1, "valor real ilegivel: \"0.0x2\""},
      // A decimal comma, as a Brazilian user types it, would be the list 0, 10.
      {"d_garganta = 0,010 0,012\n", 1,
       "(d_garganta): virgula decimal: use ponto (uma lista se separa por brancos ou por ', '): "
       "\"0,010\""},
      {"d_alma = 0.02\nlimite p_max = 20,5\n", 2, "(limite p_max): virgula decimal: use ponto"},
      {"n = -0,3\n", 1, "virgula decimal: use ponto"},
      // A unit after the values is never read as the comment.
      {"alvo p_max = 6 bar\n", 1,
       "(alvo p_max): unidade depois do valor: os valores sao em Pa e m, sem unidade: \"bar\""},
      {"comprimento = 0.08 0.1 MM\n", 1, "(comprimento): unidade depois do valor"},
      {"limite p_max = 6e6 psi a cada\n", 1, "unidade depois do valor: os valores sao em Pa e m, sem unidade: \"psi\""},
      {"grao = 2 2.5\n", 1, "(grao): valor inteiro ilegivel: \"2.5\""},
      {"d_garganta = diametro\n", 1, "(d_garganta): valor ausente"},
      {"d_garganta =\n", 1, "(d_garganta): valor ausente"},
      {"n = 0.3:0.4:0\n", 1, "n menor que 1: \"0.3:0.4:0\""},
      {"n = 0.3:0.4:-2\n", 1, "n menor que 1"},
      {"n = 0.3:0.4\n", 1, "a forma e de:ate:n"},
      {"n = 0.3:0.4:2.5\n", 1, "valor inteiro ilegivel: \"2.5\""},
      {"grao = 1:6:4\n", 1, "nao sao todos inteiros"},
      {"d_garganta = 1e999\n", 1, "real fora do alcance de 64 bits"},
      {"max_passos = 99999999999\n", 1, "inteiro fora do alcance de 32 bits"},
      {"a = 1:2:20000000\n", 1, "mais de 10000000 casos"},
      {"a = 1:2:10000\n\nn = 1:2:1001\n", 3, "mais de 10000000 casos (10010000)"},
      {"a = 1 2\nn = 1\na = 3\n", 3, "(a): campo repetido (ja na linha 1)"},
      {"alvo p_max = 6e6\nd_garganta = 0.01\n", 2, "o alvo da linha 1 o resolve"},
      {"d_garganta = 0.01\nalvo p_max = 6e6\n", 2, "ja varia na linha 1"},
      {"alvo t_queima = 1\n", 1, "alvo desconhecido"},
      {"alvo = 1\n", 1, "falta o nome depois de alvo"},
      {"alvo p_max = 6e6 0.02:0.01\n", 1, "intervalo de d_garganta invalido"},
      {"alvo p_max = 6e6 0:0.01\n", 1, "intervalo de d_garganta invalido"},
      {"alvo p_max = 6e6 0.01\n", 1, "a forma e de:ate"},
      {"alvo p_max = 6e6\nalvo p_max = 5e6\n", 2, "alvo repetido (ja na linha 1)"},
      {"limite vazao = 3\n", 1, "limite desconhecido"},
      {"limite p_max = Pa\n", 1, "(limite p_max): valor ausente"},
      {"limite p_max = 1 2\n", 1, "valor a mais: \"2\""},
      {"limite p_max = 1\nlimite p_max = 2\n", 2, "limite repetido"},
      // A byte-order mark is skipped; CR LF, LF and a lone CR each end a line.
      {"\xEF\xBB\xBF" "d_garganta = 0.01\rvazao = 1\r\n", 2, "campo ou diretiva desconhecida: \"vazao\""},
      {"d_garganta = 0.01\r\n\r\rn = 0.3\nn = 0.4\r\n", 5, "(n): campo repetido (ja na linha 4)"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.conteudo);
    try {
      ler_varredura("v.txt", c.conteudo);
      ADD_FAILURE() << "sem erro";
    } catch (const ErroES& e) {
      EXPECT_EQ(e.tipo, ErroES::Tipo::entrada);
      EXPECT_EQ(e.codigo_saida(), 2);
      EXPECT_EQ(e.linha, c.linha);
      const std::string m = e.what();
      EXPECT_EQ(m.rfind("motor_sim: v.txt, linha " + std::to_string(c.linha), 0), 0u) << m;
      EXPECT_NE(m.find(c.trecho), std::string::npos) << m;
    }
  }
}

}  // namespace
