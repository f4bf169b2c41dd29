// The exports of a run, read back by readers written here from the formats'
// own rules, independent of the writers: the .eng line by line, the .rse
// through expat, the CSV against the time history it copies. Every shipped
// example is exported and checked, and a run with exports leaves the run's
// own files exactly as a plain run writes them.
#include <expat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apoio.h"
#include "export/eng.h"

namespace {

namespace fs = std::filesystem;

const std::string kSemPlotador = "/nonexistent";

// --- The .eng, as its strictest readers take it ------------------------------

struct ArquivoEng {
  std::vector<std::string> comentarios;  ///< without the ';'
  std::vector<std::string> cabecalho;    ///< the seven fields
  std::vector<std::pair<double, double>> pontos;
};

/// Splits on CR LF; a bare CR or LF, or a last line without its CR LF, is a
/// fault.
std::vector<std::string> linhas_estritas(const std::string& s, std::vector<std::string>& falhas) {
  std::vector<std::string> r;
  std::size_t inicio = 0;
  while (inicio < s.size()) {
    const std::size_t cr = s.find('\r', inicio);
    if (cr == std::string::npos || cr + 1 >= s.size() || s[cr + 1] != '\n') {
      falhas.push_back("a line does not end in CR LF");
      return r;
    }
    const std::string linha = s.substr(inicio, cr - inicio);
    if (linha.find('\n') != std::string::npos) falhas.push_back("bare LF in a line");
    r.push_back(linha);
    inicio = cr + 2;
  }
  return r;
}

/// Reads a RASP file by the rules of the format and its strictest readers;
/// returns the faults found (none for a sound file).
std::vector<std::string> ler_eng(const std::string& bytes, ArquivoEng& eng) {
  std::vector<std::string> f;
  for (char c : bytes) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (!(u == '\r' || u == '\n' || (u >= 0x20 && u < 0x7F))) {
      f.push_back("byte outside printable ASCII");
      break;
    }
  }
  const std::vector<std::string> linhas = linhas_estritas(bytes, f);
  std::size_t k = 0;
  for (; k < linhas.size() && !linhas[k].empty() && linhas[k][0] == ';'; ++k)
    eng.comentarios.push_back(linhas[k].substr(1));
  if (k == linhas.size()) return f.push_back("no header line"), f;

  // The header: seven fields, one blank between them.
  const std::string& h = linhas[k++];
  std::size_t inicio = 0;
  for (;;) {
    const std::size_t b = h.find(' ', inicio);
    eng.cabecalho.push_back(h.substr(inicio, b == std::string::npos ? b : b - inicio));
    if (b == std::string::npos) break;
    inicio = b + 1;
  }
  if (eng.cabecalho.size() != 7) return f.push_back("header of " + std::to_string(eng.cabecalho.size()) + " fields: " + h), f;
  const std::regex designacao("(1/8A|1/4A|1/2A|[A-Z])[0-9]+");
  const std::regex inteiro_positivo("[1-9][0-9]*");
  const std::regex atrasos("(P|[0-9]+)(-(P|[0-9]+))*");
  const std::regex decimal("([0-9]+|[0-9]*\\.[0-9]+)");
  const std::regex ponto("([0-9]+|[0-9]*\\.[0-9]+) ([0-9]+|[0-9]*\\.[0-9]+)");
  const std::vector<std::string>& c = eng.cabecalho;
  if (!std::regex_match(c[0], designacao)) f.push_back("designation " + c[0]);
  if (!std::regex_match(c[1], inteiro_positivo)) f.push_back("diameter " + c[1]);
  if (!std::regex_match(c[2], inteiro_positivo)) f.push_back("length " + c[2]);
  if (!std::regex_match(c[3], atrasos)) f.push_back("delays " + c[3]);
  if (!std::regex_match(c[4], decimal)) f.push_back("propellant mass " + c[4]);
  if (!std::regex_match(c[5], decimal)) f.push_back("total mass " + c[5]);
  if (c[6].empty()) f.push_back("no manufacturer");
  if (std::regex_match(c[4], decimal) && std::regex_match(c[5], decimal) &&
      std::stod(c[5]) < std::stod(c[4]))
    f.push_back("total mass below the propellant's");

