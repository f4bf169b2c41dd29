// The peer's own test motors of every shaped grain type against its
// figures: the propellant loaded (its published test set), and the total
// impulse and the peak pressure that Debian's openmotor 0.5.0 gives for the
// same files (its published test set gives the impulse too, as Isp times
// the mass loaded, to the same figures).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "apoio.h"
#include "input/motor.h"
#include "input/motor_arquivo.h"
#include "input/ric.h"
#include "platform/arquivo_texto.h"
#include "text/erro.h"
#include "report/resultados.h"

namespace {

struct Peer {
  const char* motor;  ///< tests/dados/motores/<motor>.ric
  const char* tipo;
  double massa;       ///< kg
  double impulso;     ///< N s
  double p_max;       ///< MPa
};

constexpr Peer kPeer[] = {
    {"grao_c", "C Grain", 0.1148, 223.4, 4.2812},
    {"personalizado", "Custom Grain", 1.0165, 2255.9, 5.6014},
    {"grao_d", "D Grain", 7.1695, 15423.4, 4.7513},
    {"finocyl_inibido", "Finocyl", 3.513, 7474.5, 5.7560},
    {"lua", "Moon Burner", 2.6077, 5457.7, 5.9762},
    {"haste_tubo", "Rod and Tube", 34.1487, 79267.9, 6.5852},
    {"estrela", "Star Grain", 0.5153, 1096.2, 5.7694},
    {"cruz", "X Core", 8.963, 19649.5, 6.1233},
    // Two cones, one widening toward the nozzle and one narrowing, on a
    // BATES: here 7041 N s and 6.250 MPa, the peer's core widening by
    // x cos(theta) where a cone burnt back by x widens by x / cos(theta).
    {"conico", "Conical", 3.1682, 7066.2, 6.3163},
    {"n2950", "Finocyl (a static test's motor)", 5.585, 11311.5, 5.7122},
    // Slag narrowing the throat (5.31 MPa with it left out) and erosion
    // widening it (5.59 MPa).
    {"escoria", "BATES, slagCoeff", 0.5393, 1115.7, 8.8374},
    {"erosao", "BATES, erosionCoeff", 4.8929, 11006.5, 4.8310},
};

double relativo(double a, double b) { return std::abs(a - b) / std::abs(b); }

// Bounds: the mass within 0.5 %, the peak pressure within 3 %, the impulse
// within 3 %. The peer's map (mapDim 750) counts its cells on a grid of
// 749 steps across as if of 750, so its areas are 0.27 % low, and its
// fronts reach the casing early (on the finocyl, its thrust falls at 17.4 mm
// burnt where the fins' corners reach the casing at 17.6 mm): the impulse
// here is 1.5 % to 2.8 % above the peer's on the shaped ports, within
// 0.5 % on the round ones.
TEST(MotoresDoPeer, TodosOsTiposDeGrao) {
  for (const Peer& p : kPeer) {
    SCOPED_TRACE(std::string(p.motor) + " (" + p.tipo + ")");
    const DescricaoMotor motor =
        ler_ric_arquivo((apoio::fonte() / "tests" / "dados" / "motores" /
                         (std::string(p.motor) + ".ric")).string());
    const apoio::CorridaEmMemoria c = apoio::correr_em_memoria(motor);
    const FigurasResultados f = figuras_resultados(c.motor, c.simulacao.totais);
    EXPECT_LT(relativo(f.massa_embarcada, p.massa), 0.005) << f.massa_embarcada;
    EXPECT_LT(relativo(c.simulacao.totais.impulso_total, p.impulso), 0.03)
        << c.simulacao.totais.impulso_total;
    EXPECT_LT(relativo(c.simulacao.totais.pressao_maxima / 1e6, p.p_max), 0.03)
        << c.simulacao.totais.pressao_maxima;
  }
}

// burnoutThrustThres: the burn ends once, past the peak pressure, the
// thrust falls to that fraction of its largest; the filling (whose thrust
// starts from 0) does not end it.
TEST(MotoresDoPeer, LimiarDeEmpuxoEncerraAQueima) {
  DescricaoMotor motor = ler_ric_arquivo(
      (apoio::fonte() / "tests" / "dados" / "motores" / "simples.ric").string());
  motor.limiar_empuxo = 0;
  const apoio::CorridaEmMemoria inteira = apoio::correr_em_memoria(motor);
  motor.limiar_empuxo = 0.999;
  const apoio::CorridaEmMemoria curta = apoio::correr_em_memoria(motor);
  const double t = curta.simulacao.totais.tempo_fim_queima;
  EXPECT_GT(t, 0.05);
  EXPECT_LT(t, 0.9 * inteira.simulacao.totais.tempo_fim_queima);
  EXPECT_GT(curta.simulacao.grao.Ab, 0);
}

// A key the reader does not know is told by name, not dropped.
TEST(MotoresDoPeer, ChaveDesconhecidaDoRicViraAviso) {
  const std::string caminho =
      (apoio::fonte() / "tests" / "dados" / "motores" / "simples.ric").string();
  std::string texto =
      ler_arquivo_texto(caminho, AberturaTexto{false, "", nullptr}).conteudo;
  EXPECT_TRUE(ler_ric_texto("s.ric", texto).nao_modelado.empty());
  texto.replace(texto.find("    ambPressure"), 0, "    hybridOxidizer: 2\n");
  const DescricaoMotor m = ler_ric_texto("s.ric", texto);
  ASSERT_EQ(m.nao_modelado.size(), 1u);
  EXPECT_NE(m.nao_modelado[0].find("data.config.hybridOxidizer"), std::string::npos);
}

// The shaped types in the motor file: their keys, a drawn port in a unit,
// and a missing key of a type named with its line.
TEST(MotoresDoPeer, TiposDePortaNoArquivoDeMotor) {
  const std::string resto =
      "[propelente]\nembutido = 0\nmassa_especifica = 1750\na = 1e-4\nn = 0.32\n"
      "[bocal]\ngarganta = 10 mm\n";
  const DescricaoMotor m = ler_motor_texto(
      "m.txt",
      "[grao]\ntipo = finocyl\nd_externo = 98 mm\nd_alma = 30 mm\ncomprimento = 150 mm\n"
      "aletas = 6\nlargura_aleta = 4 mm\ncomprimento_aleta = 12 mm\naletas_invertidas = nao\n"
      "[grao]\ntipo = personalizado\nd_externo = 98 mm\ncomprimento = 100 mm\n"
      "poligono = -10 -10, 10 -10, 10 10, -10 10 mm\npoligono = 20 0, 30 0, 25 5 mm\n" +
          resto);
  ASSERT_EQ(m.segmentos.size(), 2u);
  EXPECT_EQ(m.segmentos[0].tipo, TipoSegmento::finocyl);
  EXPECT_EQ(m.segmentos[0].porta.aletas, 6);
  EXPECT_DOUBLE_EQ(m.segmentos[0].porta.comprimento_aleta, 0.012);
  ASSERT_EQ(m.segmentos[1].porta.poligonos.size(), 2u);
  EXPECT_DOUBLE_EQ(m.segmentos[1].porta.poligonos[1].x[1], 0.03);
  try {
    ler_motor_texto("m.txt", "[grao]\ntipo = estrela\nd_externo = 98 mm\ncomprimento = 1\n"
                             "pontas = 5\nlargura_ponta = 5 mm\n" + resto);
    ADD_FAILURE() << "sem comprimento_ponta";
  } catch (const ErroES& e) {
    EXPECT_NE(std::string(e.what()).find("comprimento_ponta"), std::string::npos) << e.what();
  }
}

// The picture of a shaped port: its fronts' points at six distances and
// its image; a motor of round cores draws none.
TEST(MotoresDoPeer, FiguraDaPorta) {
  apoio::DiretorioTemporario d({"output"});
  const auto motores = apoio::fonte() / "tests" / "dados" / "motores";
  std::filesystem::copy_file(motores / "finocyl_inibido.ric", d / "f.ric");
  std::filesystem::copy_file(motores / "simples.ric", d / "s.ric");
  const apoio::Execucao e =
      apoio::executar_motor_sim(d.caminho(), {.argumentos = {"--motor", "f.ric"}});
  ASSERT_EQ(e.status, 0) << e.erro;
  std::istringstream dados(apoio::ler_arquivo(d / "output" / "f_porta_finocyl.txt"));
  std::set<int> frentes;
  double x = 0, y = 0;
  int f = 0;
  while (dados >> x >> y >> f) {
    frentes.insert(f);
    EXPECT_LE(x * x + y * y, 41.53 * 41.53 + 1e-6);
  }
  EXPECT_EQ(frentes, (std::set<int>{0, 1, 2, 3, 4, 5}));
  if (!apoio::gnuplot_no_path()) GTEST_SKIP() << "sem gnuplot no PATH";
  EXPECT_EQ(apoio::tamanho_png(apoio::ler_arquivo(d / "output" / "f_porta_finocyl.png")),
            (std::pair<std::uint32_t, std::uint32_t>{900, 900}));
  ASSERT_EQ(apoio::executar_motor_sim(d.caminho(), {.argumentos = {"--motor", "s.ric"}}).status,
            0);
  for (const auto& a : std::filesystem::directory_iterator(d / "output"))
    EXPECT_EQ(a.path().filename().string().find("s_porta"), std::string::npos);
}

}  // namespace
