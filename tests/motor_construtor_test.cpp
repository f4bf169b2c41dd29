// A motor file in a builder's terms: the peer's words and the builders'
// units (the peer's three test motors written by hand in them give the runs
// of the native files; every alias and unit against its value by hand; the
// errors in the words the file wrote; a bare length above 1 m refused), and
// the named propellants of the shipped table (chosen by either name,
// overridden key by key, listed by --propelentes as motor-file text that
// reads back to the same propellant), against the peer's own KNSB motor.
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

// The name includes its extension: callers pass "tabular.txt" or append ".txt" and "_par.txt" to a
// motor's name.
std::string dados(const std::string& nome) {
  return (apoio::fonte() / "tests" / "dados" / "motores" / nome).string();
}

// The second argument is the reference, so the order matters when the two differ widely. A zero
// reference gives infinity or NaN, and EXPECT_LT fails on both, so a run that yields nothing
// cannot pass as equal.
double relativo(double a, double b) { return std::abs(a - b) / std::abs(b); }

// Replaces the first occurrence alone and works on its own copy, so one base text serves many
// cases. When the text sought is absent it records a failure and returns the text unchanged;
// otherwise a case whose edit no longer matches its base would go on testing the unedited motor.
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

// Turns a refused motor text into its message, so the error tables can search it for a fragment.
// Text that is accepted yields "sem erro", which holds none of the expected fragments, so the
// caller's search fails and prints it. An exception of another type is not caught here and fails
// the test by itself.
std::string erro_de(const std::string& texto) {
  try {
    ler_motor_texto("m.txt", texto);
  } catch (const ErroES& e) {
    // Exit status 2 is checked here once, for every case of both error tables.
    EXPECT_EQ(e.codigo_saida(), 2);
    return e.what();
  }
  return "sem erro";
}

// Compares with EXPECT_EQ, not a tolerance: a band taken from the table or read back from the
// listing has to be the same double. The size is asserted first because the loop indexes both
// lists; a failed ASSERT leaves this helper only, and the calling test goes on.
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
    // The cast to unsigned char is needed because toupper is undefined for a negative char, which
    // a byte above 127 can be.
    for (char& c : estranho) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Widens the first inner space and pads both ends: "AB CD" becomes "  AB   CD ". Since trocar
    // records a failure when there is no space, each preset's nome_par must contain one.
    estranho = "  " + trocar(estranho, " ", "   ") + " ";
    // The motor text gives nothing but the name, so the density and the bands compared below can
    // come from the table alone.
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
    // The last preset has no comment line after it; the search then gives npos and the block runs
    // to the end of the listing.
    const std::size_t fim = listagem.find("\n#", inicio);
    // The + 1 keeps the newline that ends the block. motor_com appends "[bocal]" straight after
    // it, and without that newline the heading would be glued to the last band's line.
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
  // 1.8 g/cm3 is 1.8 x 1000 = 1800 kg/m3, a product, hence the comparison that forgives the last
  // bits. The k and T below are written in the unit they are stored in and are compared exactly.
  EXPECT_DOUBLE_EQ(m.propelente.rho, 1800);
  ASSERT_EQ(m.propelente.faixas.size(), knsb.faixas.size());
  // A k or T stated under [propelente] reaches every band of the table, while the keys the file
  // leaves out, M and a here, keep each band's own value.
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
  // One band, not the table's bands plus one: a [faixa] in the file drops the whole set. The
  // density is a separate key, so with none stated it still comes from the table.
  ASSERT_EQ(proprio.propelente.faixas.size(), 1u);
  EXPECT_EQ(proprio.propelente.faixas[0].a, 5e-5);
  EXPECT_EQ(proprio.propelente.rho, knsb.rho);
  // A built-in propellant keeps its own gas, whatever its name.
  const DescricaoMotor embutido = ler_motor_texto(
      "m.txt", motor_com("[propelente]\nnome = KNSB Nakka\nembutido = 0\nmassa_especifica = 1750\n"
                         "a = 1e-4\nn = 0.32\n"));
  // With embutido present the name is a mere label, although it matches a preset: no band is
  // copied in.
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
  // The last case is a value that reads well and fails only once it is laid over the table: k = 1
  // is refused as band 1's k, since the bands carry the value. The limit is strict because the
  // nozzle formulas divide by k - 1.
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
  // This run uses the file as it stands; the same file is then read again as plain text, so that
  // only its propellant differs in the second run.
  const DescricaoMotor escrito = ler_motor_arquivo(dados("tabular.txt"));
  std::string texto = apoio::ler_arquivo(dados("tabular.txt"));
  const std::size_t inicio = texto.find("[propelente]");
  const std::size_t fim = texto.find("[bocal]");
  ASSERT_NE(inicio, std::string::npos);
  ASSERT_NE(fim, std::string::npos);
  // Cuts everything from [propelente] up to [bocal], the [faixa] sections between them included.
  // This relies on the file keeping that order, with the grain and simulation sections outside the
  // cut; a band left behind would replace the preset's.
  texto.replace(inicio, fim - inicio, "[propelente]\nnome = KNSB Nakka\n\n");
  const DescricaoMotor nomeado = ler_motor_texto("tabular.txt", texto);
  const apoio::CorridaEmMemoria a = apoio::correr_em_memoria(escrito);
  const apoio::CorridaEmMemoria b = apoio::correr_em_memoria(nomeado);
  const FigurasResultados fa = figuras_resultados(a.motor, a.simulacao.totais);
  const FigurasResultados fb = figuras_resultados(b.motor, b.simulacao.totais);
  // The loaded mass takes nothing from the bands, so it is compared exactly: the density written
  // in the file has to be the table's own value. The lowest bound differs by 425 Pa in 103425,
  // about 0.4 %, yet impulse and peak pressure must agree within 0.2 %.
  EXPECT_EQ(fa.massa_embarcada, fb.massa_embarcada);
  EXPECT_LT(relativo(fb.impulso_total, fa.impulso_total), 2e-3) << fb.impulso_total;
  EXPECT_LT(relativo(fb.pressao_maxima, fa.pressao_maxima), 2e-3) << fb.pressao_maxima;
}