  // The data: plain decimals, no point at 0 (the reader implies it), times
  // increasing by at least 1e-5 s (the strictest reader asks 0.5 ms), thrust
  // above 0 up to the last point, which is exactly 0; then ';' alone.
  for (; k < linhas.size() && linhas[k] != ";"; ++k) {
    if (!std::regex_match(linhas[k], ponto)) {
      f.push_back("data line \"" + linhas[k] + "\"");
      continue;
    }
    const std::size_t b = linhas[k].find(' ');
    eng.pontos.push_back({std::stod(linhas[k].substr(0, b)), std::stod(linhas[k].substr(b + 1))});
  }
  if (k == linhas.size()) f.push_back("no ';' line after the data");
  else if (k + 1 != linhas.size()) f.push_back("lines after the ';' line");
  if (eng.pontos.size() < 2) return f.push_back("fewer than two points"), f;
  double anterior = 0;
  for (std::size_t j = 0; j < eng.pontos.size(); ++j) {
    const auto [t, F] = eng.pontos[j];
    if (j == 0 && t < 0.0005) f.push_back("first point too close to t = 0");
    if (j > 0 && t < anterior + 0.0005 - 1e-12) f.push_back("points closer than 0.5 ms at " + std::to_string(t));
    if (j + 1 < eng.pontos.size() && !(F > 0)) f.push_back("thrust <= 0 before the last point");
    anterior = t;
  }
  if (eng.pontos.back().second != 0) f.push_back("last thrust is not 0");
  return f;
}

/// NAR letter by its published bounds (inclusive upper bounds in N s).
std::string letra(double I) {
  if (I <= 0.3125) return "1/8A";
  if (I <= 0.625) return "1/4A";
  if (I <= 1.25) return "1/2A";
  const char* letras = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  double limite = 2.5;
  for (int k = 0; k < 26; ++k, limite *= 2)
    if (I <= limite) return std::string(1, letras[k]);
  return "?";
}

// --- The .rse through expat ---------------------------------------------------

struct Elemento {
  std::string nome;
  std::map<std::string, std::string> atributos;
  std::string texto;
  std::vector<Elemento> filhos;
};

struct Montagem {
  Elemento raiz;
  std::vector<Elemento*> pilha;
};

Elemento ler_xml(const std::string& bytes, std::string& erro) {
  Montagem m;
  XML_Parser p = XML_ParserCreate("UTF-8");
  XML_SetUserData(p, &m);
  XML_SetElementHandler(
      p,
      [](void* u, const XML_Char* nome, const XML_Char** atributos) {
        Montagem& m = *static_cast<Montagem*>(u);
        Elemento e;
        e.nome = nome;
        for (int k = 0; atributos[k]; k += 2) e.atributos[atributos[k]] = atributos[k + 1];
        if (m.pilha.empty()) {
          m.raiz = e;
          m.pilha.push_back(&m.raiz);
        } else {
          m.pilha.back()->filhos.push_back(e);
          m.pilha.push_back(&m.pilha.back()->filhos.back());
        }
      },
      [](void* u, const XML_Char*) { static_cast<Montagem*>(u)->pilha.pop_back(); });
  XML_SetCharacterDataHandler(p, [](void* u, const XML_Char* s, int n) {
    Montagem& m = *static_cast<Montagem*>(u);
    if (!m.pilha.empty()) m.pilha.back()->texto.append(s, static_cast<std::size_t>(n));
  });
  if (XML_Parse(p, bytes.data(), static_cast<int>(bytes.size()), 1) == XML_STATUS_ERROR)
    erro = std::string(XML_ErrorString(XML_GetErrorCode(p))) + " at line " +
           std::to_string(XML_GetCurrentLineNumber(p));
  XML_ParserFree(p);
  return m.raiz;
}

const Elemento* filho(const Elemento& e, const std::string& nome) {
  for (const Elemento& f : e.filhos)
    if (f.nome == nome) return &f;
  return nullptr;
}

double numero_xml(const Elemento& e, const std::string& atributo) {
  const auto it = e.atributos.find(atributo);
  if (it == e.atributos.end()) {
    ADD_FAILURE() << "no attribute " << atributo << " in <" << e.nome << ">";
    return std::nan("");
  }
  char* fim = nullptr;
  const double v = std::strtod(it->second.c_str(), &fim);
  EXPECT_EQ(*fim, '\0') << atributo << "=\"" << it->second << "\"";
  return v;
}

