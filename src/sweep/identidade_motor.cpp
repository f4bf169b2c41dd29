#include "sweep/identidade_motor.h"

#include <string_view>

#include "export/decimal.h"

namespace {

constexpr std::string_view kArquivo = "arquivo = ";

struct Texto {
  std::string s;
  void real(std::string_view nome, double v) {
    s += nome;
    s += " = ";
    acrescentar_decimal_curto(s, v);
    s += '\n';
  }
  void inteiro(std::string_view nome, long long v) {
    s += nome;
    s += " = ";
    s += std::to_string(v);
    s += '\n';
  }
  void texto(std::string_view nome, const std::string& v) {
    s += nome;
    s += " = ";
    // One line a value, whatever the name holds.
    for (char c : v) s += c == '\n' || c == '\r' ? ' ' : c;
    s += '\n';
  }
};

/// The text without its path line.
std::string_view sem_arquivo(std::string_view t) {
  const std::size_t i = t.find(std::string("\n") + std::string(kArquivo));
  if (i == std::string_view::npos) return t;
  const std::size_t fim = t.find('\n', i + 1);
  return fim == std::string_view::npos ? t.substr(0, i) : t.substr(fim);
}

void propelente(Texto& t, const PropelenteMotor& pr, const std::string& pre) {
  t.inteiro(pre + "embutido", pr.embutido);
  t.real(pre + "massa_especifica", pr.rho);
  t.real(pre + "a", pr.a);
  t.real(pre + "n", pr.n);
  t.real(pre + "Et", pr.Et);
  for (std::size_t i = 0; i < pr.faixas.size(); ++i) {
    const FaixaPropelente& f = pr.faixas[i];
    const std::string p = pre + "faixa " + std::to_string(i + 1) + ": ";
    t.real(p + "p_min", f.p_min);
    t.real(p + "p_max", f.p_max);
    t.real(p + "a", f.a);
    t.real(p + "n", f.n);
    t.real(p + "k", f.k);
    t.real(p + "M", f.M);
    t.real(p + "T", f.T);
  }
}

/// A shaped port's dimensions, each only where it is not 0, so that a
/// BATES segment and an end burner keep the identity they always had.
void porta(Texto& t, const PortaSegmento& q, const std::string& pre) {
  const auto real = [&](std::string_view nome, double v) {
    if (v != 0) t.real(pre + std::string(nome), v);
  };
  if (q.aletas != 0) t.inteiro(pre + "aletas", q.aletas);
  real("largura_aleta", q.largura_aleta);
  real("comprimento_aleta", q.comprimento_aleta);
  if (q.aletas_invertidas) t.inteiro(pre + "aletas_invertidas", 1);
  if (q.pontas != 0) t.inteiro(pre + "pontas", q.pontas);
  real("comprimento_ponta", q.comprimento_ponta);
  real("largura_ponta", q.largura_ponta);
  real("deslocamento_alma", q.deslocamento_alma);
  real("largura_fenda", q.largura_fenda);
  real("deslocamento_fenda", q.deslocamento_fenda);
  real("comprimento_fenda", q.comprimento_fenda);
  real("d_haste", q.d_haste);
  real("d_suporte", q.d_suporte);
  real("d_alma_cabeca", q.d_alma_cabeca);
  real("d_alma_bocal", q.d_alma_bocal);
  for (std::size_t i = 0; i < q.poligonos.size(); ++i) {
    const std::string pp = pre + "poligono " + std::to_string(i + 1) + ": ";
    const PoligonoSegmento& poligono = q.poligonos[i];
    for (std::size_t j = 0; j < poligono.x.size(); ++j) {
      t.real(pp + "x", poligono.x[j]);
      t.real(pp + "y", poligono.y[j]);
    }
  }
}

}  // namespace

std::string caminho_identidade(const std::string& caminho_csv) {
  const std::string csv = ".csv";
  if (caminho_csv.size() > csv.size() &&
      caminho_csv.compare(caminho_csv.size() - csv.size(), csv.size(), csv) == 0)
    return caminho_csv.substr(0, caminho_csv.size() - csv.size()) + ".motor";
  return caminho_csv + ".motor";
}