// The peer's test motors, written by hand in its words and in inches, psi,
// g/cm^3, deg and %, against the native files of the same motors: the
// same run, but for the last bit of a unit's product.
TEST(PalavrasDoPar, MotoresDoParEscritosNasSuasPalavras) {
  for (const char* motor : {"simples", "tabular", "queima_topo"}) {
    SCOPED_TRACE(motor);
    const DescricaoMotor proprio = ler_motor_arquivo(dados(std::string(motor) + ".txt"));
    const DescricaoMotor par = ler_motor_arquivo(dados(std::string(motor) + "_par.txt"));
    // Stops the test before the loop below indexes both lists with one count.
    ASSERT_EQ(par.segmentos.size(), proprio.segmentos.size());
    for (std::size_t i = 0; i < par.segmentos.size(); ++i) {
      EXPECT_EQ(par.segmentos[i].tipo, proprio.segmentos[i].tipo);
      EXPECT_EQ(par.segmentos[i].inibidas, proprio.segmentos[i].inibidas);
      // Near 0.05 m neighbouring doubles lie about 7e-18 apart, so 1e-15 m forgives the rounding
      // of an inch product and nothing a builder could write.
      EXPECT_NEAR(par.segmentos[i].d_externo, proprio.segmentos[i].d_externo, 1e-15);
    }
    EXPECT_EQ(par.bocal.com_perdas, proprio.bocal.com_perdas);
    EXPECT_NEAR(par.bocal.eficiencia, proprio.bocal.eficiencia, 1e-15);
    const apoio::CorridaEmMemoria a = apoio::correr_em_memoria(proprio);
    const apoio::CorridaEmMemoria b = apoio::correr_em_memoria(par);
    // Last-bit differences in the dimensions must not add or drop a row of the history; the totals
    // are then compared to one part in 1e9.
    ASSERT_EQ(a.linhas.size(), b.linhas.size());
    EXPECT_LT(relativo(b.simulacao.totais.impulso_total, a.simulacao.totais.impulso_total), 1e-9);
    EXPECT_LT(relativo(b.simulacao.totais.pressao_maxima, a.simulacao.totais.pressao_maxima), 1e-9);
  }
}

/// A motor file of one BATES segment and a nozzle with an exit, each value
/// in the form given.
std::string motor_por(const std::string& grao, const std::string& bocal,
                      const std::string& extra = "") {
  return "[grao]\n" + grao + "[propelente]\nnome = KNSB Nakka\n" + "[bocal]\n" + bocal + extra;
}