/// Checks the .rse against the .eng it goes with; returns the engine element.
Elemento verificar_rse(const std::string& bytes, const ArquivoEng& eng, double massa_vazia_kg) {
  std::string erro;
  const Elemento raiz = ler_xml(bytes, erro);
  EXPECT_EQ(erro, "");
  EXPECT_EQ(raiz.nome, "engine-database");
  const Elemento* lista = filho(raiz, "engine-list");
  if (!lista) return ADD_FAILURE() << "no engine-list", Elemento{};
  const Elemento* motor = filho(*lista, "engine");
  if (!motor) return ADD_FAILURE() << "no engine", Elemento{};
  const Elemento& e = *motor;
  for (const char* a : {"mfg", "code", "Type", "dia", "len", "initWt", "propWt", "delays", "Itot",
                        "burn-time", "avgThrust", "peakThrust", "massFrac", "Isp",
                        "auto-calc-mass", "auto-calc-cg"})
    EXPECT_EQ(e.atributos.count(a), 1u) << a;
  EXPECT_EQ(e.atributos.at("Type"), "single-use");
  EXPECT_EQ(e.atributos.at("auto-calc-mass"), "0");
  EXPECT_EQ(e.atributos.at("auto-calc-cg"), "0");
  EXPECT_EQ(e.atributos.at("code"), eng.cabecalho[0]);
  EXPECT_EQ(e.atributos.at("mfg"), eng.cabecalho[6]);
  EXPECT_NEAR(numero_xml(e, "propWt"), std::stod(eng.cabecalho[4]) * 1000,
              1e-5 * numero_xml(e, "propWt"));
  EXPECT_NEAR(numero_xml(e, "initWt"), std::stod(eng.cabecalho[5]) * 1000,
              1e-5 * numero_xml(e, "initWt"));
  EXPECT_NEAR(numero_xml(e, "Itot"), apoio::impulso_trapezio(eng.pontos),
              0.005 * numero_xml(e, "Itot"));
  EXPECT_NEAR(numero_xml(e, "Isp"),
              numero_xml(e, "Itot") / (numero_xml(e, "propWt") / 1000) / 9.80665,
              1e-4 * numero_xml(e, "Isp"));
  EXPECT_TRUE(filho(e, "comments"));

  const Elemento* dados = filho(e, "data");
  if (!dados) return ADD_FAILURE() << "no data", e;
  EXPECT_EQ(dados->filhos.size(), eng.pontos.size() + 1);
  const double inicial = numero_xml(e, "initWt");
  const double cg = numero_xml(e, "len") / 2;
  double massa_anterior = inicial;
  for (std::size_t k = 0; k < dados->filhos.size() && k <= eng.pontos.size(); ++k) {
    const Elemento& d = dados->filhos[k];
    EXPECT_EQ(d.nome, "eng-data");
    const double t = numero_xml(d, "t"), F = numero_xml(d, "f"), m = numero_xml(d, "m");
    if (k == 0) {
      EXPECT_EQ(t, 0);
      EXPECT_EQ(F, 0);
      EXPECT_NEAR(m, inicial, 1e-6 * inicial);
    } else {
      EXPECT_EQ(t, eng.pontos[k - 1].first);
      EXPECT_EQ(F, eng.pontos[k - 1].second);
    }
    // The motor only loses mass, and never below its hardware.
    EXPECT_LE(m, massa_anterior * (1 + 1e-6)) << "point " << k;
    EXPECT_GE(m, massa_vazia_kg * 1000 * (1 - 1e-6)) << "point " << k;
    EXPECT_NEAR(numero_xml(d, "cg"), cg, 1e-6 * cg);
    massa_anterior = m;
  }
  return e;
}

// --- The CSV against the time history ----------------------------------------

std::vector<std::string> campos_csv(const std::string& linha) {
  std::vector<std::string> r;
  std::size_t inicio = 0;
  for (;;) {
    const std::size_t v = linha.find(',', inicio);
    r.push_back(linha.substr(inicio, v == std::string::npos ? v : v - inicio));
    if (v == std::string::npos) return r;
    inicio = v + 1;
  }
}

