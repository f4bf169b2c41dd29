// A motor file in a builder's terms: the named propellants of the shipped
// table (chosen by either name, overridden key by key, listed by
// --propelentes as motor-file text that reads back to the same propellant),
// against the peer's own KNSB motor.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "apoio.h"
#include "input/motor.h"
#include "input/motor_arquivo.h"
#include "input/propelentes_nomeados.h"
#include "report/resultados.h"
#include "text/erro.h"

namespace {

std::string dados(const std::string& nome) {
  return (apoio::fonte() / "tests" / "dados" / "motores" / nome).string();
}

double relativo(double a, double b) { return std::abs(a - b) / std::abs(b); }

std::string trocar(std::string texto, const std::string& de, const std::string& para) {
  const std::size_t i = texto.find(de);
  EXPECT_NE(i, std::string::npos) << de;
  if (i != std::string::npos) texto.replace(i, de.size(), para);
  return texto;
}

/// A grain and a nozzle around the [propelente] given.
std::string motor_com(const std::string& propelente) {
  return "[grao]\ntipo = BATES\nd_externo = 50 mm\nd_alma = 20 mm\ncomprimento = 100 mm\n" +
         propelente + "[bocal]\ngarganta = 10 mm\n";
}

std::string erro_de(const std::string& texto) {
  try {
    ler_motor_texto("m.txt", texto);
  } catch (const ErroES& e) {
    EXPECT_EQ(e.codigo_saida(), 2);
    return e.what();
  }
  return "sem erro";
}

void mesmas_faixas(const PropelenteMotor& a, const PropelenteNomeado& b) {
  ASSERT_EQ(a.faixas.size(), b.faixas.size());
  for (std::size_t i = 0; i < a.faixas.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a.faixas[i].p_min, b.faixas[i].p_min);
    EXPECT_EQ(a.faixas[i].p_max, b.faixas[i].p_max);
    EXPECT_EQ(a.faixas[i].a, b.faixas[i].a);
    EXPECT_EQ(a.faixas[i].n, b.faixas[i].n);
    EXPECT_EQ(a.faixas[i].k, b.faixas[i].k);
    EXPECT_EQ(a.faixas[i].M, b.faixas[i].M);
    EXPECT_EQ(a.faixas[i].T, b.faixas[i].T);
  }
}

// Every preset by its name, by the peer's and in another case and spacing;
// its listing, pasted into a motor file, reads back to the same bits.
TEST(PropelenteNomeado, PorQualquerNomeEAListagemLidaDeVolta) {
  const std::string listagem = texto_propelentes();
  for (const PropelenteNomeado& p : propelentes_nomeados()) {
    SCOPED_TRACE(p.nome);
    std::string estranho = p.nome_par;
    for (char& c : estranho) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    estranho = "  " + trocar(estranho, " ", "   ") + " ";
    for (const std::string& nome : {std::string(p.nome), std::string(p.nome_par), estranho}) {
      SCOPED_TRACE(nome);
      const DescricaoMotor m = ler_motor_texto("m.txt", motor_com("[propelente]\nnome = " + nome + "\n"));
      EXPECT_EQ(m.propelente.rho, p.rho);
      mesmas_faixas(m.propelente, p);
    }
    // The preset's block of the listing, from its [propelente] to the next
    // preset's comments.
    const std::size_t inicio = listagem.find("[propelente]\nnome = " + std::string(p.nome) + "\n");
    ASSERT_NE(inicio, std::string::npos);
    const std::size_t fim = listagem.find("\n#", inicio);
    const std::string bloco = listagem.substr(inicio, fim == std::string::npos ? fim : fim + 1 - inicio);
    // With its own bands and density stated, the name changes nothing.
    const DescricaoMotor m = ler_motor_texto("m.txt", motor_com(bloco));
    EXPECT_EQ(m.propelente.rho, p.rho);
    mesmas_faixas(m.propelente, p);
  }
}

