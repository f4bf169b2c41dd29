#include "export/arquivo_motor.h"

#include <stdexcept>

#include "text/numeros.h"

namespace {

void linha(std::string& t, const char* chave, double v, const char* unidade) {
  t += chave;
  t += " = " + real_em_texto(v);
  if (*unidade) {
    t += ' ';
    t += unidade;
  }
  t += '\n';
}

void linha(std::string& t, const char* chave, const std::string& valor) {
  t += chave;
  t += " = " + valor + '\n';
}

}  // namespace

std::string texto_arquivo_motor(const DescricaoMotor& m) {
  std::string titulo = m.titulo;
  for (char& c : titulo)
    if (c == '\r' || c == '\n') c = ' ';
  std::string t = "# " + titulo + ", escrito pelo motor_sim\n";
  for (const Segmento& s : m.segmentos) {
    t += "\n[grao]\n";
    linha(t, "tipo", s.tipo == TipoSegmento::bates ? "BATES" : "queima_topo");
    linha(t, "d_externo", s.d_externo, "m");
    if (s.tipo == TipoSegmento::bates) linha(t, "d_alma", s.d_alma, "m");
    linha(t, "comprimento", s.comprimento, "m");
    if (s.tipo == TipoSegmento::bates) linha(t, "inibidas", nome_faces_inibidas(s.inibidas));
  }

  const PropelenteMotor& p = m.propelente;
  t += "\n[propelente]\n";
  if (p.nome.find_first_of("#\r\n") != std::string::npos)
    throw std::invalid_argument("o nome do propelente tem '#' ou um fim de linha, que um arquivo "
                                "de motor nao guarda");
  if (!p.nome.empty()) linha(t, "nome", p.nome);
  linha(t, "massa_especifica", p.rho, "kg/m3");
  if (p.embutido >= 0) {
    linha(t, "embutido", std::to_string(p.embutido));
    linha(t, "a", p.a, "");
    linha(t, "n", p.n, "");
    linha(t, "Et", p.Et, "");
  }
  for (const FaixaPropelente& f : p.faixas) {
    t += "\n[faixa]\n";
    linha(t, "p_min", f.p_min, "Pa");
    linha(t, "p_max", f.p_max, "Pa");
    linha(t, "a", f.a, "");
    linha(t, "n", f.n, "");
    linha(t, "k", f.k, "");
    linha(t, "M", f.M, "kg/kmol");
    linha(t, "T", f.T, "K");
  }

  const BocalMotor& b = m.bocal;
  t += "\n[bocal]\n";
  linha(t, "garganta", b.d_garganta, "m");
  // Any field of the geometry brings the losses, as when the file was read.
  if (b.com_perdas) {
    if (b.d_saida > 0) linha(t, "saida", b.d_saida, "m");
    linha(t, "semiangulo", b.semiangulo, "graus");
    linha(t, "comprimento_garganta", b.comprimento_garganta, "m");
    linha(t, "eficiencia", b.eficiencia, "");
  }
  linha(t, "Cd", b.Cd, "");
  if (b.separacao != SeparacaoBocal::nenhuma) linha(t, "separacao", nome_separacao(b.separacao));

  if (m.com_volume_livre || m.com_comprimento_camara) {
    t += "\n[camara]\n";
    if (m.com_volume_livre) linha(t, "volume_livre", m.volume_livre, "m3");
    else linha(t, "comprimento", m.comprimento_camara, "m");
  }

  const ErosaoMotor& e = m.erosao;
  if (e.modelo != ModeloErosao::nenhum) {
    t += "\n[erosao]\n";
    linha(t, "modelo", nome_erosao(e.modelo));
    linha(t, "fatias", std::to_string(e.fatias));
    linha(t, "viscosidade", e.viscosidade, "");
    if (e.alfa > 0) linha(t, "alfa", e.alfa, "");
    if (e.beta > 0) linha(t, "beta", e.beta, "");
    if (e.coeficiente != 1) linha(t, "coeficiente", e.coeficiente, "");
  }

  t += "\n[simulacao]\n";
  linha(t, "dt", m.dt, "s");
  linha(t, "max_passos", std::to_string(m.max_passos));
  linha(t, "max_iter", std::to_string(m.max_iter));
  linha(t, "tol", m.tol, "Pa");
  linha(t, "relax", m.relax, "");
  linha(t, "ho", m.ho, "Pa");
  linha(t, "p_atm", m.p_atm, "Pa");

  const LimitesMotor& l = m.limites;
  if (l.p_max > 0 || l.fluxo_massa_max > 0 || l.porta_garganta_min > 0)
    t += "\n# limites do .ric, que um arquivo de motor nao tem: p_max " + real_em_texto(l.p_max) +
         " Pa, fluxo de massa " + real_em_texto(l.fluxo_massa_max) + " kg/(m2 s), porta/garganta " +
         real_em_texto(l.porta_garganta_min) + "\n";
  return t;
}