/// The history's field k (1-based) of a 211-column row.
std::string campo_historico(const std::string& linha, int k) {
  static const int inicio[] = {0, 0, 8, 23, 38, 53, 68, 83, 98, 113, 128, 143, 158, 173, 181, 196};
  static const int largura[] = {0, 8, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 8, 15, 15};
  return linha.substr(inicio[k], largura[k]);
}

/// The CSV holds the history's values: each real, rounded as the history
/// prints it (four decimals after one digit), gives the history's number.
/// Returns the CSV's (t, F) rows.
std::vector<std::pair<double, double>> verificar_csv(const std::string& csv,
                                                     const std::string& historico) {
  EXPECT_EQ(csv.find('\r'), std::string::npos);
  std::vector<std::string> linhas;
  std::istringstream s(csv);
  for (std::string l; std::getline(s, l);) linhas.push_back(l);
  EXPECT_FALSE(csv.empty() || csv.back() != '\n');
  EXPECT_EQ(linhas.at(0), "i,t_s,F_N,r_mm_s,p_bar,Kn,mdot_g_s,Ve_m_s,x_mm,Cf,Isp_s,dp_Pa,iteracoes,a,n");
  std::vector<std::string> h = apoio::linhas_crlf(historico);
  h.pop_back();  // what follows the last CR LF
  EXPECT_EQ(linhas.size(), h.size());
  std::vector<std::pair<double, double>> curva;
  for (std::size_t k = 1; k < std::min(linhas.size(), h.size()); ++k) {
    const std::vector<std::string> c = campos_csv(linhas[k]);
    if (c.size() != 15) {
      ADD_FAILURE() << "row " << k << " has " << c.size() << " fields";
      continue;
    }
    for (int j = 1; j <= 15; ++j) {
      const std::string esperado = campo_historico(h[k], j);
      char* fim = nullptr;
      const double v = std::strtod(c[j - 1].c_str(), &fim);
      EXPECT_EQ(*fim, '\0') << "row " << k << " field " << j << ": " << c[j - 1];
      if (j == 1 || j == 13) {
        EXPECT_EQ(v, std::stod(esperado)) << "row " << k << " field " << j;
        continue;
      }
      char impresso[32];
      std::snprintf(impresso, sizeof impresso, "%.4E", v);
      const double h = std::stod(esperado);
      if (std::isnan(h)) {
        EXPECT_TRUE(std::isnan(v)) << "row " << k << " field " << j << ": " << c[j - 1];
        continue;
      }
      EXPECT_EQ(std::stod(impresso), h)
          << "row " << k << " field " << j << ": " << c[j - 1] << " against " << esperado;
    }
    curva.push_back({std::strtod(c[1].c_str(), nullptr), std::strtod(c[2].c_str(), nullptr)});
  }
  return curva;
}

/// The value printed before `rotulo` in the report (sci(22,15) of the masses).
double valor_antes(const std::string& relatorio, const std::string& rotulo) {
  std::size_t p = relatorio.find(rotulo);
  if (p == std::string::npos || p < 22) return std::nan("");
  return std::stod(relatorio.substr(p - 22, 22));
}

std::string titulo_de(const std::string& entrada) {
  return entrada.substr(1, entrada.find('\'', 1) - 1);
}

// --- Tests -------------------------------------------------------------------

