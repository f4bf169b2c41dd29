#include "input/propelentes_nomeados.h"

#include <cctype>

#include "text/numeros.h"

namespace {

// The figures are openMotor's default propellants (version 0.5), in SI as
// the peer stores them. Its three sugar propellants are Richard Nakka's
// strand-burner characterisations (KN-Dextrose and KN-Sorbitol 65/35, five
// bands each from 1 to about 110 atm, r = a P^n fitted per band; KN-Sucrose
// one fit), converted from mm/s and MPa; the gas properties (k, M with the
// condensed phase, T) are the peer's, one set for every band. The
// composites are the peer's figures for the MIT and RCS formulations.
std::vector<PropelenteNomeado> tabela() {
  const auto faixa = [](double p_min, double p_max, double a, double n, double k, double M,
                        double T) { return FaixaPropelente{p_min, p_max, a, n, k, M, T}; };
  const char* nakka =
      "R. Nakka, KN-Sorbitol/KN-Dextrose burn rate experimentation (queimador de fitas, "
      "faixas de pressao), nos valores do openMotor 0.5";
  return {
      {"KNSB Nakka", "Nakka - KNSB", nakka, 1750,
       {faixa(103425, 806715, 1.9253259619746373e-06, 0.625, 1.1361, 39.9, 1520),
        faixa(806715, 1503110, 0.6656608561590813, -0.313, 1.1361, 39.9, 1520),
        faixa(1503110, 3792250, 0.009528121181782798, -0.0145, 1.1361, 39.9, 1520),
        faixa(3792250, 7032900, 2.709667768835332e-06, 0.5245, 1.1361, 39.9, 1520),
        faixa(7032900, 10673460, 0.00417677261069904, 0.059, 1.1361, 39.9, 1520)}},
      {"KNDX Nakka", "Nakka - KNDX", nakka, 1785,
       {faixa(103425, 779135, 1.7096289148678155e-06, 0.619, 1.1308, 42.39, 1625),
        faixa(779135, 2571835, 0.008553459092346196, -0.009, 1.1308, 42.39, 1625),
        faixa(2571835, 5929700, 2.90330733578913e-07, 0.688, 1.1308, 42.39, 1625),
        faixa(5929700, 8501535, 0.1330457207587796, -0.148, 1.1308, 42.39, 1625),
        faixa(8501535, 11204375, 1.0537671694797537e-05, 0.444, 1.1308, 42.39, 1625)}},
      {"KNSU Nakka", "Nakka - KNSU",
       "R. Nakka, KN-Sucrose 65/35 (r = 8.26 P^0.319, mm/s e MPa), nos valores do openMotor 0.5",
       1800, {faixa(0, 10342500, 0.00010073115141607291, 0.319, 1.133, 41.98, 1720)}},
      {"Cherry Limeade MIT", "MIT - Cherry Limeade", "openMotor 0.5, propelentes predefinidos",
       1670, {faixa(0, 6.895e+06, 3.517054143255937e-05, 0.3273, 1.21, 23.67, 2800)}},
      {"Ocean Water MIT", "MIT - Ocean Water", "openMotor 0.5, propelentes predefinidos", 1650,
       {faixa(0, 6.895e+06, 1.467e-05, 0.382, 1.25, 23.67, 2600)}},
      {"White Lightning RCS", "RCS - White Lightning", "openMotor 0.5, propelentes predefinidos",
       1820.230130676801, {faixa(0, 10342500, 5.710516747228669e-06, 0.45, 1.243, 27.125, 2339)}},
      {"Blue Thunder RCS", "RCS - Blue Thunder", "openMotor 0.5, propelentes predefinidos",
       1625.0868456817973,
       {faixa(0, 10342500, 6.994600946367753e-05, 0.321, 1.235, 22.959, 2616.5)}},
  };
}

/// The name as compared: lower case, blanks cut at the ends and each run of
/// them one blank.
std::string normalizado(std::string_view nome) {
  std::string r;
  bool branco = false;
  for (char c : nome) {
    if (c == ' ' || c == '\t') {
      branco = !r.empty();
      continue;
    }
    if (branco) r += ' ';
    branco = false;
    r += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return r;
}

}  // namespace

const std::vector<PropelenteNomeado>& propelentes_nomeados() {
  static const std::vector<PropelenteNomeado> t = tabela();
  return t;
}

const PropelenteNomeado* propelente_nomeado(std::string_view nome) {
  const std::string procurado = normalizado(nome);
  for (const PropelenteNomeado& p : propelentes_nomeados())
    if (normalizado(p.nome) == procurado || normalizado(p.nome_par) == procurado) return &p;
  return nullptr;
}

std::string texto_propelentes() {
  std::string r =
      "# Propelentes da tabela do motor_sim. Num arquivo de motor, \"nome = NOME\" na\n"
      "# secao [propelente] toma a massa especifica e as faixas abaixo; o arquivo\n"
      "# muda massa_especifica, k, M ou T (de todas as faixas) chave a chave, e\n"
      "# secoes [faixa] proprias substituem as faixas da tabela.\n";
  for (const PropelenteNomeado& p : propelentes_nomeados()) {
    r += "\n# ";
    r += p.nome;
    r += " (no openMotor: ";
    r += p.nome_par;
    r += ")\n# fonte: ";
    r += p.fonte;
    r += "\n[propelente]\nnome = ";
    r += p.nome;
    r += "\nmassa_especifica = " + real_em_texto(p.rho) + " kg/m3\n";
    for (const FaixaPropelente& f : p.faixas) {
      r += "[faixa]\np_min = " + real_em_texto(f.p_min) + " Pa\np_max = " +
           real_em_texto(f.p_max) + " Pa\na = " + real_em_texto(f.a) +
           "\nn = " + real_em_texto(f.n) + "\nk = " + real_em_texto(f.k) +
           "\nM = " + real_em_texto(f.M) + " kg/kmol\nT = " + real_em_texto(f.T) + " K\n";
    }
  }
  return r;
}
