// The four files a user writes read their items and numbers alike: the same
// slip gets the same wording in entrada.txt, tabela_pq.txt, the motor file
// and the sweep file, a decimal comma is found the same way, and a unit is
// the one table's in the motor file and the .ric.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "apoio.h"
#include "input/leitor.h"
#include "input/motor_arquivo.h"
#include "input/parametros.h"
#include "input/tabela_pq.h"
#include "sweep/arquivo_varredura.h"
#include "text/erro.h"
#include "text/lexico.h"

namespace {

std::string entrada_com(apoio::Valor campo, const std::string& valor) {
  std::vector<std::string> v = apoio::motor_knsu_tubular();
  v[campo] = valor;
  return apoio::entrada(v);
}

std::string motor_com(const std::string& grao, const std::string& simulacao) {
  return "[grao]\ntipo = BATES\nd_externo = 50 mm\n" + grao +
         "comprimento = 100 mm\n[propelente]\nnome = KNSB Nakka\n[bocal]\ngarganta = 10 mm\n"
         "[simulacao]\n" + simulacao;
}

/// The reason of the ErroES that `ler` throws, with the text it names.
std::string motivo_de(const std::function<void()>& ler, std::string& texto) {
  try {
    ler();
  } catch (const ErroES& e) {
    texto = e.texto;
    return e.motivo;
  }
  return "(nenhum erro)";
}

TEST(Lexico, AMesmaFalhaTemAMesmaRedacaoEmCadaArquivo) {
  struct Leitor {
    const char* arquivo;
    bool inteiro;  ///< the slip stands where an integer is read
    std::function<void(const std::string&)> ler;
  };
  const Leitor leitores[] = {
      {"entrada.txt", false,
       [](const std::string& s) {
         LeitorValores f("entrada.txt", entrada_com(apoio::kDExterno, s));
         ler_parametros(f);
       }},
      {"entrada.txt", true,
       [](const std::string& s) {
         LeitorValores f("entrada.txt", entrada_com(apoio::kMaxPassos, s));
         ler_parametros(f);
       }},
      {"tabela_pq.txt", false,
       [](const std::string& s) {
         LeitorValores f("tabela_pq.txt", "p n a\n1e6 0.3 " + s + "\n");
         ler_tabela_pq(f);
       }},
      {"motor", false,
       [](const std::string& s) { ler_motor_texto("m.txt", motor_com("d_alma = " + s + " mm\n", "")); }},
      {"motor", true,
       [](const std::string& s) {
         ler_motor_texto("m.txt", motor_com("d_alma = 20 mm\n", "max_passos = " + s + "\n"));
       }},
      {"varredura", false, [](const std::string& s) { ler_varredura("v.txt", "d_alma = " + s + "\n"); }},
      {"varredura", true, [](const std::string& s) { ler_varredura("v.txt", "max_passos = " + s + "\n"); }},
  };
  const struct {
    bool inteiro;
    const char* escrito;
    const char* motivo;
  } falhas[] = {
      {false, "0.02x", kRealIlegivel},
      {false, "1e999", kRealForaDoAlcance},
      {false, "1D", kRealIlegivel},
      {true, "2.5", kInteiroIlegivel},
      {true, "99999999999", kInteiroForaDoAlcance},
  };
  for (const Leitor& l : leitores)
    for (const auto& f : falhas) {
      if (f.inteiro != l.inteiro) continue;
      SCOPED_TRACE(std::string(l.arquivo) + ": " + f.escrito);
      std::string texto;
      EXPECT_EQ(motivo_de([&] { l.ler(f.escrito); }, texto), f.motivo);
      // The motor file names the whole value, its unit included.
      EXPECT_EQ(texto.substr(0, std::string(f.escrito).size()), f.escrito);
    }
}

TEST(Lexico, UmValorAusenteTemAMesmaRedacaoEmCadaArquivo) {
  const struct {
    const char* arquivo;
    std::function<void()> ler;
  } casos[] = {
      {"entrada.txt",
       [] {
         LeitorValores f("entrada.txt", entrada_com(apoio::kDExterno, ",5"));
         ler_parametros(f);
       }},
      {"tabela_pq.txt",
       [] {
         LeitorValores f("tabela_pq.txt", "p n a\n1e6,,0.3 5e-5\n");
         ler_tabela_pq(f);
       }},
      {"motor", [] { ler_motor_texto("m.txt", motor_com("d_alma =\n", "")); }},
      {"varredura", [] { ler_varredura("v.txt", "d_alma =\n"); }},
      {"varredura, limite", [] { ler_varredura("v.txt", "limite p_max = bar\n"); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.arquivo);
    std::string texto;
    EXPECT_EQ(motivo_de(c.ler, texto).rfind(kValorAusente, 0), 0u);
  }
}

TEST(Lexico, VirgulaDecimal) {
  const struct {
    const char* linha;
    std::size_t fim;  ///< the end of the item that starts the line
    const char* virgula;
  } casos[] = {
      {"0,010 :: tol", 1, "0,010"},
      {"-0,3", 2, "-0,3"},
      {"20,5e6", 2, "20,5"},
      // A list and a value with a point, never a decimal comma.
      {"10, 5", 2, ""},
      {"0.02,0.05", 4, ""},
      {"+,5", 1, ""},
      {"7,", 1, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.linha);
    EXPECT_EQ(virgula_decimal(c.linha, 0, c.fim), c.virgula);
  }
}

// A unit is the one table's wherever it is written: a foot is 0.3048 m
// exactly in the motor file as in a .ric's dxfUnit, and an inch 0.0254 m.
TEST(Lexico, UnidadesDaUmaTabela) {
  const struct {
    const char* valor;
    double esperado;
  } casos[] = {
      {"0.25 ft", 0.0762}, {"1 ft", 0.3048}, {"2 in", 0.0508}, {"2 pol", 0.0508},
      {"20 mm", 0.02},     {"2 cm", 0.02},   {"0.05", 0.05},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.valor);
    const DescricaoMotor m = ler_motor_texto(
        "m.txt", "[grao]\ntipo = BATES\nd_externo = " + std::string(c.valor) +
                     "\nd_alma = 1 mm\ncomprimento = 100 mm\n[propelente]\nnome = KNSB Nakka\n"
                     "[bocal]\ngarganta = 0.5 mm\n");
    EXPECT_EQ(m.segmentos[0].d_externo, c.esperado);
  }
  const NumeroComUnidade lido = separar_unidade("20 \t mm");
  EXPECT_EQ(lido.numero, "20");
  EXPECT_EQ(lido.unidade, "mm");
  std::string texto;
  EXPECT_EQ(motivo_de([] { ler_motor_texto("m.txt", motor_com("d_alma = 20 kPa\n", "")); }, texto),
            "unidade desconhecida para esta chave (aceitas: m, cm, mm, pol, in, ft)");
}

}  // namespace