// The reader above must itself tell sound files from faulty ones, or it
// proves nothing about the writer.
TEST(LeitorEng, RecusaArquivosComFalhas) {
  const std::string bom =
      "; exemplo\r\nF32 24 124 5-10-15 0.0377 0.0695 RV\r\n0.01 50.0\r\n2.72 0.0\r\n;\r\n";
  ArquivoEng eng;
  EXPECT_TRUE(ler_eng(bom, eng).empty());
  struct Caso {
    const char* nome;
    std::string texto;
  } casos[] = {
      {"LF only", "F32 24 124 5 0.0377 0.0695 RV\n0.01 50.0\n2.72 0.0\n;\n"},
      {"eight fields", "F32 24 124 5 0.0377 0.0695 RV X\r\n0.01 50.0\r\n2.72 0.0\r\n;\r\n"},
      {"two blanks", "F32 24  124 5 0.0377 0.0695 RV\r\n0.01 50.0\r\n2.72 0.0\r\n;\r\n"},
      {"decimal diameter", "F32 24.5 124 5 0.0377 0.0695 RV\r\n0.01 50.0\r\n2.72 0.0\r\n;\r\n"},
      {"exponent", "F32 24 124 5 0.0377 0.0695 RV\r\n1e-2 50.0\r\n2.72 0.0\r\n;\r\n"},
      {"point at 0", "F32 24 124 5 0.0377 0.0695 RV\r\n0.0 0.0\r\n2.72 0.0\r\n;\r\n"},
      {"not increasing", "F32 24 124 5 0.0377 0.0695 RV\r\n0.5 50.0\r\n0.5 40.0\r\n2.72 0.0\r\n;\r\n"},
      {"zero inside", "F32 24 124 5 0.0377 0.0695 RV\r\n0.5 0.0\r\n2.72 0.0\r\n;\r\n"},
      {"last not zero", "F32 24 124 5 0.0377 0.0695 RV\r\n0.5 5.0\r\n2.72 0.001\r\n;\r\n"},
      {"no closing line", "F32 24 124 5 0.0377 0.0695 RV\r\n0.5 5.0\r\n2.72 0.0\r\n"},
      {"blank in data", "F32 24 124 5 0.0377 0.0695 RV\r\n0.5 5.0\r\n\r\n2.72 0.0\r\n;\r\n"},
      {"accent", "; a\xe7\xe3o\r\nF32 24 124 5 0.0377 0.0695 RV\r\n0.5 5.0\r\n2.72 0.0\r\n;\r\n"},
      {"mass above total", "F32 24 124 5 0.0377 0.0300 RV\r\n0.5 5.0\r\n2.72 0.0\r\n;\r\n"},
  };
  for (const Caso& c : casos) {
    ArquivoEng e;
    EXPECT_FALSE(ler_eng(c.texto, e).empty()) << c.nome;
  }
}

// The format's own example motor, rendered by the writer, reads back with
// its header and its points.
TEST(TextoEng, ExemploDoFormato) {
  MotorExportado m;
  m.designacao = "F32";
  m.diametro = 24;
  m.comprimento = 124;
  m.atrasos = "5-10-15";
  m.massa_propelente = 0.0377;
  m.massa_vazia = 0.0695 - 0.0377;
  m.fabricante = "RV";
  m.comentarios = {"exemplo"};
  const std::vector<PontoEng> p = {{0.01, 50, 0}, {0.05, 56, 0}, {0.10, 48, 0}, {2.00, 24, 0},
                                   {2.20, 19, 0}, {2.24, 5, 0},  {2.72, 0, 0}};
  const std::string texto = texto_eng(m, p);
  ArquivoEng eng;
  EXPECT_EQ(ler_eng(texto, eng), std::vector<std::string>{});
  EXPECT_EQ(texto.substr(0, texto.find("0.01 ")),
            "; exemplo\r\nF32 24 124 5-10-15 0.0377 0.0695 RV\r\n");
  ASSERT_EQ(eng.pontos.size(), 7u);
  EXPECT_EQ(eng.pontos[3], std::make_pair(2.0, 24.0));
  EXPECT_NEAR(apoio::impulso_trapezio(eng.pontos), 79.35, 1e-9);
}

class ExemploExportado : public ::testing::TestWithParam<std::string> {};

