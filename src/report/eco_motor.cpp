#include "report/eco_motor.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "ballistics/simulacao.h"
#include "propellant/propriedades.h"
#include "text/registro.h"

namespace {

constexpr ItemRegistro kCabecalho[] = {
    nova_linha(), texto("::: MOTOR DESCRITO :::"), nova_linha()};
constexpr ItemRegistro kTexto[] = {texto()};

std::string g(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.8g", v);
  return b;
}

std::string mm(double m) { return g(m * 1000) + " mm"; }

void linha(Saida& s, const std::string& texto_linha) {
  escrever_registro(s, kTexto, {std::string_view(texto_linha)});
}

/// A propellant's line and its bands', after `rotulo`; a built-in one
/// `com_nome` named too, as a segment's own is.
void eco_propelente(Saida& s, const PropelenteMotor& pr, const std::string& rotulo,
                    bool com_nome) {
  if (pr.embutido >= 0) {
    linha(s, rotulo + (com_nome ? pr.nome + ", " : std::string()) + "embutido " + std::to_string(pr.embutido) + " (" +
                 nome_propelente(pr.embutido) + "), massa especifica " + g(pr.rho) +
                 " kg/m3, a = " + g(pr.a) + " m/(s Pa^n), n = " + g(pr.n) + ", Et = " + g(pr.Et));
  } else {
    linha(s, rotulo + pr.nome + ", massa especifica " + g(pr.rho) + " kg/m3, " +
                 std::to_string(pr.faixas.size()) + " faixa(s) de pressao");
    if (!pr.receita.empty())
      linha(s, "  receita: " + pr.receita +
                   " (k, M e T de cada faixa: o equilibrio no meio da faixa)");
    for (std::size_t i = 0; i < pr.faixas.size(); ++i) {
      const FaixaPropelente& f = pr.faixas[i];
      linha(s, "  " + std::to_string(i + 1) + ": " + g(f.p_min / 1e6) + " a " +
                   g(f.p_max / 1e6) + " MPa, a = " + g(f.a) + " m/(s Pa^n), n = " + g(f.n) +
                   ", k = " + g(f.k) + ", M = " + g(f.M) + " kg/kmol, T = " + g(f.T) + " K");
    }
  }
}

}  // namespace

void escrever_eco_motor(Saida& s, const DescricaoMotor& m, bool adaptativo) {
  escrever_registro(s, kCabecalho, {});
  linha(s, "Arquivo: " + m.arquivo +
               (m.de_ric ? " (openMotor .ric, versao " + m.versao_ric + ")" : ""));
  linha(s, "Graos (da cabeca ao bocal): " + std::to_string(m.segmentos.size()));
  for (std::size_t i = 0; i < m.segmentos.size(); ++i) {
    const Segmento& g_ = m.segmentos[i];
    std::string t = "  " + std::to_string(i + 1) + ": " + nome_tipo_segmento(g_.tipo) +
                    ", diametro externo " + mm(g_.d_externo);
    if (g_.tipo == TipoSegmento::bates) t += ", alma " + mm(g_.d_alma);
    t += texto_da_porta(g_, mm);
    t += ", comprimento " + mm(g_.comprimento);
    if (g_.tipo != TipoSegmento::queima_topo)
      t += std::string(", faces inibidas: ") + nome_faces_inibidas(g_.inibidas);
    if (g_.propelente >= 0) t += ", propelente " + propelente_do_segmento(m, g_).nome;
    linha(s, t);
  }
  eco_propelente(s, m.propelente, "Propelente: ", false);
  for (const PropelenteMotor& pr : m.propelentes)
    eco_propelente(s, pr, "Propelente de segmento: ", true);
  const BocalMotor& b = m.bocal;
  linha(s, "Bocal: garganta " + mm(b.d_garganta) + ", saida " +
               (b.d_saida > 0 ? mm(b.d_saida) : std::string("nenhuma (expansao ideal a p_atm)")) +
               ", Cd = " + g(b.Cd));
  if (b.com_perdas)
    linha(s, "  perdas: semiangulo de divergencia " + g(b.semiangulo) +
                 " graus, comprimento da garganta " + mm(b.comprimento_garganta) +
                 ", eficiencia " + g(b.eficiencia));
  else
    linha(s, "  sem perdas (nenhuma geometria do bocal dada)");
  if (m.erosao.modelo == ModeloErosao::mukunda_paul)
    linha(s, "Queima erosiva: Mukunda-Paul, " + std::to_string(m.erosao.fatias) +
                 " fatias por segmento, viscosidade dos produtos " + g(m.erosao.viscosidade) +
                 " Pa s");
  else if (m.erosao.modelo == ModeloErosao::lenoir_robillard)
    linha(s, "Queima erosiva: Lenoir-Robillard, " + std::to_string(m.erosao.fatias) +
                 " fatias por segmento, alfa = " + g(m.erosao.alfa) + ", beta = " +
                 g(m.erosao.beta));
  if (b.separacao == SeparacaoBocal::summerfield)
    linha(s, "  separacao do escoamento: criterio de Summerfield (o bocal termina onde a pressao"
             " cai a 0.4 p_atm)");
  std::string camara = "Camara: ";
  if (m.com_volume_livre)
    camara += "volume livre inicial " + g(m.volume_livre) + " m3";
  else if (m.com_comprimento_camara)
    camara += "comprimento " + mm(m.comprimento_camara) + " (volume livre alem dos graos e almas)";
  else
    camara += "do comprimento dos graos (volume livre inicial: as almas)";
  linha(s, camara);
  // Under the error-controlled step dt is only the first step's size (a
  // mixed motor keeps the fixed step whatever its tol_passo).
  const std::string passo = adaptativo ? "Simulacao: passo pelo erro local, tol_passo = " +
                                           g(m.tol_passo) + ", primeiro passo dt = "
                                     : "Simulacao: dt = ";
  linha(s, passo + g(m.dt) + " s, max_passos = " + std::to_string(m.max_passos) +
               ", max_iter = " + std::to_string(m.max_iter) + ", tol = " + g(m.tol) +
               " Pa, relax = " + g(m.relax) + ", ho = " + g(m.ho) + " Pa, p_atm = " + g(m.p_atm) +
               " Pa");
}

void escrever_erosao_segmentos(Saida& s, const TotaisSimulacao& t) {
  if (t.fluxo_maximo_segmentos.empty()) return;
  linha(s, "Queima erosiva por grao (o maior da queima):");
  for (std::size_t i = 0; i < t.fluxo_maximo_segmentos.size(); ++i)
    linha(s, "  " + std::to_string(i + 1) + ": fluxo de massa " + g(t.fluxo_maximo_segmentos[i]) +
                 " kg/(m2 s), aumento da taxa " + g(100 * (t.fator_maximo_segmentos[i] - 1)) +
                 " %");
}