// Each alias and each new unit against its value by hand.
TEST(PalavrasDoPar, CadaApelidoECadaUnidade) {
  // Complete sections in the native words. Each case below swaps in an alias or a unit and leaves
  // the rest native, so the tables also show that both vocabularies may be mixed within one
  // section.
  const std::string grao = "tipo = BATES\nd_externo = 50 mm\nd_alma = 20 mm\ncomprimento = 100 mm\n";
  const std::string bocal = "garganta = 10 mm\n";
  const struct {
    const char* texto;
    double (*campo)(const DescricaoMotor&);
    double esperado;
  } casos[] = {
      {"diameter = 2 in\nd_alma = 20 mm\ncomprimento = 100 mm\n",
       [](const DescricaoMotor& m) { return m.segmentos[0].d_externo; }, 0.0508},
      {"d_externo = 0.25 ft\nd_alma = 20 mm\nlength = 100 mm\n",
       [](const DescricaoMotor& m) { return m.segmentos[0].d_externo; }, 0.0762},
      {"d_externo = 50 mm\ncoreDiameter = 0.5 in\ncomprimento = 100 mm\n",
       [](const DescricaoMotor& m) { return m.segmentos[0].d_alma; }, 0.0127},
      {"d_externo = 50 mm\nd_alma = 20 mm\ncomprimento = 1 m\n",
       [](const DescricaoMotor& m) { return m.segmentos[0].comprimento; }, 1.0},
      // 1 m bare is still read as metres; only above it is the unit asked.
      {"d_externo = 50 mm\nd_alma = 20 mm\ncomprimento = 1\n",
       [](const DescricaoMotor& m) { return m.segmentos[0].comprimento; }, 1.0},
  };
  // Each text is put after "type = BATES", so the alias of tipo is read in every case. By hand: 2
  // in is 2 x 0.0254 = 0.0508 m and 0.25 ft is 0.25 x 0.3048 = 0.0762 m.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    const DescricaoMotor m = ler_motor_texto("m.txt", motor_por(std::string("type = BATES\n") + c.texto, bocal));
    EXPECT_NEAR(c.campo(m), c.esperado, 1e-15);
  }
  // Lengths end in metres, as 0.4 in = 0.01016 m, but the angle is kept in degrees: 15 deg stays
  // 15 and 0.5 rad becomes 0.5 x 180 / pi = 28.6479. A percentage becomes a fraction, 85 % being
  // 0.85.
  const struct {
    const char* texto;
    double (*campo)(const DescricaoMotor&);
    double esperado;
  } bocais[] = {
      {"throat = 0.4 in\n", [](const DescricaoMotor& m) { return m.bocal.d_garganta; }, 0.01016},
      {"garganta = 10 mm\nexit = 1 in\n", [](const DescricaoMotor& m) { return m.bocal.d_saida; }, 0.0254},
      {"garganta = 10 mm\ndivAngle = 15 deg\n", [](const DescricaoMotor& m) { return m.bocal.semiangulo; }, 15},
      {"garganta = 10 mm\nsemiangulo = 0.5 rad\n", [](const DescricaoMotor& m) { return m.bocal.semiangulo; },
       28.64788975654116},
      {"garganta = 10 mm\nthroatLength = 0.1 in\n",
       [](const DescricaoMotor& m) { return m.bocal.comprimento_garganta; }, 0.00254},
      {"garganta = 10 mm\nefficiency = 85 %\n", [](const DescricaoMotor& m) { return m.bocal.eficiencia; }, 0.85},
  };
  for (const auto& c : bocais) {
    SCOPED_TRACE(c.texto);
    const DescricaoMotor m = ler_motor_texto("m.txt", motor_por(grao, c.texto));
    // Wider than the 1e-15 used for lengths because of the angle in radians: near 28.6
    // neighbouring doubles are already some 3.6e-15 apart.
    EXPECT_NEAR(c.campo(m), c.esperado, 1e-14);
  }
  // lb/in^3: 0.0635 lb/in^3 is 0.0635 x 0.45359237 / 0.0254^3 kg/m3.
  const DescricaoMotor d = ler_motor_texto(
      "m.txt", "[grain]\n" + grao + "[propellant]\nname = KNSB Nakka\ndensity = 0.0635 lb/in^3\n[nozzle]\n" + bocal);
  // About 1757.67 kg/m3. This text is written out in full, not through motor_por, so that the
  // headings [grain], [propellant] and [nozzle] are read in the peer's words too, with native keys
  // under the first and last.
  EXPECT_NEAR(d.propelente.rho, 0.0635 * 0.45359237 / (0.0254 * 0.0254 * 0.0254), 1e-9);
  // The values of the peer's grain types and inhibited ends.
  const struct {
    const char* texto;
    TipoSegmento tipo;
    FacesInibidas faces;
  } valores[] = {
      {"tipo = End Burner\nd_externo = 50 mm\ncomprimento = 100 mm\n", TipoSegmento::queima_topo,
       FacesInibidas::nenhuma},
      {"type = BATES\ninhibitedEnds = Top\n", TipoSegmento::bates, FacesInibidas::cabeca},
      {"type = BATES\ninhibitedEnds = Bottom\n", TipoSegmento::bates, FacesInibidas::bocal},
      {"type = BATES\ninhibitedEnds = Both\n", TipoSegmento::bates, FacesInibidas::ambas},
      {"type = BATES\ninhibitedEnds = Neither\n", TipoSegmento::bates, FacesInibidas::nenhuma},
  };
  // A shaped port in the peer's words: its type's name and its keys.
  {
    // In the peer's words a finocyl takes the same diameter, core and length as a BATES grain,
    // plus its fins; "true" is accepted for the inverted fins as sim would be.
    const DescricaoMotor f = ler_motor_texto(
        "m.txt", motor_por("type = Finocyl\ndiameter = 50 mm\ncoreDiameter = 20 mm\nlength = 100 mm\n"
                           "numFins = 6\nfinWidth = 3 mm\nfinLength = 10 mm\ninvertedFins = true\n",
                           bocal));
    const Segmento& s = f.segmentos[0];
    EXPECT_EQ(s.tipo, TipoSegmento::finocyl);
    EXPECT_EQ(s.porta.aletas, 6);
    EXPECT_NEAR(s.porta.largura_aleta, 0.003, 1e-15);
    EXPECT_NEAR(s.porta.comprimento_aleta, 0.010, 1e-15);
    EXPECT_TRUE(s.porta.aletas_invertidas);
    const DescricaoMotor r = ler_motor_texto(
        "m.txt", motor_por("type = Rod and Tube\ndiameter = 50 mm\ncoreDiameter = 30 mm\nlength = 100 mm\n"
                           "rodDiameter = 10 mm\nsupportDiameter = 4 mm\n",
                           bocal));
    EXPECT_EQ(r.segmentos[0].tipo, TipoSegmento::haste_tubo);
    EXPECT_NEAR(r.segmentos[0].porta.d_haste, 0.010, 1e-15);
    EXPECT_NEAR(r.segmentos[0].porta.d_suporte, 0.004, 1e-15);
    // A cone states no coreDiameter: the forward bore goes to the head end and the aft bore to the
    // nozzle end, and swapping the two would turn the grain around.
    const DescricaoMotor c = ler_motor_texto(
        "m.txt", motor_por("type = Conical\ndiameter = 50 mm\nforwardCoreDiameter = 15 mm\n"
                           "aftCoreDiameter = 25 mm\nlength = 100 mm\n",
                           bocal));
    EXPECT_EQ(c.segmentos[0].tipo, TipoSegmento::conico);
    EXPECT_NEAR(c.segmentos[0].porta.d_alma_cabeca, 0.015, 1e-15);
    EXPECT_NEAR(c.segmentos[0].porta.d_alma_bocal, 0.025, 1e-15);
  }
  for (const auto& c : valores) {
    SCOPED_TRACE(c.texto);
    // An end burner has no core, so its case carries its own dimensions and is used as it stands.
    // The BATES cases hold just the type and the faces, and get the 50 / 20 / 100 mm dimensions
    // here.
    const std::string g = std::string(c.texto).find("End Burner") != std::string::npos
                              ? std::string(c.texto)
                              : c.texto + std::string("d_externo = 50 mm\nd_alma = 20 mm\ncomprimento = 100 mm\n");
    const DescricaoMotor m = ler_motor_texto("m.txt", motor_por(g, bocal));
    EXPECT_EQ(m.segmentos[0].tipo, c.tipo);
    // Top is the head end and Bottom the nozzle end. The end burner's text says nothing of faces,
    // so its expected value is also the default.
    EXPECT_EQ(m.segmentos[0].inibidas, c.faces);
  }
}

