#include "input/motor_texto.h"

#include <cstdio>

namespace {

/// The shortest of %.15g, %.16g and %.17g that reads back to the same double.
std::string real(double v) {
  char b[40];
  for (int digitos = 15; digitos <= 17; ++digitos) {
    std::snprintf(b, sizeof b, "%.*g", digitos, v);
    double lido = 0;
    if (std::sscanf(b, "%lf", &lido) == 1 && lido == v) break;
  }
  return b;
}

void chave(std::string& t, const char* nome, double v, const char* unidade = nullptr) {
  t += nome;
  t += " = ";
  t += real(v);
  if (unidade) {
    t += ' ';
    t += unidade;
  }
  t += '\n';
}

void chave(std::string& t, const char* nome, const std::string& v) {
  t += nome;
  t += " = ";
  t += v;
  t += '\n';
}

}  // namespace

std::string texto_motor(const DescricaoMotor& m, const std::string& cabecalho) {
  std::string t;
  std::size_t inicio = 0;
  while (inicio < cabecalho.size()) {
    std::size_t fim = cabecalho.find('\n', inicio);
    if (fim == std::string::npos) fim = cabecalho.size();
    t += "# " + cabecalho.substr(inicio, fim - inicio) + '\n';
    inicio = fim + 1;
  }
  for (const Segmento& s : m.segmentos) {
    t += "\n[grao]\n";
    chave(t, "tipo", std::string(s.tipo == TipoSegmento::bates ? "BATES" : "queima_topo"));
    chave(t, "d_externo", s.d_externo, "m");
    if (s.tipo == TipoSegmento::bates) chave(t, "d_alma", s.d_alma, "m");
    chave(t, "comprimento", s.comprimento, "m");
    chave(t, "inibidas", std::string(nome_faces_inibidas(s.inibidas)));
  }
  const PropelenteMotor& p = m.propelente;
  t += "\n[propelente]\n";
  // A name is one line of text; a .ric's could hold a '#', which would start
  // a comment.
  if (!p.nome.empty() && p.nome.find('#') == std::string::npos) chave(t, "nome", p.nome);
  chave(t, "massa_especifica", p.rho, "kg/m3");
  if (p.embutido >= 0) {
    chave(t, "embutido", std::to_string(p.embutido));
    chave(t, "a", p.a);
    chave(t, "n", p.n);
    chave(t, "Et", p.Et);
  }
  for (const FaixaPropelente& f : p.faixas) {
    t += "\n[faixa]\n";
    chave(t, "p_min", f.p_min, "Pa");
    chave(t, "p_max", f.p_max, "Pa");
    chave(t, "a", f.a);
    chave(t, "n", f.n);
    chave(t, "k", f.k);
    chave(t, "M", f.M, "kg/kmol");
    chave(t, "T", f.T, "K");
  }
  const BocalMotor& b = m.bocal;
  t += "\n[bocal]\n";
  chave(t, "garganta", b.d_garganta, "m");
  if (b.com_perdas) {
    if (b.d_saida > 0) chave(t, "saida", b.d_saida, "m");
    chave(t, "semiangulo", b.semiangulo, "graus");
    chave(t, "comprimento_garganta", b.comprimento_garganta, "m");
    chave(t, "eficiencia", b.eficiencia);
  }
  chave(t, "Cd", b.Cd);
  if (b.separacao != SeparacaoBocal::nenhuma)
    chave(t, "separacao", std::string(nome_separacao(b.separacao)));
  if (m.com_volume_livre || m.com_comprimento_camara) {
    t += "\n[camara]\n";
    if (m.com_volume_livre) chave(t, "volume_livre", m.volume_livre, "m3");
    else chave(t, "comprimento", m.comprimento_camara, "m");
  }
  const ErosaoMotor& e = m.erosao;
  if (e.modelo != ModeloErosao::nenhum) {
    t += "\n[erosao]\n";
    chave(t, "modelo", std::string(nome_erosao(e.modelo)));
    chave(t, "fatias", std::to_string(e.fatias));
    chave(t, "viscosidade", e.viscosidade);
    if (e.alfa > 0) chave(t, "alfa", e.alfa);
    if (e.beta > 0) chave(t, "beta", e.beta);
  }
  t += "\n[simulacao]\n";
  chave(t, "dt", m.dt, "s");
  chave(t, "max_passos", std::to_string(m.max_passos));
  chave(t, "max_iter", std::to_string(m.max_iter));
  chave(t, "tol", m.tol, "Pa");
  chave(t, "relax", m.relax);
  chave(t, "ho", m.ho, "Pa");
  chave(t, "p_atm", m.p_atm, "Pa");
  return t;
}