// Every example motor exported: sound files, the figures of the run, and the
// run's own files untouched by the exports.
TEST_P(ExemploExportado, ArquivosLegiveisEFieisAoHistorico) {
  apoio::DiretorioTemporario simples, exportado;
  apoio::copiar_exemplo(GetParam(), simples.caminho());
  apoio::copiar_exemplo(GetParam(), exportado.caminho());
  const std::string titulo = titulo_de(apoio::ler_arquivo(simples / "entrada.txt"));
  ASSERT_EQ(apoio::executar_motor_sim(simples.caminho(), {.path = kSemPlotador}).status, 0);
  const apoio::Execucao e = apoio::executar_motor_sim(
      exportado.caminho(), {.argumentos = {"--eng", "--csv"}, .path = kSemPlotador});
  ASSERT_EQ(e.status, 0) << e.erro;
  EXPECT_EQ(e.erro.find("aviso"), std::string::npos) << e.erro;

  // The run as always: the same console, the same files byte for byte.
  EXPECT_EQ(e.saida, apoio::executar_motor_sim(simples.caminho(), {.path = kSemPlotador}).saida);
  for (const auto& arquivo : fs::directory_iterator(simples / "output")) {
    const fs::path nome = arquivo.path().filename();
    EXPECT_EQ(apoio::ler_arquivo(exportado / "output" / nome), apoio::ler_arquivo(arquivo.path()))
        << nome;
  }

  const fs::path saida = exportado / "output";
  const std::string historico = apoio::ler_arquivo(saida / (titulo + ".txt"));
  const std::vector<std::pair<double, double>> curva =
      verificar_csv(apoio::ler_arquivo(saida / (titulo + ".csv")), historico);
  ASSERT_FALSE(curva.empty());

  ArquivoEng eng;
  EXPECT_EQ(ler_eng(apoio::ler_arquivo(saida / (titulo + ".eng")), eng), std::vector<std::string>{});
  ASSERT_GE(eng.pontos.size(), 2u);
  EXPECT_LE(eng.pontos.size(), 100u);
  EXPECT_EQ(eng.comentarios.at(0), " " + titulo);

  // The points keep the history's impulse and peak; the designation is the
  // letter of the history's impulse.
  double pico = 0;
  for (const auto& [t, F] : curva) pico = std::max(pico, F);
  double pico_eng = 0;
  for (const auto& [t, F] : eng.pontos) pico_eng = std::max(pico_eng, F);
  const double I = apoio::impulso_trapezio(curva);
  EXPECT_NEAR(apoio::impulso_trapezio(eng.pontos), I, 0.005 * I);
  EXPECT_NEAR(pico_eng, pico, 0.01 * pico);
  EXPECT_EQ(eng.cabecalho[0].substr(0, letra(I).size()), letra(I)) << eng.cabecalho[0] << " for " << I;
  EXPECT_EQ(eng.cabecalho[3], "P");
  EXPECT_EQ(eng.cabecalho[6], "motor_sim");
  EXPECT_EQ(eng.cabecalho[4], eng.cabecalho[5]);  // no hardware mass by default

  const std::string relatorio = apoio::ler_arquivo(saida / (titulo + "_resultados.txt"));
  const double embarcada =
      valor_antes(relatorio, " = Massa total embarcada de propelente no motor ");
  EXPECT_NEAR(std::stod(eng.cabecalho[4]), embarcada, 1e-5 * embarcada);

  verificar_rse(apoio::ler_arquivo(saida / (titulo + ".rse")), eng, 0);
}

INSTANTIATE_TEST_SUITE_P(Exemplos, ExemploExportado, ::testing::ValuesIn(apoio::exemplos()),
                         [](const auto& info) { return info.param; });

// The user's motor data reach both files as given.
TEST(Exportacao, DadosDoMotorDoUsuario) {
  apoio::DiretorioTemporario d;
  apoio::copiar_exemplo("knsu_tubular", d.caminho());
  const apoio::Execucao e = apoio::executar_motor_sim(
      d.caminho(), {.argumentos = {"--eng", "--fabricante", "Oficina&<\"Cia\">", "--massa-vazia",
                                   "0.25", "--atrasos", "3-5-P", "--diametro-motor", "29",
                                   "--comprimento-motor", "124.6", "--pontos", "20"},
                    .path = kSemPlotador});
  ASSERT_EQ(e.status, 0) << e.erro;
  EXPECT_FALSE(fs::exists(d / "output" / "knsu tubular.csv"));
  ArquivoEng eng;
  EXPECT_EQ(ler_eng(apoio::ler_arquivo(d / "output" / "knsu tubular.eng"), eng),
            std::vector<std::string>{});
  EXPECT_LE(eng.pontos.size(), 20u);
  EXPECT_GE(eng.pontos.size(), 10u);
  EXPECT_EQ(eng.cabecalho[1], "29");
  EXPECT_EQ(eng.cabecalho[2], "125");  // whole millimetres in the .eng
  EXPECT_EQ(eng.cabecalho[3], "3-5-P");
  EXPECT_NEAR(std::stod(eng.cabecalho[5]) - std::stod(eng.cabecalho[4]), 0.25, 2e-6);
  EXPECT_EQ(eng.cabecalho[6], "Oficina&<\"Cia\">");

  const Elemento motor =
      verificar_rse(apoio::ler_arquivo(d / "output" / "knsu tubular.rse"), eng, 0.25);
  EXPECT_EQ(motor.atributos.at("mfg"), "Oficina&<\"Cia\">");
  EXPECT_EQ(motor.atributos.at("delays"), "3,5,1000");  // plugged as the readers take it
  EXPECT_EQ(motor.atributos.at("dia"), "29");
  EXPECT_EQ(motor.atributos.at("len"), "124.6");
  const Elemento* dados = filho(motor, "data");
  ASSERT_TRUE(dados);
  EXPECT_NEAR(numero_xml(dados->filhos.back(), "m"), 250, 1e-3);  // burnt out: the hardware
}

