// Sweeps of a described motor (--motor): every case is the motor its single
// run would run, checked as that run checks it. A case the single run
// refuses gets a row that says why and nothing simulated; the throat solve
// stays within what the motor allows; and a case counts the warnings its
// single run prints, whatever field it varies. The oracle is always the
// executable's single run of the same motor written out as a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "apoio.h"

namespace fs = std::filesystem;

namespace {

using Linhas = std::vector<std::vector<std::string>>;

Linhas ler_csv(const fs::path& caminho) {
  Linhas r;
  std::istringstream in(apoio::ler_arquivo(caminho));
  std::string linha;
  while (std::getline(in, linha)) {
    std::vector<std::string> campos;
    std::size_t inicio = 0;
    for (;;) {
      const std::size_t virgula = linha.find(',', inicio);
      campos.push_back(linha.substr(inicio, virgula - inicio));
      if (virgula == std::string::npos) break;
      inicio = virgula + 1;
    }
    r.push_back(campos);
  }
  return r;
}

std::size_t coluna(const Linhas& csv, const std::string& nome) {
  for (std::size_t c = 0; c < csv.at(0).size(); ++c)
    if (csv[0][c] == nome) return c;
  ADD_FAILURE() << "sem a coluna " << nome;
  return 0;
}

std::size_t contar(const std::string& texto, const std::string& parte) {
  std::size_t n = 0;
  for (std::size_t p = texto.find(parte); p != std::string::npos; p = texto.find(parte, p + 1))
    ++n;
  return n;
}

/// Every occurrence of `de` replaced; fails the test when there is none.
std::string trocar(std::string texto, const std::string& de, const std::string& para) {
  std::size_t p = texto.find(de);
  EXPECT_NE(p, std::string::npos) << de;
  while (p != std::string::npos) {
    texto.replace(p, de.size(), para);
    p = texto.find(de, p + para.size());
  }
  return texto;
}

/// The example motor of examples/motores/<pasta>/<arquivo>, as text.
std::string motor_exemplo(const std::string& pasta, const std::string& arquivo) {
  return apoio::ler_arquivo(apoio::fonte() / "examples" / "motores" / pasta / arquivo);
}

/// A scratch folder with output/ and the motor file written in it.
struct Pasta {
  apoio::DiretorioTemporario d{{"output"}};
  Pasta(const std::string& arquivo, const std::string& motor) {
    apoio::escrever_arquivo(d / arquivo, motor);
  }
};

apoio::Execucao varrer(const Pasta& p, const std::string& arquivo, const std::string& varredura,
                       std::vector<std::string> mais = {}) {
  apoio::escrever_arquivo(p.d / "v.txt", varredura);
  std::vector<std::string> argumentos = {"--motor", arquivo, "--varrer", "v.txt"};
  argumentos.insert(argumentos.end(), mais.begin(), mais.end());
  return apoio::executar_motor_sim(p.d.caminho(), {.argumentos = argumentos});
}

apoio::Execucao correr(const Pasta& p, const std::string& arquivo,
                       std::vector<std::string> mais = {}) {
  std::vector<std::string> argumentos = {"--motor", arquivo};
  argumentos.insert(argumentos.end(), mais.begin(), mais.end());
  return apoio::executar_motor_sim(p.d.caminho(), {.argumentos = argumentos});
}

/// The three-segment KNSB motor in a chamber that holds two of its
/// segments (190 mm for segments of 90 mm).
std::string motor_de_dois() {
  return trocar(trocar(motor_exemplo("knsb_tres_segmentos", "motor.txt"), "quantidade = 3",
                       "quantidade = 2"),
                "comprimento = 290 mm", "comprimento = 190 mm");
}

// A case that the single run refuses is not simulated: its row has no
// figures, fim = recusado and the reason in alertas; the sweep writes every
// other row, says once which case was the first refused (by its cells and
// with the single run's own message), and ends with status 5.
TEST(VarreduraMotor, CasosQueACorridaRecusa) {
  struct Caso {
    const char* varredura;
    std::size_t casos;
    std::vector<int> recusados;      ///< case numbers
    const char* primeiro;            ///< the first refused case's cells
    const char* de;                  ///< the single run's motor of that case:
    const char* para;                ///<   this edit of the base
  } casos[] = {
      // More segments than the chamber holds.
      {"segmentos = 2 3 4\n", 3, {2, 3}, "caso 2 (segmentos = 3)", "quantidade = 2",
       "quantidade = 3"},
      // A core as wide as its grain.
      {"d_alma = 0.02 0.054\n", 2, {2}, "caso 2 (d_alma = 0.054)", "d_alma = 20 mm",
       "d_alma = 54 mm"},
      // A throat wider than the exit, beside another axis.
      {"d_garganta = 0.011 0.031\nCd = 1 0.9\n", 4, {3, 4}, "caso 3 (d_garganta = 0.031, Cd = 1)",
       "garganta = 11 mm", "garganta = 31 mm"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.varredura);
    Pasta p("motor.txt", motor_de_dois());
    const apoio::Execucao e = varrer(p, "motor.txt", c.varredura);
    EXPECT_EQ(e.status, 5) << e.erro;

    Pasta unica("motor.txt", trocar(motor_de_dois(), c.de, c.para));
    const apoio::Execucao u = correr(unica, "motor.txt");
    ASSERT_EQ(u.status, 2) << u.erro;
    ASSERT_EQ(u.erro.rfind("motor_sim: ", 0), 0u);
    const std::string mensagem = u.erro.substr(11, u.erro.size() - 12);  // no prefix, no LF
    EXPECT_EQ(contar(e.erro, "motor_sim: aviso: "), 1u) << e.erro;
    EXPECT_NE(e.erro.find("v.txt: " + std::to_string(c.recusados.size()) + " caso(s) que a "
                          "corrida do motor recusaria"),
              std::string::npos)
        << e.erro;
    EXPECT_NE(e.erro.find(std::string("o primeiro: ") + c.primeiro + ": " + mensagem + "\n"),
              std::string::npos)
        << e.erro << "\n" << mensagem;

    const Linhas csv = ler_csv(p.d / "output" / "varredura.csv");
    ASSERT_EQ(csv.size(), 1 + c.casos);
    for (std::size_t k = 1; k < csv.size(); ++k) {
      const std::vector<std::string>& linha = csv[k];
      ASSERT_EQ(linha.size(), csv[0].size());
      const bool recusado = std::find(c.recusados.begin(), c.recusados.end(),
                                      std::stoi(linha[0])) != c.recusados.end();
      SCOPED_TRACE(linha[0]);
      EXPECT_EQ(linha[coluna(csv, "fim")], recusado ? "recusado" : "queimou");
      apoio::conferir_linha_varredura(csv[0], linha, recusado);
      EXPECT_FALSE(linha[coluna(csv, "d_garganta_usado")].empty());
      const std::string& alertas = linha[coluna(csv, "alertas")];
      EXPECT_EQ(alertas.rfind("recusado: ", 0) == 0, recusado) << alertas;
      if (recusado) {
        EXPECT_EQ(linha[coluna(csv, "avisos")], "0");
      }
    }
  }
  // The field and the reason in the cell, as the single run names them.
  Pasta p("motor.txt", motor_de_dois());
  ASSERT_EQ(varrer(p, "motor.txt", "segmentos = 3\n").status, 5);
  const Linhas csv = ler_csv(p.d / "output" / "varredura.csv");
  EXPECT_EQ(csv.at(1)[coluna(csv, "alertas")],
            "recusado: comprimento: a camara e mais curta que os graos (0.27 m): 0.19");
}

// A number of segments that is no stack is no case at all: the sweep file
// is refused before anything is written, the file and its line named, and
// the CSV of an earlier sweep is left as it was.
TEST(VarreduraMotor, SegmentosForaDe1A1000RecusamAVarredura) {
  for (const char* valores : {"0 1", "2 1001"}) {
    SCOPED_TRACE(valores);
    Pasta p("motor.txt", motor_de_dois());
    apoio::escrever_arquivo(p.d / "output" / "varredura.csv", "anterior\n");
    const apoio::Execucao e =
        varrer(p, "motor.txt", std::string("# motor\nsegmentos = ") + valores + "\n");
    EXPECT_EQ(e.status, 2);
    EXPECT_NE(e.erro.find("motor_sim: v.txt, linha 2 (segmentos): de 1 a 1000 segmentos"),
              std::string::npos)
        << e.erro;
    EXPECT_EQ(apoio::ler_arquivo(p.d / "output" / "varredura.csv"), "anterior\n");
  }
}

// A sweep's limits on a described motor: the port/throat ratio of the
// narrowest core at ignition (here the nozzle-end segment's, 15 mm against
// a 10 mm throat: 2.25; the head-end one's 25 mm would give 6.25), and the
// largest mass flux through a core that the time loop followed.
TEST(VarreduraMotor, LimitesNaAlmaMaisEstreita) {
  const std::string motor =
      "[grao]\ntipo = BATES\nd_externo = 50 mm\nd_alma = 25 mm\ncomprimento = 80 mm\n"
      "[grao]\ntipo = BATES\nd_externo = 50 mm\nd_alma = 15 mm\ncomprimento = 80 mm\n"
      "[propelente]\nnome = p\nmassa_especifica = 1800\n"
      "[faixa]\np_min = 0\np_max = 1e8\na = 5e-5\nn = 0.3\nk = 1.2\nM = 30\nT = 2000\n"
      "[bocal]\ngarganta = 10 mm\n";
  struct Caso {
    const char* limites;
    const char* alertas;
  } casos[] = {
      {"limite porta_garganta = 2.3\nlimite fluxo_massa = 1\n", "porta_garganta;fluxo_massa"},
      {"limite porta_garganta = 2.2\nlimite fluxo_massa = 1e9\n", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.limites);
    Pasta p("m.txt", motor);
    const apoio::Execucao e = varrer(p, "m.txt", c.limites);
    ASSERT_EQ(e.status, 0) << e.erro;
    const Linhas csv = ler_csv(p.d / "output" / "varredura.csv");
    ASSERT_EQ(csv.size(), 2u);
    EXPECT_EQ(csv[1][coluna(csv, "alertas")], c.alertas);
  }
}

// A swept exit on a motor whose file states none brings the losses with it,
// as an exit written in the file does: the case is the run of the file with
// that exit.
TEST(VarreduraMotor, SaidaVariadaTrazAsPerdas) {
  const std::string motor =
      "[grao]\ntipo = BATES\nd_externo = 50 mm\nd_alma = 20 mm\ncomprimento = 80 mm\n"
      "[propelente]\nnome = p\nmassa_especifica = 1800\n"
      "[faixa]\np_min = 0\np_max = 1e8\na = 5e-5\nn = 0.3\nk = 1.2\nM = 30\nT = 2000\n"
      "[bocal]\ngarganta = 10 mm\n";
  Pasta variada("m.txt", motor);
  ASSERT_EQ(varrer(variada, "m.txt", "saida = 0.02\n").status, 0);
  Pasta escrita("m.txt", motor + "saida = 20 mm\n");
  ASSERT_EQ(varrer(escrita, "m.txt", "# o motor como esta\n").status, 0);
  const Linhas a = ler_csv(variada.d / "output" / "varredura.csv");
  const Linhas b = ler_csv(escrita.d / "output" / "varredura.csv");
  ASSERT_EQ(a.size(), 2u);
  ASSERT_EQ(b.size(), 2u);
  for (const char* coluna_ : {"impulso_Ns", "empuxo_max_N", "p_max_Pa", "isp_embarcado_s"})
    EXPECT_EQ(a[1][coluna(a, coluna_)], b[1][coluna(b, coluna_)]) << coluna_;
}

// With nothing refused the status is 0, as it always was.
TEST(VarreduraMotor, NenhumRecusadoSaidaZero) {
  Pasta p("motor.txt", motor_de_dois());
  const apoio::Execucao e = varrer(p, "motor.txt", "segmentos = 1 2\n");
  EXPECT_EQ(e.status, 0) << e.erro;
  EXPECT_EQ(e.erro.find("recusa"), std::string::npos) << e.erro;
}

// The throat solve searches only throats the motor allows: up to its exit
// and up to its narrowest core, whatever the interval asked. A target out
// of reach keeps the widest of them, which the motor still runs.
TEST(VarreduraMotor, AlvoSoEntreAsGargantasDoMotor) {
  struct Caso {
    const char* motor;
    double limite;  ///< the widest throat allowed, m
  } casos[] = {
      {"", 0.020},                                        // the 20 mm core
      {"d_alma = 20 mm|d_alma = 40 mm", 0.030},           // the 30 mm exit
  };
  for (const Caso& c : casos) {
    for (const char* alvo : {"alvo p_max = 1.2e5\n", "alvo p_max = 1.2e5 0.005:0.06\n"}) {
      SCOPED_TRACE(std::string(c.motor) + " " + alvo);
      std::string texto = motor_exemplo("knsb_tres_segmentos", "motor.txt");
      const std::string edicao = c.motor;
      if (!edicao.empty())
        texto = trocar(texto, edicao.substr(0, edicao.find('|')),
                       edicao.substr(edicao.find('|') + 1));
      Pasta p("motor.txt", texto);
      const apoio::Execucao e = varrer(p, "motor.txt", alvo);
      EXPECT_EQ(e.status, 0) << e.erro;
      const Linhas csv = ler_csv(p.d / "output" / "varredura.csv");
      ASSERT_EQ(csv.size(), 2u);
      EXPECT_EQ(csv[1][coluna(csv, "fim")], "queimou");
      EXPECT_EQ(csv[1][coluna(csv, "alertas")], "alvo_p_max");
      const double d = std::stod(csv[1][coluna(csv, "d_garganta_usado")]);
      EXPECT_LE(d, c.limite);
      EXPECT_GT(d, 0.99 * c.limite);
    }
  }
}

// A case counts the warnings its single run prints, for every field a
// sweep of a described motor can vary: the single run's motor is the base
// file with that field's line edited.
TEST(VarreduraMotor, AvisosDoCasoComoACorridaCampoACampo) {
  struct Caso {
    const char* arquivo;
    const char* campo;
    const char* valor;  ///< in the sweep, SI
    const char* de;     ///< the line of the base file
    const char* para;   ///< the single run's
  } casos[] = {
      {"motor.txt", "d_garganta", "0.0105", "garganta = 11 mm", "garganta = 10.5 mm"},
      {"motor.txt", "d_externo", "0.06", "d_externo = 54 mm", "d_externo = 60 mm"},
      {"motor.txt", "d_alma", "0.015", "d_alma = 20 mm", "d_alma = 15 mm"},
      {"motor.txt", "comprimento", "0.095", "comprimento = 90 mm", "comprimento = 95 mm"},
      {"motor.txt", "p_atm", "60000", "p_atm = 101325 Pa", "p_atm = 60000 Pa"},
      {"motor.txt", "dt", "0.002", "dt = 0.0005 s", "dt = 0.002 s"},
      {"motor.txt", "max_passos", "150", "max_passos = 1000000", "max_passos = 150"},
      {"motor.txt", "max_passos", "300", "max_passos = 1000000", "max_passos = 300"},
      {"motor.txt", "max_iter", "1", "max_iter = 200", "max_iter = 1"},
      {"motor.txt", "tol", "1000", "tol = 1 Pa", "tol = 1000 Pa"},
      {"motor.txt", "relax", "1", "relax = 0.3", "relax = 1"},
      {"motor.txt", "ho", "50000", "ho = 1000 Pa", "ho = 50000 Pa"},
      {"motor.txt", "Cd", "0.9", "Cd = 1", "Cd = 0.9"},
      {"motor.txt", "segmentos", "1", "quantidade = 3", "quantidade = 1"},
      {"motor.txt", "saida", "0.1", "saida = 30 mm", "saida = 100 mm"},
      {"motor.txt", "massa_especifica", "1700", "massa_especifica = 1800 kg/m3",
       "massa_especifica = 1700 kg/m3"},
      {"motor.txt", "modelo", "mistura", "", ""},
      // The .ric's own limits: the port/throat ratio reads the case's throat
      // and cores.
      {"composto_dois_graos.ric", "d_garganta", "0.025", "throat: 0.01397", "throat: 0.025"},
      {"composto_dois_graos.ric", "d_alma", "0.018", "coreDiameter: 0.03175",
       "coreDiameter: 0.018"},
      {"composto_dois_graos.ric", "saida", "0.02", "exit: 0.034925", "exit: 0.02"},
  };
  int avisos_vistos = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.arquivo) + " " + c.campo + " = " + c.valor);
    const std::string pasta =
        std::string(c.arquivo) == "motor.txt" ? "knsb_tres_segmentos" : "composto_ric";
    const std::string base = motor_exemplo(pasta, c.arquivo);
    Pasta unica(c.arquivo, *c.de ? trocar(base, c.de, c.para) : base);
    std::vector<std::string> mais;
    if (std::string(c.campo) == "modelo") mais = {"--modelo", c.valor};
    const apoio::Execucao u = correr(unica, c.arquivo, mais);
    ASSERT_EQ(u.status, 0) << u.erro;

    Pasta p(c.arquivo, base);
    const apoio::Execucao e = varrer(p, c.arquivo, std::string(c.campo) + " = " + c.valor + "\n");
    ASSERT_EQ(e.status, 0) << e.erro;
    const Linhas csv = ler_csv(p.d / "output" / "varredura.csv");
    ASSERT_EQ(csv.size(), 2u);
    EXPECT_EQ(csv[1][coluna(csv, "avisos")],
              std::to_string(contar(u.erro, "motor_sim: aviso: ")))
        << u.erro;
    avisos_vistos += contar(u.erro, "motor_sim: aviso: ") > 0;
  }
  // The table holds fields whose case warns, not only silent ones.
  EXPECT_GE(avisos_vistos, 6);
}

}  // namespace
