// The results report, line by line, and the total-impulse class at its bounds.
#include "report/resultados.h"


#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apoio.h"
#include "text/erro.h"

namespace fs = std::filesystem;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

/// Runs each test inside a scratch directory that has an output/ folder.
class Relatorio : public ::testing::Test {
 protected:
  std::vector<std::string> linhas(const std::string& nome) {
    return apoio::linhas_crlf(apoio::ler_arquivo(dir_ / ("output/" + nome)));
  }

  apoio::DiretorioDeTrabalho dir_{"output"};
};

std::string titulo128(const std::string& t) {
  std::string r = t;
  r.resize(128, ' ');
  return r;
}

/// The small tubular motor, with a propellant whose numbers are easy to
/// follow by hand.
MotorEspecificado parametros_tubo() {
  MotorEspecificado p = apoio::especificado_knsu_tubular();
  p.rho_p = 1800;
  p.a = 2.5e-5;
  p.n = 0.3;
  p.max_passos = 10000;
  p.max_iter = 100;
  p.Et = 0.9;
  return p;
}

/// 15 N s in 1 s, 0.2 s of it tail-off; S dt = 0.1 kg ejected.
TotaisSimulacao totais_simples() {
  TotaisSimulacao t;
  t.impulso_total = 15;
  t.soma_fluxo_massa = 100;
  t.integral_pressao = 5e6;
  t.empuxo_maximo = 25;
  t.pressao_maxima = 8e6;
  t.tempo_final = 1.0;
  t.tempo_fim_queima = 0.8;
  return t;
}

TEST_F(Relatorio, ExecucaoConferidaAMao) {
  escrever_resultados(apoio::motor(parametros_tubo()), totais_simples());
  // Loaded mass: pi/4 * 0.1 m * (0.05^2 - 0.02^2) m2 * 1800 kg/m3.
  const std::vector<std::string> esperado = {
      "",
      "::: PARAMETROS DE ENTRADA DA SIMULA\xc7\xc3O :::",
      "",
      "'teste' :: Titulo (At\xe9 128 caracteres)",
      " 1.000E-02 :: Di\xe2metro da garganta (m)",
      " 5.000E-02 :: Di\xe2metro externo do gr\xe3o (m)",
      " 2.000E-02 :: Di\xe2metro da alma do gr\xe3o (m)",
      " 1.000E-01 :: Comprimento do gr\xe3o (m)",
      "         2 :: grao (1 = cil\xedndrico (queima cigarro), 2 = tubular (queima interna), "
      "3 = tubular (queima em toda superf\xed" "cie), 4 = taxa de ativa\xe7\xe3o constante (de "
      "fora pra dentro), 5 = Cilindrico com superf\xed" "cie externa (externa+coroas) "
      "desinibidas, 6 = Tubular com coroas desinibidas)",
      "         0 :: P/ grao tipo 4: Frequencia para criacao da animacao gif (freq = 0 para "
      "desabilitar)",
      " 0.000E+00 :: P/ grao tipo 4: Taxa de ativa\xe7\xe3o do gr\xe3o-propelente (m/s)",
      " 1.800E+03 :: Massa espec\xed" "fica do propelente antes da queima(kg/m3)",
      " 2.500E-05 :: a = m/s/Pa, Par\xe2metros da taxa de queima do propelente r=a*p^n",
      " 3.000E-01 :: n = adim, Par\xe2metros da taxa de queima do propelente r=a*p^n",
      " 1.013E+05 :: Press\xe3o atmosf\xe9rica (Pa)",
      " 1.000E-03 :: Passo de tempo (s)",
      "     10000 :: Numero m\xe1ximo de passos no tempo",
      "       100 :: Numero m\xe1ximo de itera\xe7\xf5" "es para o ponto do calculado",
      " 1.000E+00 :: Toler\xe2ncia para cada ponto calculado",
      " 5.000E-01 :: relax  = Fator de relaxamento do metodo da bisse\xe7\xe3o",
      " 1.000E+03 :: ho  = Passo inicial do chute ",
      " 9.500E-01 :: Cd = Coeficiente de Descarga",
      " 9.000E-01 :: Et = Efici\xeancia da temperatura adiab\xe1tica de chama",
      "         0 :: tab_pq = 0: N\xe3o usa tabela dos par\xe0metros da taxa de queima, 1: usa",
      "         0 :: prop: 0=KNSu 65/35, 1=Polvora Bandeirante (150/50/20), 2=KNSu 60/40, "
      "3=KNSu 70/30",
      "",
      "::: RESULTADOS DA SIMULA\xc7\xc3O :::",
      "",
      "",
      "",
      "     1.000000000000000E-01 = Massa de g\xe1s ejetada ",
      "",
      "     2.968805057642355E-01 = Massa total embarcada de propelente no motor ",
      "",
      "",
      "",
      "CLASSE: D - 0.15D+02",
      "",
      "     Tempo de queima total (s)     =      0.1000D+01",
      "     Tempo de despressuriza\xe7\xe3o (s) =      0.2000D+00",
      "     Empuxo m\xe9" "dio (N)              =      0.1500D+02",
      "     Empuxo m\xe1ximo (N)             =      0.2500D+02",
      "     Impulso total (N.s)           =      0.1500D+02",
      "     Press\xe3o m\xe9" "dia (bar)           =      0.5000D+02",
      "     Press\xe3o m\xe1xima (bar)          =      0.8000D+02",
      "     Impulso espec\xed" "fico (s)        =      0.1530D+02",
      "     Velocidade de eje\xe7\xe3o efetiva m\xe9" "dia (m/s)  =      0.1500D+03",
      "",
      "     :: Par\xe2metros baseados na massa de propelente embarcada (real) :: ",
      "     Impulso espec\xed" "fico (s)        =      0.5152D+01",
      "     Velocidade de eje\xe7\xe3o efetiva m\xe9" "dia (m/s)  =      0.5053D+02",
      "",  // what follows the last CR LF
  };
  const std::vector<std::string> obtido = linhas("teste_resultados.txt");
  ASSERT_EQ(obtido.size(), esperado.size());
  for (std::size_t i = 0; i < esperado.size(); ++i)
    EXPECT_EQ(obtido[i], esperado[i]) << "line " << i + 1;
}

