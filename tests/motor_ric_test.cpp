// --ric: a described motor written as an openMotor .ric and read back by this
// program's .ric reader to the same run, row by row and to the bit, for the
// peer's test motors (from their .ric and from motor files) and the shipped
// example; what the peer's file cannot hold told in a warning, or the file
// not written; the option's refusals. And a described motor written back as
// a motor file of this program, read back to the same run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "apoio.h"
#include "export/arquivo_motor.h"
#include "export/motor_ric.h"
#include "input/descricao_motor.h"
#include "input/motor.h"
#include "input/motor_arquivo.h"
#include "input/ric.h"

namespace {

std::filesystem::path dados(const std::string& nome) {
  return apoio::fonte() / "tests" / "dados" / "motores" / nome;
}

/// The motor as written and read back: the same rows, every field of each.
void mesma_corrida(const DescricaoMotor& motor) {
  const MotorRic ric = motor_ric(motor);
  ASSERT_FALSE(ric.texto.empty()) << ric.motivo;
  const DescricaoMotor lido = ler_ric_texto(motor.titulo + ".ric", ric.texto);
  ASSERT_EQ(lido.segmentos.size(), motor.segmentos.size());
  EXPECT_EQ(lido.propelente.nome, motor.propelente.nome);
  const apoio::CorridaEmMemoria a = apoio::correr_em_memoria(motor);
  const apoio::CorridaEmMemoria b = apoio::correr_em_memoria(lido);
  ASSERT_EQ(a.linhas.size(), b.linhas.size());
  for (std::size_t i = 0; i < a.linhas.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a.linhas[i].Fd, b.linhas[i].Fd);
    EXPECT_EQ(a.linhas[i].p, b.linhas[i].p);
    EXPECT_EQ(a.linhas[i].x, b.linhas[i].x);
    if (a.linhas[i].Fd != b.linhas[i].Fd) break;
  }
  EXPECT_EQ(a.simulacao.totais.impulso_total, b.simulacao.totais.impulso_total);
}

TEST(MotorRic, LidoDeVoltaAMesmaCorrida) {
  for (const char* f : {"simples.ric", "tabular.ric", "queima_topo.ric", "simples.txt",
                        "tabular_par.txt", "queima_topo.txt"}) {
    SCOPED_TRACE(f);
    mesma_corrida(ler_descricao_motor(dados(f).string()));
  }
  // The shipped example without its chamber, which the peer has no place
  // for; and a preset of the table with inhibited faces of each kind.
  std::string exemplo = apoio::ler_arquivo(apoio::fonte() / "examples" / "motores" /
                                           "knsb_tres_segmentos" / "motor.txt");
  exemplo = exemplo.substr(0, exemplo.find("[camara]"));
  mesma_corrida(ler_motor_texto("knsb.txt", exemplo));
  mesma_corrida(ler_motor_texto(
      "faces.txt",
      "[grao]\ntipo = BATES\nd_externo = 50 mm\nd_alma = 20 mm\ncomprimento = 80 mm\ninibidas = cabeca\n"
      "[grao]\ntipo = BATES\nd_externo = 50 mm\nd_alma = 20 mm\ncomprimento = 80 mm\ninibidas = ambas\n"
      "[grao]\ntipo = BATES\nd_externo = 50 mm\nd_alma = 25 mm\ncomprimento = 80 mm\ninibidas = bocal\n"
      "[propelente]\nnome = \"true\": 1.5\nmassa_especifica = 1.7 g/cm3\n[faixa]\np_min = 0\np_max = 1e8\na = 5e-5\nn = 0.3\n"
      "k = 1.2\nM = 30\nT = 2000\n[bocal]\ngarganta = 12 mm\nsaida = 30 mm\n"
      "[simulacao]\ndt = 0.0002 s\np_atm = 90000 Pa\n"));
}