// The grain's dimensions by default, and a title with accents brought down
// to ASCII in the comments while the file keeps its name.
TEST(Exportacao, TituloComAcentosEDimensoesDoGrao) {
  apoio::DiretorioTemporario d;
  apoio::copiar_exemplo("knsu_tubular", d.caminho());
  std::string entrada = apoio::ler_arquivo(d / "entrada.txt");
  entrada.replace(1, std::string("knsu tubular").size(), "Motor a\xe7\xe3o \xc9 \xb0");
  apoio::escrever_arquivo(d / "entrada.txt", entrada);
  const apoio::Execucao e =
      apoio::executar_motor_sim(d.caminho(), {.argumentos = {"--eng"}, .path = kSemPlotador});
  ASSERT_EQ(e.status, 0) << e.erro;
  ArquivoEng eng;
  EXPECT_EQ(ler_eng(apoio::ler_arquivo(d / "output" / "Motor a\xe7\xe3o \xc9 \xb0.eng"), eng),
            std::vector<std::string>{});
  ASSERT_FALSE(eng.comentarios.empty());
  EXPECT_EQ(eng.comentarios[0], " Motor acao E ?");
  EXPECT_EQ(eng.cabecalho[1], "50");   // d_externo 0.050 m
  EXPECT_EQ(eng.cabecalho[2], "100");  // comprimento 0.100 m
}

// A burn that lies entirely within the first 0.5 ms of its curve: the format
// spaces its points 0.5 ms apart, so none is left, and the warning says
// that, not that there was no thrust.
TEST(Exportacao, CurvaMaisCurtaQueOEspacamento) {
  apoio::DiretorioTemporario d;
  apoio::copiar_exemplo("knsu_tubular", d.caminho());
  std::string entrada = apoio::ler_arquivo(d / "entrada.txt");
  // Three steps of 0.1 ms.
  for (const auto& [de, para] : {std::pair<std::string, std::string>{"20000 ::", "3 ::"},
                                 {"1.0E-3 ::", "1.0E-4 ::"}}) {
    const std::size_t p = entrada.find(de);
    ASSERT_NE(p, std::string::npos) << de;
    entrada.replace(p, de.size(), para);
  }
  apoio::escrever_arquivo(d / "entrada.txt", entrada);
  const apoio::Execucao e = apoio::executar_motor_sim(
      d.caminho(), {.argumentos = {"--eng"}, .path = kSemPlotador});
  ASSERT_EQ(e.status, 0) << e.erro;
  EXPECT_NE(e.erro.find("motor_sim: aviso: a curva de empuxo dura menos que o espacamento de "
                        "0.5 ms entre pontos que o formato exige (o ultimo empuxo acima de "
                        "0.0005 N em t = 0.0003 s do inicio da curva): ./output/knsu tubular.eng "
                        "e .rse nao foram escritos\n"),
            std::string::npos)
      << e.erro;
  EXPECT_EQ(e.erro.find("nenhum empuxo"), std::string::npos) << e.erro;
  EXPECT_FALSE(fs::exists(d / "output" / "knsu tubular.eng"));
}