// The loaded mass keeps each grain type's order of evaluation: for this tube
// the two orders differ in the sixteenth digit.
TEST_F(Relatorio, MassaEmbarcadaPorTipoDeGrao) {
  struct Caso {
    int grao;
    const char* linha;
  };
  const Caso casos[] = {
      {1, "     1.443687488030654E-01 = Massa total embarcada de propelente no motor "},
      {5, "     1.443687488030654E-01 = Massa total embarcada de propelente no motor "},
      {2, "     2.305889737826739E-02 = Massa total embarcada de propelente no motor "},
      {3, "     2.305889737826739E-02 = Massa total embarcada de propelente no motor "},
      {4, "     2.305889737826740E-02 = Massa total embarcada de propelente no motor "},
      {6, "     2.305889737826740E-02 = Massa total embarcada de propelente no motor "},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE("grao " + std::to_string(c.grao));
    MotorEspecificado p = parametros_tubo();
    p.grao = c.grao;
    p.d_externo = 0.012;
    p.d_alma = 0.011;
    p.comprimento = 0.69;
    p.rho_p = 1850;
    escrever_resultados(apoio::motor(p), totais_simples());
    const std::vector<std::string> l = linhas("teste_resultados.txt");
    ASSERT_GT(l.size(), 32u);
    EXPECT_EQ(l[32], c.linha);
    EXPECT_EQ(l[36], "CLASSE: D - 0.15D+02");
  }
}

TEST_F(Relatorio, GraoForaDaTabelaNaoTemMassasEDivideMassaZero) {
  MotorEspecificado p = parametros_tubo();
  p.grao = 7;
  escrever_resultados(apoio::motor(p), totais_simples());
  const std::vector<std::string> l = linhas("teste_resultados.txt");
  ASSERT_EQ(l.size(), 45u);
  EXPECT_EQ(l[8].substr(0, 10), "         7");
  EXPECT_EQ(l[25], "");
  EXPECT_EQ(l[26], "::: RESULTADOS DA SIMULA\xc7\xc3O :::");
  EXPECT_EQ(l[27], "");
  EXPECT_EQ(l[28], "");
  EXPECT_EQ(l[29], "CLASSE: D - 0.15D+02");
  EXPECT_EQ(l[42], "     Impulso espec\xed" "fico (s)        =        Infinity");
  EXPECT_EQ(l[43], "     Velocidade de eje\xe7\xe3o efetiva m\xe9" "dia (m/s)  =        Infinity");
}