// The motor file written from a described motor: the same run, every row.
TEST(ArquivoMotorEscrito, LidoDeVoltaAMesmaCorrida) {
  const std::filesystem::path exemplo =
      apoio::fonte() / "examples" / "motores" / "knsb_tres_segmentos" / "motor.txt";
  for (const std::string& f : {dados("simples.ric").string(), dados("queima_topo.txt").string(),
                              dados("tabular_par.txt").string(), exemplo.string()}) {
    SCOPED_TRACE(f);
    const DescricaoMotor motor = ler_descricao_motor(f);
    const DescricaoMotor lido = ler_motor_texto("m.txt", texto_arquivo_motor(motor));
    const apoio::CorridaEmMemoria a = apoio::correr_em_memoria(motor);
    const apoio::CorridaEmMemoria b = apoio::correr_em_memoria(lido);
    ASSERT_EQ(a.linhas.size(), b.linhas.size());
    for (std::size_t i = 0; i < a.linhas.size(); ++i) {
      ASSERT_EQ(a.linhas[i].Fd, b.linhas[i].Fd) << i;
      ASSERT_EQ(a.linhas[i].p, b.linhas[i].p) << i;
    }
  }
  DescricaoMotor com_cerquilha = ler_descricao_motor(dados("simples.ric").string());
  com_cerquilha.propelente.nome = "KNSB #2";
  EXPECT_THROW(texto_arquivo_motor(com_cerquilha), std::invalid_argument);
}

// The peer's motors of every shaped type, slag and erosion: written as a
// .ric, the same run; as a motor file, the same run of the motor without
// what the motor file has no key for (the thrust threshold, slag,
// erosion), which its comment names.
TEST(PortasEscritas, LidasDeVoltaAMesmaCorrida) {
  for (const char* f : {"finocyl_inibido.ric", "estrela.ric", "lua.ric", "grao_c.ric", "grao_d.ric",
                        "cruz.ric", "haste_tubo.ric", "personalizado.ric", "conico.ric",
                        "escoria.ric", "erosao.ric"}) {
    SCOPED_TRACE(f);
    const DescricaoMotor motor = ler_descricao_motor(dados(f).string());
    mesma_corrida(motor);
    const std::string texto = texto_arquivo_motor(motor);
    const DescricaoMotor lido = ler_motor_texto("m.txt", texto);
    ASSERT_EQ(lido.segmentos.size(), motor.segmentos.size());
    for (std::size_t i = 0; i < motor.segmentos.size(); ++i)
      EXPECT_EQ(lido.segmentos[i].tipo, motor.segmentos[i].tipo);
    EXPECT_EQ(lido.limiar_teia, motor.limiar_teia);
    EXPECT_NE(texto.find("# do .ric, que um arquivo de motor nao tem: limiar de empuxo"),
              std::string::npos);
    DescricaoMotor sem = motor;
    sem.limiar_empuxo = 0;
    sem.bocal.coef_escoria = 0;
    sem.bocal.coef_erosao = 0;
    const apoio::CorridaEmMemoria a = apoio::correr_em_memoria(sem);
    const apoio::CorridaEmMemoria b = apoio::correr_em_memoria(lido);
    ASSERT_EQ(a.linhas.size(), b.linhas.size());
    for (std::size_t i = 0; i < a.linhas.size(); ++i) {
      ASSERT_EQ(a.linhas[i].Fd, b.linhas[i].Fd) << i;
      ASSERT_EQ(a.linhas[i].p, b.linhas[i].p) << i;
    }
  }
}