// A run with no thrust has no curve to export: a warning, the run's own files
// and the CSV's header, and no motor file.
TEST(Exportacao, SemEmpuxoNaoHaArquivoDoMotor) {
  apoio::DiretorioTemporario d;
  apoio::copiar_exemplo("knsu_tubular", d.caminho());
  std::string entrada = apoio::ler_arquivo(d / "entrada.txt");
  const std::size_t p = entrada.find("20000 ::");
  ASSERT_NE(p, std::string::npos);
  entrada.replace(p, 5, "0");
  apoio::escrever_arquivo(d / "entrada.txt", entrada);
  const apoio::Execucao e = apoio::executar_motor_sim(
      d.caminho(), {.argumentos = {"--eng", "--csv"}, .path = kSemPlotador});
  ASSERT_EQ(e.status, 0) << e.erro;
  EXPECT_NE(e.erro.find("motor_sim: aviso: nenhum empuxo acima de 0.0005 N"), std::string::npos)
      << e.erro;
  EXPECT_FALSE(fs::exists(d / "output" / "knsu tubular.eng"));
  EXPECT_FALSE(fs::exists(d / "output" / "knsu tubular.rse"));
  EXPECT_TRUE(fs::exists(d / "output" / "knsu tubular_resultados.txt"));
  EXPECT_EQ(apoio::ler_arquivo(d / "output" / "knsu tubular.csv"),
            "i,t_s,F_N,r_mm_s,p_bar,Kn,mdot_g_s,Ve_m_s,x_mm,Cf,Isp_s,dp_Pa,iteracoes,a,n\n");
}

// A bad option value: one line naming it, exit 2, nothing read or written.
TEST(Exportacao, ValorInvalidoNaoEscreveNada) {
  struct Caso {
    std::vector<std::string> argumentos;
    const char* mensagem;
  } casos[] = {
      {{"--eng", "--pontos", "2"}, "motor_sim: --pontos: valor invalido \"2\" (um inteiro, 3 ou mais)\n"},
      {{"--eng", "--massa-vazia", "-0.1"}, "motor_sim: --massa-vazia: valor invalido \"-0.1\" (massa em kg, de 0 a 100000)\n"},
      // Sizes no motor has: the .rse would carry initWt="0", the .eng a
      // header field of 301 digits.
      {{"--eng", "--massa-vazia", "1e306"}, "motor_sim: --massa-vazia: valor invalido \"1e306\" (massa em kg, de 0 a 100000)\n"},
      {{"--eng", "--diametro-motor", "1e300"}, "motor_sim: --diametro-motor: valor invalido \"1e300\" (mm, maior que 0 e ate 100000)\n"},
      {{"--eng", "--comprimento-motor", "100000.01"}, "motor_sim: --comprimento-motor: valor invalido \"100000.01\" (mm, maior que 0 e ate 100000)\n"},
      {{"--csv", "--atrasos", "5"}, "motor_sim: --atrasos so vale com --eng; veja motor_sim --ajuda\n"},
  };
  for (const Caso& c : casos) {
    apoio::DiretorioTemporario d;
    apoio::copiar_exemplo("knsu_tubular", d.caminho());
    const apoio::Execucao e =
        apoio::executar_motor_sim(d.caminho(), {.argumentos = c.argumentos, .path = kSemPlotador});
    EXPECT_EQ(e.status, 2) << c.mensagem;
    EXPECT_EQ(e.erro, c.mensagem);
    EXPECT_EQ(e.saida, "");
    EXPECT_TRUE(fs::is_empty(d / "output")) << c.mensagem;
  }
}

// A file that cannot be created stops the run with exit 3, naming it; the
// run's own files, written before, stay complete.
TEST(Exportacao, ArquivoDoMotorQueNaoPodeSerCriado) {
  apoio::DiretorioTemporario d;
  apoio::copiar_exemplo("knsu_tubular", d.caminho());
  fs::create_directory(d / "output" / "knsu tubular.eng");  // a directory in its place
  const apoio::Execucao e =
      apoio::executar_motor_sim(d.caminho(), {.argumentos = {"--eng"}, .path = kSemPlotador});
  EXPECT_EQ(e.status, 3);
  EXPECT_NE(e.erro.find("./output/knsu tubular.eng"), std::string::npos) << e.erro;
  EXPECT_FALSE(fs::exists(d / "output" / "knsu tubular.rse"));
  const std::string relatorio = apoio::ler_arquivo(d / "output" / "knsu tubular_resultados.txt");
  EXPECT_NE(relatorio.find("Velocidade de eje"), relatorio.rfind("Velocidade de eje"));
}

}  // namespace
