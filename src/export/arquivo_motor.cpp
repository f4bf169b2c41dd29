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

/// The type as the motor file names it.
const char* tipo_no_arquivo(TipoSegmento t) {
  switch (t) {
    case TipoSegmento::bates: return "BATES";
    case TipoSegmento::queima_topo: return "queima_topo";
    case TipoSegmento::finocyl: return "finocyl";
    case TipoSegmento::estrela: return "estrela";
    case TipoSegmento::lua: return "lua";
    case TipoSegmento::fenda_c: return "fenda_c";
    case TipoSegmento::fenda_d: return "fenda_d";
    case TipoSegmento::cruz: return "cruz";
    case TipoSegmento::haste_tubo: return "haste_tubo";
    case TipoSegmento::personalizado: return "personalizado";
    case TipoSegmento::conico: return "conico";
  }
  return "BATES";
}

/// A shaped port's keys, those its type reads.
void porta(std::string& t, const Segmento& s) {
  const PortaSegmento& q = s.porta;
  switch (s.tipo) {
    case TipoSegmento::finocyl:
      linha(t, "aletas", std::to_string(q.aletas));
      linha(t, "largura_aleta", q.largura_aleta, "m");
      linha(t, "comprimento_aleta", q.comprimento_aleta, "m");
      linha(t, "aletas_invertidas", q.aletas_invertidas ? "sim" : "nao");
      break;
    case TipoSegmento::estrela:
      linha(t, "pontas", std::to_string(q.pontas));
      linha(t, "comprimento_ponta", q.comprimento_ponta, "m");
      linha(t, "largura_ponta", q.largura_ponta, "m");
      break;
    case TipoSegmento::lua: linha(t, "deslocamento_alma", q.deslocamento_alma, "m"); break;
    case TipoSegmento::fenda_c:
      linha(t, "largura_fenda", q.largura_fenda, "m");
      linha(t, "deslocamento_fenda", q.deslocamento_fenda, "m");
      break;
    case TipoSegmento::fenda_d: linha(t, "deslocamento_fenda", q.deslocamento_fenda, "m"); break;
    case TipoSegmento::cruz:
      linha(t, "largura_fenda", q.largura_fenda, "m");
      linha(t, "comprimento_fenda", q.comprimento_fenda, "m");
      break;
    case TipoSegmento::haste_tubo:
      linha(t, "d_haste", q.d_haste, "m");
      linha(t, "d_suporte", q.d_suporte, "m");
      break;
    case TipoSegmento::conico:
      linha(t, "d_alma_cabeca", q.d_alma_cabeca, "m");
      linha(t, "d_alma_bocal", q.d_alma_bocal, "m");
      break;
    case TipoSegmento::personalizado:
      for (const PoligonoSegmento& p : q.poligonos) {
        std::string pontos;
        for (std::size_t k = 0; k < p.x.size(); ++k)
          pontos += (k ? ", " : "") + real_em_texto(p.x[k]) + " " + real_em_texto(p.y[k]);
        linha(t, "poligono", pontos + " m");
      }
      break;
    case TipoSegmento::bates:
    case TipoSegmento::queima_topo: break;
  }
}

/// A [propelente] section and its bands.
void propelente(std::string& t, const PropelenteMotor& p) {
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
}

}  // namespace

std::string texto_arquivo_motor(const DescricaoMotor& m) {
  std::string titulo = m.titulo;
  for (char& c : titulo)
    if (c == '\r' || c == '\n') c = ' ';
  std::string t = "# " + titulo + ", escrito pelo motor_sim\n";
  for (const Segmento& s : m.segmentos) {
    t += "\n[grao]\n";
    linha(t, "tipo", tipo_no_arquivo(s.tipo));
    linha(t, "d_externo", s.d_externo, "m");
    const TipoSegmento g = s.tipo;
    if (g == TipoSegmento::bates || g == TipoSegmento::finocyl || g == TipoSegmento::lua ||
        g == TipoSegmento::haste_tubo)
      linha(t, "d_alma", s.d_alma, "m");
    linha(t, "comprimento", s.comprimento, "m");
    if (g != TipoSegmento::queima_topo) linha(t, "inibidas", nome_faces_inibidas(s.inibidas));
    porta(t, s);
    if (s.propelente >= 0) {
      const std::string& nome = propelente_do_segmento(m, s).nome;
      if (nome.empty())
        throw std::invalid_argument("o propelente proprio de um segmento nao tem nome, que o "
                                    "arquivo de motor pede para o segmento o nomear");
      linha(t, "propelente", nome);
    }
  }

  // The motor's first: the segments that name none burn it.
  propelente(t, m.propelente);
  for (const PropelenteMotor& p : m.propelentes) propelente(t, p);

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
  linha(t, "tol_passo", m.tol_passo, "");
  linha(t, "max_passos", std::to_string(m.max_passos));
  linha(t, "max_iter", std::to_string(m.max_iter));
  linha(t, "tol", m.tol, "Pa");
  linha(t, "relax", m.relax, "");
  linha(t, "ho", m.ho, "Pa");
  linha(t, "p_atm", m.p_atm, "Pa");
  if (m.limiar_teia > 0) linha(t, "limiar_teia", m.limiar_teia, "m");
  if (m.dimensao_mapa != kDimensaoMapa) linha(t, "dimensao_mapa", std::to_string(m.dimensao_mapa));

  const LimitesMotor& l = m.limites;
  if (l.p_max > 0 || l.fluxo_massa_max > 0 || l.porta_garganta_min > 0)
    t += "\n# limites do .ric, que um arquivo de motor nao tem: p_max " + real_em_texto(l.p_max) +
         " Pa, fluxo de massa " + real_em_texto(l.fluxo_massa_max) + " kg/(m2 s), porta/garganta " +
         real_em_texto(l.porta_garganta_min) + "\n";
  if (m.limiar_empuxo > 0 || b.coef_escoria > 0 || b.coef_erosao > 0)
    t += "\n# do .ric, que um arquivo de motor nao tem: limiar de empuxo " +
         real_em_texto(m.limiar_empuxo * 100) + " %, escoria na garganta " +
         real_em_texto(b.coef_escoria) + " (m Pa)/s, erosao da garganta " +
         real_em_texto(b.coef_erosao) + " m/(s Pa)\n";
  return t;
}
