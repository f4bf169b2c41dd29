#include "thermochemistry/relatorio_equilibrio.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "text/erro.h"
#include "thermochemistry/especies.h"

namespace {

constexpr double kG0 = 9.80665;
/// A product shows in the table from this mole fraction, in the chamber or
/// at the exit.
constexpr double kFracaoMostrada = 0.005;

void linha(std::string& t, const char* rotulo, const char* formato, double c, double g,
           double e) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%-34s", rotulo);
  t += buf;
  for (double v : {c, g, e}) {
    // A figure without a value (cp on a melting point) shows as a dash.
    if (std::isfinite(v))
      std::snprintf(buf, sizeof buf, formato, v);
    else
      std::snprintf(buf, sizeof buf, "%12s", "-");
    t += buf;
  }
  t += "\n";
}

void valor(std::string& t, const char* rotulo, const char* formato, double v) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%-34s", rotulo);
  t += buf;
  std::snprintf(buf, sizeof buf, formato, v);
  t += buf;
  t += "\n";
}

std::string nomes_condensados(const SistemaEquilibrio& s, const std::vector<double>& f) {
  std::string t;
  const size_t ng = s.gas.size();
  for (size_t c = 0; c < s.cond.size(); ++c) {
    if (f[ng + c] <= 0) continue;
    if (!t.empty()) t += " ";
    t += s.cond[c]->nome;
  }
  return t.empty() ? "-" : t;
}

}  // namespace

std::string texto_equilibrio(const Receita& receita, const SistemaEquilibrio& s,
                             const Desempenho& d) {
  std::string t;
  char buf[200];
  t += "Equilibrio de " + texto_receita(receita) + "\n";
  std::snprintf(buf, sizeof buf, "Densidade da mistura (sem vazios): %.0f kg/m3\n\n",
                receita.densidade);
  t += buf;
  std::snprintf(buf, sizeof buf, "%-34s%12s%12s%12s\n", "", "camara", "garganta", "saida");
  t += buf;
  const EstadoTermo& c = d.camara;
  const EstadoTermo& g = d.garganta;
  const EstadoTermo& e = d.saida;
  linha(t, "Pressao (bar)", "%12.4f", c.p / 1e5, g.p / 1e5, e.p / 1e5);
  linha(t, "Temperatura (K)", "%12.2f", c.T, g.T, e.T);
  linha(t, "Massa molar, mistura (g/mol)", "%12.3f", c.M, g.M, e.M);
  linha(t, "Massa molar, so o gas (g/mol)", "%12.3f", c.M_gas, g.M_gas, e.M_gas);
  linha(t, "Fracao condensada (massa)", "%12.4f", c.fracao_condensada, g.fracao_condensada,
        e.fracao_condensada);
  linha(t, "Gama isentropico", "%12.4f", c.gama_s, g.gama_s, e.gama_s);
  linha(t, "Gama (cp/cv)", "%12.4f", c.gama, g.gama, e.gama);
  linha(t, "cp de equilibrio (J/(kg K))", "%12.1f", c.cp, g.cp, e.cp);
  linha(t, "Velocidade do som (m/s)", "%12.1f", c.a, g.a, e.a);
  linha(t, "Entalpia (kJ/kg)", "%12.2f", c.h / 1e3, g.h / 1e3, e.h / 1e3);
  t += "Condensados na camara: " + nomes_condensados(s, d.fracoes_camara) + "\n";
  t += "Condensados na saida: " + nomes_condensados(s, d.fracoes_saida) + "\n\n";
  valor(t, "Velocidade caracteristica c* (m/s)", "%12.1f", d.c_estrela);
  valor(t, "Razao de areas Ae/At", "%12.3f", d.razao_areas);
  valor(t, "Coeficiente de empuxo Cf", "%12.4f", d.Cf);
  valor(t, "Impulso especifico ideal (s)", "%12.2f", d.velocidade_saida / kG0);
  valor(t, "Impulso especifico no vacuo (s)", "%12.2f", d.Isp_vacuo / kG0);
  t += "\nFracoes molares (condensados incluidos)\n";
  std::snprintf(buf, sizeof buf, "%-34s%12s%12s\n", "", "camara", "saida");
  t += buf;
  const size_t ng = s.gas.size();
  const size_t total = ng + s.cond.size();
  for (size_t k = 0; k < total; ++k) {
    const double fc = d.fracoes_camara[k];
    const double fe = d.fracoes_saida[k];
    if (std::max(fc, fe) < kFracaoMostrada) continue;
    const std::string& nome = k < ng ? s.gas[k]->nome : s.cond[k - ng]->nome;
    std::snprintf(buf, sizeof buf, "%-34s%12.5f%12.5f\n", nome.c_str(), fc, fe);
    t += buf;
  }
  return t;
}

std::string cabecalho_csv_equilibrio() {
  return "pressao_camara_Pa,T_camara_K,M_camara_g_mol,M_gas_camara_g_mol,"
         "fracao_condensada_camara,gama_s_camara,gama_camara,cp_camara_J_kgK,"
         "c_estrela_m_s,T_garganta_K,pressao_saida_Pa,razao_areas,T_saida_K,"
         "fracao_condensada_saida,Cf,Isp_s,Isp_vacuo_s\n";
}

std::string linha_csv_equilibrio(const Desempenho& d) {
  // Each number in the shortest decimal, without an exponent, that reads
  // back to the same double: a script gets the solve's own bits, and the
  // two builds can be compared byte for byte.
  const EstadoTermo& c = d.camara;
  const double valores[] = {c.p,         c.T,         c.M,          c.M_gas,
                            c.fracao_condensada,      c.gama_s,     c.gama,
                            c.cp,        d.c_estrela, d.garganta.T, d.saida.p,
                            d.razao_areas, d.saida.T, d.saida.fracao_condensada,
                            d.Cf,        d.velocidade_saida / kG0,  d.Isp_vacuo / kG0};
  std::string t;
  char buf[400];  // fixed notation: up to 309 digits before the point
  for (double v : valores) {
    if (!t.empty()) t += ",";
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    t.append(buf, r.ptr);
  }
  t += "\n";
  return t;
}

std::string equilibrio_de_receita(const Receita& receita, const std::vector<double>& pressoes,
                                  const Expansao& expansao, bool csv, const std::string& origem) {
  SistemaEquilibrio s;
  preparar_sistema(s, especies_embutidas(), receita.elementos);
  Desempenho d;
  std::string t = csv ? cabecalho_csv_equilibrio() : "";
  for (double p : pressoes) {
    if (!expansao.por_pressao || expansao.valor < p) {
      const FalhaDesempenho f = calcular_desempenho(s, p, expansao, d);
      if (f != FalhaDesempenho::nenhuma) {
        static constexpr const char* kOnde[] = {"", "na camara", "na garganta", "na saida"};
        char buf[96];
        std::snprintf(buf, sizeof buf, "%.9g Pa", p);
        throw ErroES(ErroES::Tipo::entrada, origem, 0, "receita",
                     std::string("sem equilibrio convergido ") + kOnde[static_cast<int>(f)] +
                         " a " + buf +
                         " (a receita queima? falta oxidante ou combustivel, ou os produtos "
                         "esfriam abaixo de 200 K)",
                     texto_receita(receita));
      }
    } else {
      char buf[96];
      std::snprintf(buf, sizeof buf, "%.9g Pa", p);
      throw ErroES(ErroES::Tipo::entrada, origem, 0, "pressao",
                   "a pressao da camara nao passa da pressao de saida", buf);
    }
    t += csv ? linha_csv_equilibrio(d) : texto_equilibrio(receita, s, d);
  }
  return t;
}