// The errors name the line and the key in the words the file wrote.
TEST(PalavrasDoPar, ErrosNasPalavrasDoArquivo) {
  const std::string g = "type = BATES\ndiameter = 50 mm\ncoreDiameter = 20 mm\nlength = 100 mm\n";
  const std::string b = "throat = 10 mm\n";
  const struct {
    const char* nome;
    std::string texto;
    const char* trecho;
  } casos[] = {
      {"comprimento sem unidade acima de 1 m", motor_por(trocar(g, "length = 100 mm", "length = 33"), b),
       "linha 5 (length): comprimento sem unidade acima de 1 m: escreva a unidade (m, cm, mm, pol, in, ft): \"33\""},
      {"garganta sem unidade acima de 1 m", motor_por(g, "throat = 10\n"), "(throat): comprimento sem unidade acima de 1 m"},
      {"camara sem unidade acima de 1 m", motor_por(g, b, "[chamber]\nlength = 2\n"), "(length): comprimento sem unidade"},
      {"unidade de outra grandeza", motor_por(trocar(g, "coreDiameter = 20 mm", "coreDiameter = 20 psi"), b),
       "linha 4 (coreDiameter): unidade desconhecida para esta chave (aceitas: m, cm, mm, pol, in, ft)"},
      {"a mesma chave nas duas linguas", motor_por(g + "d_externo = 50 mm\n", b), "linha 6 (d_externo): chave repetida"},
      {"chave ausente nomeada como o arquivo", motor_por(trocar(g, "coreDiameter = 20 mm\n", ""), b),
       "linha 1 (coreDiameter): chave obrigatoria ausente"},
      {"chave ausente numa secao nas palavras do arquivo",
       motor_por("tipo = BATES\nd_externo = 50 mm\ncomprimento = 100 mm\n", b),
       "linha 1 (d_alma): chave obrigatoria ausente"},
      {"tipo do par sem suporte", motor_por(trocar(g, "type = BATES", "type = Hybrid Grain"), b),
       "linha 2 (type): tipo de grao desconhecido (BATES, queima_topo, finocyl, estrela, lua, fenda_c, "
       "fenda_d, cruz, haste_tubo, conico, personalizado; ou End Burner, Finocyl, Star Grain, Moon "
       "Burner, C Grain, D Grain, X Core, Rod and Tube, Conical, Custom Grain): \"Hybrid Grain\""},
      {"cone sem a alma do bocal",
       motor_por("type = Conical\ndiameter = 50 mm\nforwardCoreDiameter = 20 mm\nlength = 100 mm\n", b),
       "linha 1 (aftCoreDiameter): chave obrigatoria ausente"},
      {"cone com a alma da cabeca fora do grao",
       motor_por("type = Conical\ndiameter = 50 mm\nforwardCoreDiameter = 50 mm\n"
                 "aftCoreDiameter = 30 mm\nlength = 100 mm\n", b),
       "linha 4 (grao 1: d_alma_cabeca): a alma precisa ser mais estreita que o grao"},
      {"aleta do par ausente", motor_por(trocar(g, "type = BATES", "type = Finocyl") +
                                             "numFins = 6\nfinWidth = 3 mm\n", b),
       "linha 1 (finLength): chave obrigatoria ausente"},
      {"aletas invertidas nem sim nem nao", motor_por(trocar(g, "type = BATES", "type = Finocyl") +
                                             "numFins = 6\nfinWidth = 3 mm\nfinLength = 10 mm\ninvertedFins = yes\n", b),
       "(invertedFins): sim ou nao (ou true, false): \"yes\""},
      {"faces desconhecidas", motor_por(g + "inhibitedEnds = Top and Bottom\n", b),
       "(inhibitedEnds): faces inibidas: nenhuma, cabeca, bocal ou ambas (ou Neither, Top, Bottom, Both)"},
      {"chave do par nao lida", motor_por(g, b + "convAngle = 30 deg\n"),
       "(convAngle): chave desconhecida nesta secao (aceitas: garganta, saida, semiangulo, "
       "comprimento_garganta, eficiencia, Cd, separacao; ou, como no openMotor, throat, exit, divAngle, "
       "throatLength, efficiency)"},
      {"secao desconhecida", "[grains]\n" + g, "secao desconhecida (grao, propelente, faixa, bocal, camara, simulacao, erosao; "
       "ou, como no openMotor, grain, propellant, tab, nozzle, chamber, config): \"[grains]\""},
      {"eficiencia acima de 100 %", motor_por(g, b + "efficiency = 105 %\n"), "eficiencia"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string e = erro_de(c.texto);
    EXPECT_NE(e.find(c.trecho), std::string::npos) << e;
    // Several fragments start after the file name, so its presence in the message is checked
    // apart.
    EXPECT_NE(e.find("m.txt"), std::string::npos) << e;
  }
}

TEST(PropelenteNomeado, OpcaoListaATabela) {
  apoio::DiretorioTemporario d;
  const apoio::Execucao e = apoio::executar_motor_sim(d.caminho(), {.argumentos = {"--propelentes"}});
  EXPECT_EQ(e.status, 0) << e.erro;
  // Byte for byte the text that PorQualquerNomeEAListagemLidaDeVolta reads back, so that round
  // trip also holds for what the program prints.
  EXPECT_EQ(e.saida, texto_propelentes());
  EXPECT_TRUE(e.erro.empty()) << e.erro;
  // The option needs no input file and leaves none behind: the directory starts empty and must
  // stay so.
  EXPECT_TRUE(std::filesystem::is_empty(d.caminho()));
}

}  // namespace