std::string identidade_motor(const DescricaoMotor& m, ModeloCamara modelo) {
  Texto t;
  t.s = "# motor_sim: o motor das linhas da varredura; --retomar so continua linhas deste motor\n";
  t.texto("arquivo", m.arquivo);
  t.texto("modelo", nome_modelo(modelo));
  t.inteiro("segmentos", static_cast<long long>(m.segmentos.size()));
  for (std::size_t i = 0; i < m.segmentos.size(); ++i) {
    const Segmento& g = m.segmentos[i];
    const std::string p = "grao " + std::to_string(i + 1) + ": ";
    t.texto(p + "tipo", nome_tipo_segmento(g.tipo));
    t.real(p + "d_externo", g.d_externo);
    t.real(p + "d_alma", g.d_alma);
    t.real(p + "comprimento", g.comprimento);
    t.texto(p + "inibidas", nome_faces_inibidas(g.inibidas));
    if (g.propelente >= 0) t.inteiro(p + "propelente", g.propelente);
    porta(t, g.porta, p);
  }
  propelente(t, m.propelente, "");
  // A segment's own propellant leaves its lines only where it is named, so
  // that a motor of one propellant keeps the identity it always had.
  for (std::size_t j = 0; j < m.propelentes.size(); ++j)
    propelente(t, m.propelentes[j], prefixo_propelente(j));
  const BocalMotor& b = m.bocal;
  t.real("garganta", b.d_garganta);
  t.real("saida", b.d_saida);
  t.real("semiangulo", b.semiangulo);
  t.real("comprimento_garganta", b.comprimento_garganta);
  t.real("eficiencia", b.eficiencia);
  t.real("Cd", b.Cd);
  t.inteiro("perdas", b.com_perdas ? 1 : 0);
  // The models that are off leave no line, so a motor without them keeps
  // the identity it always had.
  if (b.coef_escoria != 0) t.real("escoria", b.coef_escoria);
  if (b.coef_erosao != 0) t.real("erosao_garganta", b.coef_erosao);
  if (b.separacao != SeparacaoBocal::nenhuma) t.texto("separacao", nome_separacao(b.separacao));
  const ErosaoMotor& e = m.erosao;
  if (e.modelo != ModeloErosao::nenhum) {
    t.texto("erosao", nome_erosao(e.modelo));
    t.inteiro("fatias", e.fatias);
    t.real("viscosidade", e.viscosidade);
    t.real("alfa", e.alfa);
    t.real("beta", e.beta);
    t.real("coeficiente", e.coeficiente);
  }
  if (m.com_volume_livre) t.real("volume_livre", m.volume_livre);
  if (m.com_comprimento_camara) t.real("comprimento_camara", m.comprimento_camara);
  if (m.dimensao_mapa != kDimensaoMapa) t.inteiro("dimensao_mapa", m.dimensao_mapa);
  if (m.limiar_teia != 0) t.real("limiar_teia", m.limiar_teia);
  if (m.limiar_empuxo != 0) t.real("limiar_empuxo", m.limiar_empuxo);
  t.real("limite p_max", m.limites.p_max);
  t.real("limite fluxo_massa", m.limites.fluxo_massa_max);
  t.real("limite porta_garganta", m.limites.porta_garganta_min);
  t.real("dt", m.dt);
  t.real("tol_passo", m.tol_passo);
  t.inteiro("max_passos", m.max_passos);
  t.inteiro("max_iter", m.max_iter);
  t.real("tol", m.tol);
  t.real("relax", m.relax);
  t.real("ho", m.ho);
  t.real("p_atm", m.p_atm);
  return t.s;
}

std::string arquivo_da_identidade(const std::string& texto) {
  const std::size_t i = texto.find(std::string("\n") + std::string(kArquivo));
  if (i == std::string::npos) return "";
  const std::size_t inicio = i + 1 + kArquivo.size();
  const std::size_t fim = texto.find('\n', inicio);
  return texto.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio);
}

bool mesmo_motor(const std::string& a, const std::string& b) {
  return sem_arquivo(a) == sem_arquivo(b);
}