TEST(MotorRic, OQueOParNaoTem) {
  const std::string base =
      "[grao]\ntipo = BATES\nd_externo = 50 mm\nd_alma = 20 mm\ncomprimento = 100 mm\n"
      "[propelente]\nnome = KNSB Nakka\n[bocal]\ngarganta = 10 mm\n";
  const struct {
    const char* nome;
    std::string texto;
    const char* motivo;    ///< part of why nothing is written, or null
    const char* deixado;   ///< part of what is left out, or null
  } casos[] = {
      {"sem saida", base, "o bocal nao tem saida", nullptr},
      {"embutido",
       "[grao]\ntipo = BATES\nd_externo = 50 mm\nd_alma = 20 mm\ncomprimento = 100 mm\n"
       "[propelente]\nembutido = 0\nmassa_especifica = 1750\na = 1e-4\nn = 0.32\n"
       "[bocal]\ngarganta = 10 mm\nsaida = 25 mm\n",
       "propelente embutido 0", nullptr},
      {"Cd", base + "saida = 25 mm\nCd = 0.95\n", nullptr, "Cd = 0.95"},
      {"camara", base + "saida = 25 mm\n[camara]\ncomprimento = 120 mm\n", nullptr, "a camara"},
      {"passo grosso", base + "saida = 25 mm\n[simulacao]\ndt = 0.001 s\n", nullptr, "dt = 0.001 s"},
      {"numericos", base + "saida = 25 mm\n[simulacao]\nrelax = 0.5\n", nullptr, "relax"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const MotorRic r = motor_ric(ler_motor_texto("m.txt", c.texto));
    if (c.motivo) {
      EXPECT_TRUE(r.texto.empty());
      EXPECT_NE(r.motivo.find(c.motivo), std::string::npos) << r.motivo;
    } else {
      ASSERT_FALSE(r.texto.empty());
      ASSERT_EQ(r.deixados.size(), 1u);
      EXPECT_NE(r.deixados[0].find(c.deixado), std::string::npos) << r.deixados[0];
    }
  }
}

TEST(MotorRic, Executavel) {
  apoio::DiretorioTemporario d;
  std::filesystem::create_directory(d / "output");
  std::filesystem::copy_file(dados("tabular.txt"), d / "tabular.txt");
  const apoio::Execucao e =
      apoio::executar_motor_sim(d.caminho(), {.argumentos = {"--motor", "tabular.txt", "--ric"}});
  EXPECT_EQ(e.status, 0) << e.erro;
  EXPECT_EQ(e.erro.find(".ric"), std::string::npos) << e.erro;
  EXPECT_EQ(apoio::ler_arquivo(d / "output" / "tabular.ric"),
            motor_ric(ler_motor_arquivo(dados("tabular.txt").string())).texto);

  // A motor the peer cannot hold: the run's files, a warning, no .ric.
  apoio::DiretorioTemporario s;
  std::filesystem::create_directory(s / "output");
  apoio::escrever_arquivo(s / "m.txt",
                          "[grao]\ntipo = BATES\nd_externo = 50 mm\nd_alma = 20 mm\ncomprimento = 100 mm\n"
                          "[propelente]\nnome = KNSB Nakka\n[bocal]\ngarganta = 10 mm\n");
  const apoio::Execucao f = apoio::executar_motor_sim(s.caminho(), {.argumentos = {"--motor", "m.txt", "--ric"}});
  EXPECT_EQ(f.status, 0) << f.erro;
  EXPECT_NE(f.erro.find("motor_sim: aviso: ./output/m.ric nao foi escrito: o bocal nao tem saida"),
            std::string::npos) << f.erro;
  EXPECT_TRUE(std::filesystem::exists(s / "output" / "m_resultados.txt"));
  EXPECT_FALSE(std::filesystem::exists(s / "output" / "m.ric"));

  // The option's refusals: nothing read or written.
  const struct {
    std::vector<std::string> argumentos;
    const char* trecho;
  } recusas[] = {
      {{"--ric"}, "--ric so vale com --motor"},
      {{"--motor", "m.txt", "--ric", "--varrer", "v.txt"}, "--varrer nao se combina com --eng, --csv nem --ric"},
  };
  for (const auto& r : recusas) {
    apoio::DiretorioTemporario v;
    const apoio::Execucao g = apoio::executar_motor_sim(v.caminho(), {.argumentos = r.argumentos});
    EXPECT_EQ(g.status, 2);
    EXPECT_NE(g.erro.find(r.trecho), std::string::npos) << g.erro;
    EXPECT_TRUE(std::filesystem::is_empty(v.caminho()));
  }
}

}  // namespace
