#include "thermochemistry/ingredientes.h"

#include <charconv>
#include <cstdio>

#include "text/erro.h"

namespace {

std::array<double, kNumElementos> formula(std::initializer_list<std::pair<Elemento, double>> f) {
  std::array<double, kNumElementos> a{};
  for (auto [e, n] : f) a[e] += n;
  return a;
}

std::vector<Ingrediente> montar_tabela() {
  // Enthalpies of formation of the solids at 298.15 K; densities of the
  // crystal or the cured solid at room temperature.
  return {
      {"KNO3", "nitrato_de_potassio", true, formula({{kK, 1}, {kN, 1}, {kO, 3}}), -494630.0, 2109.0,
       "NIST-JANAF Thermochemical Tables (Chase, 1998); density: CRC Handbook"},
      {"sacarose", "sucrose", false, formula({{kC, 12}, {kH, 22}, {kO, 11}}), -2226100.0, 1587.0,
       "NIST Chemistry WebBook, sucrose, solid (Ponomarev and Migarskaya, 1960); density: CRC "
       "Handbook"},
      {"sorbitol", "", false, formula({{kC, 6}, {kH, 14}, {kO, 6}}), -1353700.0, 1489.0,
       "NIST Chemistry WebBook, D-glucitol, solid; density: CRC Handbook"},
      {"dextrose", "glicose", false, formula({{kC, 6}, {kH, 12}, {kO, 6}}), -1273300.0, 1540.0,
       "NIST Chemistry WebBook, alpha-D-glucose, solid (anhydrous); density: CRC Handbook"},
      {"eritritol", "erythritol", false, formula({{kC, 4}, {kH, 10}, {kO, 4}}), -900290.0, 1450.0,
       "Tong et al., J. Therm. Anal. Calorim. 95 (2009) 469, bomb calorimetry; density: CRC "
       "Handbook"},
      {"AP", "NH4ClO4", true, formula({{kN, 1}, {kH, 4}, {kCl, 1}, {kO, 4}}), -295767.0, 1950.0,
       "NIST-JANAF Thermochemical Tables (Chase, 1998), ammonium perchlorate; density: CRC "
       "Handbook"},
      // Per formula unit C7.3165 H10.3360 O0.1063 (a mean unit of the R-45
      // prepolymer, about 100 g/mol): +1.2 kcal.
      {"HTPB", "R45", false, formula({{kC, 7.3165}, {kH, 10.3360}, {kO, 0.1063}}), 5020.8, 922.0,
       "R-45M hydroxyl-terminated polybutadiene, formula and enthalpy of the U.S. Air Force "
       "Rocket Propulsion Laboratory's propellant data"},
      {"Al", "aluminio", false, formula({{kAl, 1}}), 0.0, 2700.0, "element in its reference state"},
      {"Mg", "magnesio", false, formula({{kMg, 1}}), 0.0, 1738.0, "element in its reference state"},
      {"Fe2O3", "oxido_de_ferro", false, formula({{kFe, 2}, {kO, 3}}), -824200.0, 5240.0,
       "NIST-JANAF Thermochemical Tables (Chase, 1998), hematite; density: CRC Handbook"},
      {"enxofre", "S", false, formula({{kS, 1}}), 0.0, 2070.0,
       "element in its reference state (rhombic); density: CRC Handbook"},
      // Charcoal taken as carbon: the volatiles of a real charcoal (a few
      // percent of H and O) are left out.
      {"carvao", "C", false, formula({{kC, 1}}), 0.0, 1800.0,
       "carbon as graphite, the element's reference state; density: a mean of charcoals'"},
  };
}

bool mesmo_nome(std::string_view a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return i == a.size() && b[i] == '\0';
}

std::string_view aparado(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r'))
    t.remove_suffix(1);
  return t;
}

}  // namespace

const std::vector<Ingrediente>& tabela_ingredientes() {
  static const std::vector<Ingrediente> tabela = montar_tabela();
  return tabela;
}

double massa_molar(const Ingrediente& ingrediente) {
  double m = 0;
  for (int e = 0; e < kNumElementos; ++e) m += ingrediente.atomos[e] * massa_atomica(e);
  return m;
}

Receita ler_receita(std::string_view texto, const std::string& arquivo, int linha) {
  auto erro = [&](const char* motivo, std::string_view trecho) {
    throw ErroES(ErroES::Tipo::entrada, arquivo, linha, "receita", motivo, std::string(trecho));
  };
  Receita r;
  double soma = 0;
  std::string_view resto = texto;
  while (true) {
    const size_t virgula = resto.find(',');
    const std::string_view item = aparado(resto.substr(0, virgula));
    if (item.empty()) erro("ingrediente vazio", texto);
    const size_t espaco = item.find_last_of(" \t");
    if (espaco == std::string_view::npos) erro("falta a fracao do ingrediente", item);
    const std::string_view nome = aparado(item.substr(0, espaco));
    std::string_view numero = item.substr(espaco + 1);
    if (!numero.empty() && numero.back() == '%') numero.remove_suffix(1);
    double parte = 0;
    auto [fim, ec] = std::from_chars(numero.data(), numero.data() + numero.size(), parte);
    if (numero.empty() || ec != std::errc() || fim != numero.data() + numero.size() ||
        !(parte >= 0) || parte > 1e12)
      erro("fracao invalida", item);
    const Ingrediente* achado = nullptr;
    for (const Ingrediente& ing : tabela_ingredientes())
      if (mesmo_nome(nome, ing.nome) || (ing.outro_nome[0] && mesmo_nome(nome, ing.outro_nome)))
        achado = &ing;
    if (!achado) erro("ingrediente desconhecido", nome);
    for (const ParcelaReceita& p : r.parcelas)
      if (p.ingrediente == achado) erro("ingrediente repetido", nome);
    r.parcelas.push_back({achado, parte});
    soma += parte;
    if (virgula == std::string_view::npos) break;
    resto = resto.substr(virgula + 1);
  }
  if (!(soma > 0)) erro("as fracoes nao somam um numero positivo", texto);
  // Without an oxidiser a recipe only chars: what burns in a motor needs
  // the oxygen of a nitrate or a perchlorate.
  bool oxidante = false;
  for (const ParcelaReceita& p : r.parcelas)
    if (p.ingrediente->oxidante && p.fracao > 0) oxidante = true;
  if (!oxidante) erro("a receita nao tem oxidante (KNO3 ou AP)", texto);
  double volume = 0;
  for (ParcelaReceita& p : r.parcelas) {
    p.fracao = p.fracao / soma;
    const double mols = p.fracao / (massa_molar(*p.ingrediente) / 1000.0);  // mol/kg
    for (int e = 0; e < kNumElementos; ++e) r.elementos.b0[e] += mols * p.ingrediente->atomos[e];
    r.elementos.h0_R += mols * p.ingrediente->h_formacao / kR;
    volume += p.fracao / p.ingrediente->densidade;
  }
  r.densidade = 1.0 / volume;
  return r;
}

std::string texto_receita(const Receita& receita) {
  std::string t;
  char buf[64];
  for (const ParcelaReceita& p : receita.parcelas) {
    if (!t.empty()) t += ", ";
    std::snprintf(buf, sizeof buf, "%s %.4g%%", p.ingrediente->nome, 100.0 * p.fracao);
    t += buf;
  }
  return t;
}