// max_passos below 1: no step, every total zero.
TEST_F(Relatorio, ExecucaoSemPassos) {
  MotorEspecificado p = parametros_tubo();
  p.max_passos = 0;
  escrever_resultados(apoio::motor(p), TotaisSimulacao{});
  const std::vector<std::string> l = linhas("teste_resultados.txt");
  ASSERT_EQ(l.size(), 52u);
  EXPECT_EQ(l[30], "     0.000000000000000E+00 = Massa de g\xe1s ejetada ");
  EXPECT_EQ(l[36], "CLASSE: Micro - NaN");
  const std::vector<std::string> valores = {
      "0.0000D+00", "0.0000D+00", "       NaN", "0.0000D+00", "0.0000D+00",
      "       NaN", "0.0000D+00", "       NaN", "       NaN",
  };
  for (std::size_t i = 0; i < valores.size(); ++i)
    EXPECT_EQ(l[38 + i].substr(l[38 + i].size() - 10), valores[i]) << "summary row " << i + 1;
  EXPECT_EQ(l[49].substr(l[49].size() - 15), "     0.0000D+00");
  EXPECT_EQ(l[50].substr(l[50].size() - 15), "     0.0000D+00");
}

TEST_F(Relatorio, TituloAparadoNomeiaOArquivo) {
  struct Caso {
    const char* titulo;
    const char* arquivo;
    const char* linha;
  };
  const Caso casos[] = {
      {"   motor a b  ", "motor a b_resultados.txt",
       "'motor a b' :: Titulo (At\xe9 128 caracteres)"},
      {"", "_resultados.txt", "'' :: Titulo (At\xe9 128 caracteres)"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.titulo);
    MotorEspecificado p = parametros_tubo();
    p.titulo = titulo128(c.titulo);
    escrever_resultados(apoio::motor(p), totais_simples());
    const std::vector<std::string> l = linhas(c.arquivo);
    ASSERT_GT(l.size(), 4u);
    EXPECT_EQ(l[3], c.linha);
  }
}

TEST(RelatorioSemSaida, FaltaDeOutputEhErroES) {
  apoio::DiretorioDeTrabalho dir;
  EXPECT_THROW(escrever_resultados(apoio::motor(parametros_tubo()), totais_simples()), ErroES);
}

TEST(ClasseImpulso, LimitesDaTabela) {
  struct Caso {
    double impulso;
    double empuxo_medio;
    const char* classe;
  };
  const Caso casos[] = {
      {15, 15, "D - 0.15D+02"},
      {0.5, 0.5, "1/4 A - 0.50D+00"},
      {12000, 1200, "0.12D+04"},
      {0.3125, 0.3125, "Micro - 0.31D+00"},
      {std::nextafter(0.3125, kInf), 1, "1/4 A - 0.10D+01"},
      {1.25, 1, "1/2 A - 0.10D+01"},
      {2.5, 2.5, "A - 0.25D+01"},
      {std::nextafter(2.5, kInf), 2.5, "B - 0.25D+01"},
      {5120, 512, "L - 0.51D+03"},
      {5120.5, 512, "M - 0.51D+03"},
      {10200, 1020, "M - 0.10D+04"},
      {std::nextafter(10200.0, kInf), 1020, "0.10D+04"},
      {0, 0, "Micro - 0.00D+00"},
      {-3, -3, "Micro - -0.30D+01"},
      {0, kNaN, "Micro - NaN"},
      {kNaN, 5, "0.50D+01"},
      {kNaN, kNaN, "NaN"},
      {kInf, kInf, "Infinity"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(classe_impulso(c.impulso, c.empuxo_medio), c.classe)
        << "I = " << c.impulso << ", F = " << c.empuxo_medio;
}

}  // namespace