TEST(PropelenteNomeado, SobrescritoChaveAChave) {
  const PropelenteNomeado& knsb = *propelente_nomeado("KNSB Nakka");
  const DescricaoMotor m = ler_motor_texto(
      "m.txt", motor_com("[propelente]\nnome = KNSB Nakka\nmassa_especifica = 1.8 g/cm3\n"
                         "k = 1.2\nT = 1600 K\n"));
  EXPECT_DOUBLE_EQ(m.propelente.rho, 1800);
  ASSERT_EQ(m.propelente.faixas.size(), knsb.faixas.size());
  for (std::size_t i = 0; i < knsb.faixas.size(); ++i) {
    EXPECT_EQ(m.propelente.faixas[i].k, 1.2);
    EXPECT_EQ(m.propelente.faixas[i].T, 1600);
    EXPECT_EQ(m.propelente.faixas[i].M, knsb.faixas[i].M);
    EXPECT_EQ(m.propelente.faixas[i].a, knsb.faixas[i].a);
  }
  // Bands of the file's own replace the table's.
  const DescricaoMotor proprio = ler_motor_texto(
      "m.txt", motor_com("[propelente]\nnome = KNSB Nakka\n[faixa]\np_min = 0\np_max = 1e8\n"
                         "a = 5e-5\nn = 0.3\nk = 1.2\nM = 30\nT = 2000\n"));
  ASSERT_EQ(proprio.propelente.faixas.size(), 1u);
  EXPECT_EQ(proprio.propelente.faixas[0].a, 5e-5);
  EXPECT_EQ(proprio.propelente.rho, knsb.rho);
  // A built-in propellant keeps its own gas, whatever its name.
  const DescricaoMotor embutido = ler_motor_texto(
      "m.txt", motor_com("[propelente]\nnome = KNSB Nakka\nembutido = 0\nmassa_especifica = 1750\n"
                         "a = 1e-4\nn = 0.32\n"));
  EXPECT_TRUE(embutido.propelente.faixas.empty());
}

TEST(PropelenteNomeado, ErrosNomeiamALinhaEAChave) {
  const struct {
    const char* nome;
    std::string texto;
    const char* trecho;
  } casos[] = {
      {"k sem propelente da tabela", motor_com("[propelente]\nnome = meu\nmassa_especifica = 1800\nk = 1.2\n"),
       "m.txt, linha 9 (k): k, M e T no [propelente] valem so para um propelente da tabela"},
      {"M com faixas proprias",
       motor_com("[propelente]\nnome = KNDX Nakka\nM = 40\n[faixa]\np_min = 0\np_max = 1e8\n"
                 "a = 5e-5\nn = 0.3\nk = 1.2\nM = 30\nT = 2000\n"),
       "m.txt, linha 8 (M): as secoes [faixa] do arquivo substituem"},
      {"nome que nao esta na tabela", motor_com("[propelente]\nnome = KNSB Nakk\nmassa_especifica = 1800\n"),
       "motor_sim --propelentes"},
      {"k de uma faixa da tabela fora do alcance", motor_com("[propelente]\nnome = KNSU Nakka\nk = 1\n"),
       "(faixa 1: k): precisa ser maior que 1"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string e = erro_de(c.texto);
    EXPECT_NE(e.find(c.trecho), std::string::npos) << e;
  }
}

// The peer's tabular KNSB motor, its bands written out to seven digits,
// against the same motor naming the preset: the same run within the
// rounding of those digits and of the lowest band's bound (0.103 MPa written,
// 103425 Pa in the table).
TEST(PropelenteNomeado, MotorDoPeerPeloNome) {
  const DescricaoMotor escrito = ler_motor_arquivo(dados("tabular.txt"));
  std::string texto = apoio::ler_arquivo(dados("tabular.txt"));
  const std::size_t inicio = texto.find("[propelente]");
  const std::size_t fim = texto.find("[bocal]");
  ASSERT_NE(inicio, std::string::npos);
  ASSERT_NE(fim, std::string::npos);
  texto.replace(inicio, fim - inicio, "[propelente]\nnome = KNSB Nakka\n\n");
  const DescricaoMotor nomeado = ler_motor_texto("tabular.txt", texto);
  const apoio::CorridaEmMemoria a = apoio::correr_em_memoria(parametros_do_motor(escrito));
  const apoio::CorridaEmMemoria b = apoio::correr_em_memoria(parametros_do_motor(nomeado));
  const FigurasResultados fa = figuras_resultados(a.parametros, a.simulacao.totais);
  const FigurasResultados fb = figuras_resultados(b.parametros, b.simulacao.totais);
  EXPECT_EQ(fa.massa_embarcada, fb.massa_embarcada);
  EXPECT_LT(relativo(fb.impulso_total, fa.impulso_total), 2e-3) << fb.impulso_total;
  EXPECT_LT(relativo(fb.pressao_maxima, fa.pressao_maxima), 2e-3) << fb.pressao_maxima;
}

TEST(PropelenteNomeado, OpcaoListaATabela) {
  apoio::DiretorioTemporario d;
  const apoio::Execucao e = apoio::executar_motor_sim(d.caminho(), {.argumentos = {"--propelentes"}});
  EXPECT_EQ(e.status, 0) << e.erro;
  EXPECT_EQ(e.saida, texto_propelentes());
  EXPECT_TRUE(e.erro.empty()) << e.erro;
  EXPECT_TRUE(std::filesystem::is_empty(d.caminho()));
}

}  // namespace
