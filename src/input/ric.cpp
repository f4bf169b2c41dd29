#include "input/ric.h"

#include <yaml-cpp/yaml.h>

#include <cmath>
#include <string_view>
#include <utility>

#include "platform/arquivo_texto.h"
#include "text/erro.h"
#include "text/lexico.h"

namespace {

// The peer steps its quasi-steady model at config.timestep, often 0.03 s.
// This program also follows the filling and the tail-off, whose time
// constant is a few milliseconds, so it takes its own step unless the file's
// is finer.
double passo_para_ric(double passo_do_arquivo) {
  return passo_do_arquivo > 0 && passo_do_arquivo < kDtMotor ? passo_do_arquivo : kDtMotor;
}

/// The keys of each map of a .ric that this reader knows, read or left as
/// the peer's own simulation leaves them (igniterPressure, convAngle,
/// flowSeparationWarnPercent, which it uses for no figure).
constexpr const char* kChavesConfig[] = {
    "ambPressure", "burnoutThrustThres", "burnoutWebThres", "igniterPressure", "mapDim",
    "maxMassFlux", "maxPressure", "minPortThroat", "timestep", "sepPressureRatio",
    "flowSeparationWarnPercent"};
constexpr const char* kChavesBocal[] = {"convAngle", "divAngle", "efficiency", "erosionCoeff",
                                        "exit", "slagCoeff", "throat", "throatLength"};
constexpr const char* kChavesPropelente[] = {"name", "density", "tabs", "a", "n", "k", "m", "t"};
constexpr const char* kChavesFaixa[] = {"minPressure", "maxPressure", "a", "n", "k", "m", "t"};
constexpr const char* kChavesGrao[] = {
    "diameter", "length", "inhibitedEnds", "coreDiameter", "numFins", "finWidth", "finLength",
    "invertedFins", "numPoints", "pointLength", "pointWidth", "coreOffset", "slotWidth",
    "slotOffset", "slotLength", "rodDiameter", "supportDiameter", "points", "dxfUnit"};

struct LeitorRic {
  const std::string& nome;
  std::vector<std::string>* nao_modelado;
  /// Where each value was read, by the name the motor's checks give it.
  LinhasMotor& linhas;

  void anotar(const std::string& campo, const YAML::Node& pai, const char* chave) const {
    if (pai.IsMap() && pai[chave].IsDefined()) linhas[campo] = pai[chave].Mark().line + 1;
  }

  /// A warning for every key of `no` outside `conhecidas`.
  template <std::size_t N>
  void chaves(const YAML::Node& no, const char* const (&conhecidas)[N],
              const std::string& caminho) const {
    if (!no.IsMap()) return;
    for (const auto& par : no) {
      const std::string chave = par.first.IsScalar() ? par.first.Scalar() : "?";
      bool conhecida = false;
      for (const char* c : conhecidas) conhecida = conhecida || chave == c;
      if (!conhecida)
        nao_modelado->push_back("a chave " + caminho + "." + chave +
                                " do .ric nao e lida nem modelada");
    }
  }

  [[noreturn]] void erro(const YAML::Node& no, const std::string& chave,
                         const std::string& motivo, const std::string& valor = "") const {
    const int linha = no.IsDefined() ? no.Mark().line + 1 : 0;
    throw ErroES(ErroES::Tipo::entrada, nome, linha, chave, motivo, valor);
  }

  YAML::Node filho(const YAML::Node& pai, const char* chave, const std::string& caminho) const {
    if (!pai.IsMap()) erro(pai, caminho, "esperava um mapa de chaves");
    const YAML::Node no = pai[chave];
    if (!no.IsDefined() || no.IsNull()) erro(pai, caminho + "." + chave, "chave ausente");
    return no;
  }

  double real(const YAML::Node& pai, const char* chave, const std::string& caminho) const {
    const YAML::Node no = filho(pai, chave, caminho);
    const std::string c = caminho + "." + chave;
    if (!no.IsScalar()) erro(no, c, "esperava um numero");
    try {
      return no.as<double>();
    } catch (const YAML::Exception&) {
      erro(no, c, kRealIlegivel, no.Scalar());
    }
  }

  double real_ou(const YAML::Node& pai, const char* chave, const std::string& caminho,
                 double padrao) const {
    if (!pai.IsMap() || !pai[chave].IsDefined() || pai[chave].IsNull()) return padrao;
    return real(pai, chave, caminho);
  }

  std::string texto(const YAML::Node& pai, const char* chave, const std::string& caminho) const {
    const YAML::Node no = filho(pai, chave, caminho);
    if (!no.IsScalar()) erro(no, caminho + "." + chave, "esperava um texto");
    return no.Scalar();
  }

  /// (major, minor) of the top-level version, a sequence of integers.
  void versao(const YAML::Node& raiz, DescricaoMotor& m) const {
    const YAML::Node v = filho(raiz, "version", "");
    if (!v.IsSequence() || v.size() < 2) erro(v, "version", "esperava uma lista de inteiros");
    int partes[3] = {0, 0, 0};
    for (std::size_t i = 0; i < v.size() && i < 3; ++i) {
      try {
        partes[i] = v[i].as<int>();
      } catch (const YAML::Exception&) {
        erro(v[i], "version", kInteiroIlegivel, v[i].IsScalar() ? v[i].Scalar() : "");
      }
    }
    m.versao_ric = std::to_string(partes[0]) + "." + std::to_string(partes[1]) + "." +
                   std::to_string(partes[2]);
    if (partes[0] != 0 || partes[1] < 3 || partes[1] > 6)
      erro(v, "version", "versao de arquivo nao suportada (de 0.3 a 0.6)", m.versao_ric);
  }

  /// inhibitedEnds, Top the head end.
  FacesInibidas faces(const YAML::Node& p, const std::string& cp) const {
    const std::string ends = texto(p, "inhibitedEnds", cp);
    if (ends == "Neither") return FacesInibidas::nenhuma;
    if (ends == "Top") return FacesInibidas::cabeca;
    if (ends == "Bottom") return FacesInibidas::bocal;
    if (ends == "Both") return FacesInibidas::ambas;
    erro(p["inhibitedEnds"], cp + ".inhibitedEnds",
         "faces inibidas desconhecidas (Neither, Top, Bottom, Both)", ends);
  }

  std::int32_t inteiro(const YAML::Node& pai, const char* chave, const std::string& caminho) const {
    const YAML::Node no = filho(pai, chave, caminho);
    try {
      return no.as<std::int32_t>();
    } catch (const YAML::Exception&) {
      erro(no, caminho + "." + chave, kInteiroIlegivel, no.IsScalar() ? no.Scalar() : "");
    }
  }

  bool logico(const YAML::Node& pai, const char* chave, const std::string& caminho) const {
    if (!pai[chave].IsDefined() || pai[chave].IsNull()) return false;
    try {
      return pai[chave].as<bool>();
    } catch (const YAML::Exception&) {
      erro(pai[chave], caminho + "." + chave, "esperava true ou false",
           pai[chave].IsScalar() ? pai[chave].Scalar() : "");
    }
  }

  /// The builder's polygons, in dxfUnit.
  void poligonos(const YAML::Node& p, const std::string& cp, PortaSegmento& porta) const {
    const std::string unidade = texto(p, "dxfUnit", cp);
    double fator = 0;
    if (!fator_da_unidade(Grandeza::comprimento, unidade, fator))
      erro(p["dxfUnit"], cp + ".dxfUnit", falha_unidade(Grandeza::comprimento), unidade);
    const YAML::Node lista = filho(p, "points", cp);
    if (!lista.IsSequence()) erro(lista, cp + ".points", "esperava uma lista de poligonos");
    for (std::size_t k = 0; k < lista.size(); ++k) {
      const YAML::Node q = lista[k];
      const std::string cq = cp + ".points[" + std::to_string(k + 1) + "]";
      if (!q.IsSequence() || q.size() < 3) erro(q, cq, "um poligono tem 3 pontos ou mais");
      PoligonoSegmento poligono;
      for (std::size_t j = 0; j < q.size(); ++j) {
        const YAML::Node ponto = q[j];
        if (!ponto.IsSequence() || ponto.size() != 2)
          erro(ponto, cq, "um ponto e um par (x, y)");
        try {
          poligono.x.push_back(ponto[0].as<double>() * fator);
          poligono.y.push_back(ponto[1].as<double>() * fator);
        } catch (const YAML::Exception&) {
          erro(ponto, cq, kRealIlegivel);
        }
      }
      porta.poligonos.push_back(std::move(poligono));
    }
  }

  void grao(const YAML::Node& no, std::size_t i, DescricaoMotor& m) const {
    const std::string c = "data.grains[" + std::to_string(i + 1) + "]";
    const std::string tipo = texto(no, "type", c);
    const YAML::Node p = filho(no, "properties", c);
    const std::string cp = c + ".properties";
    chaves(p, kChavesGrao, cp);
    Segmento s;
    s.linha = no.Mark().line + 1;
    const std::string g = "grao " + std::to_string(i + 1) + ": ";
    anotar(g + "d_externo", p, "diameter");
    anotar(g + "comprimento", p, "length");
    anotar(g + "d_alma", p, "coreDiameter");
    PortaSegmento& q = s.porta;
    if (tipo == "End Burner") {
      s.tipo = TipoSegmento::queima_topo;
      s.d_externo = real(p, "diameter", cp);
      s.comprimento = real(p, "length", cp);
      m.segmentos.push_back(s);
      return;
    }
    if (tipo == "BATES") {
      s.tipo = TipoSegmento::bates;
      s.d_alma = real(p, "coreDiameter", cp);
    } else if (tipo == "Finocyl") {
      s.tipo = TipoSegmento::finocyl;
      s.d_alma = real(p, "coreDiameter", cp);
      q.aletas = inteiro(p, "numFins", cp);
      q.largura_aleta = real(p, "finWidth", cp);
      q.comprimento_aleta = real(p, "finLength", cp);
      q.aletas_invertidas = logico(p, "invertedFins", cp);
    } else if (tipo == "Star Grain") {
      s.tipo = TipoSegmento::estrela;
      q.pontas = inteiro(p, "numPoints", cp);
      q.comprimento_ponta = real(p, "pointLength", cp);
      q.largura_ponta = real(p, "pointWidth", cp);
    } else if (tipo == "Moon Burner") {
      s.tipo = TipoSegmento::lua;
      s.d_alma = real(p, "coreDiameter", cp);
      q.deslocamento_alma = real(p, "coreOffset", cp);
    } else if (tipo == "C Grain") {
      s.tipo = TipoSegmento::fenda_c;
      q.largura_fenda = real(p, "slotWidth", cp);
      q.deslocamento_fenda = real(p, "slotOffset", cp);
    } else if (tipo == "D Grain") {
      s.tipo = TipoSegmento::fenda_d;
      q.deslocamento_fenda = real(p, "slotOffset", cp);
    } else if (tipo == "X Core") {
      s.tipo = TipoSegmento::cruz;
      q.largura_fenda = real(p, "slotWidth", cp);
      q.comprimento_fenda = real(p, "slotLength", cp);
    } else if (tipo == "Rod and Tube") {
      s.tipo = TipoSegmento::haste_tubo;
      s.d_alma = real(p, "coreDiameter", cp);
      q.d_haste = real(p, "rodDiameter", cp);
      q.d_suporte = real_ou(p, "supportDiameter", cp, 0);
    } else if (tipo == "Custom Grain") {
      s.tipo = TipoSegmento::personalizado;
      poligonos(p, cp, q);
    } else {
      erro(no, c + ".type",
           "grao " + std::to_string(i + 1) +
               " de tipo nao suportado (BATES, End Burner, Finocyl, Star Grain, Moon Burner, "
               "C Grain, D Grain, X Core, Rod and Tube, Custom Grain)",
           tipo);
    }
    s.d_externo = real(p, "diameter", cp);
    s.comprimento = real(p, "length", cp);
    s.inibidas = faces(p, cp);
    m.segmentos.push_back(s);
  }

  FaixaPropelente faixa(const YAML::Node& no, const std::string& c, bool com_pressoes,
                        std::size_t i) const {
    const std::string n = "faixa " + std::to_string(i + 1) + ": ";
    const std::pair<const char*, const char*> campos[] = {
        {"p_min", "minPressure"}, {"p_max", "maxPressure"}, {"a", "a"}, {"n", "n"},
        {"k", "k"}, {"M", "m"}, {"T", "t"}};
    for (const auto& [campo, chave] : campos) anotar(n + campo, no, chave);
    FaixaPropelente f;
    f.p_min = com_pressoes ? real(no, "minPressure", c) : 0;
    f.p_max = com_pressoes ? real(no, "maxPressure", c) : 1e12;
    f.a = real(no, "a", c);
    f.n = real(no, "n", c);
    f.k = real(no, "k", c);
    f.M = real(no, "m", c);  // g/mol, which is kg/kmol
    f.T = real(no, "t", c);
    return f;
  }

  void propelente(const YAML::Node& p, DescricaoMotor& m) const {
    const std::string c = "data.propellant";
    PropelenteMotor& r = m.propelente;
    r.embutido = -1;
    r.nome = texto(p, "name", c);
    chaves(p, kChavesPropelente, c);
    r.rho = real(p, "density", c);
    anotar("massa_especifica", p, "density");
    const YAML::Node tabs = p["tabs"];
    if (tabs.IsDefined() && !tabs.IsNull()) {
      if (!tabs.IsSequence()) erro(tabs, c + ".tabs", "esperava uma lista de faixas");
      if (tabs.size() == 0) erro(tabs, c + ".tabs", "a lista de faixas esta vazia");
      for (std::size_t i = 0; i < tabs.size(); ++i)
      {
        chaves(tabs[i], kChavesFaixa, c + ".tabs[" + std::to_string(i + 1) + "]");
        r.faixas.push_back(faixa(tabs[i], c + ".tabs[" + std::to_string(i + 1) + "]", true, i));
      }
    } else {
      // Before 0.4 the one set of properties sits under the propellant.
      r.faixas.push_back(faixa(p, c, false, 0));
    }
  }

  void bocal(const YAML::Node& n, DescricaoMotor& m) const {
    const std::string c = "data.nozzle";
    BocalMotor& b = m.bocal;
    chaves(n, kChavesBocal, c);
    b.d_garganta = real(n, "throat", c);
    b.d_saida = real(n, "exit", c);
    if (!(b.d_saida > 0))
      erro(n["exit"], c + ".exit", "a saida do bocal precisa ser maior que 0",
           n["exit"].Scalar());
    b.eficiencia = real(n, "efficiency", c);
    b.semiangulo = real(n, "divAngle", c);
    b.comprimento_garganta = real_ou(n, "throatLength", c, 0);
    b.coef_escoria = real_ou(n, "slagCoeff", c, 0);
    b.coef_erosao = real_ou(n, "erosionCoeff", c, 0);
    if (!(b.coef_escoria >= 0)) erro(n["slagCoeff"], c + ".slagCoeff", "precisa ser 0 ou mais");
    if (!(b.coef_erosao >= 0)) erro(n["erosionCoeff"], c + ".erosionCoeff", "precisa ser 0 ou mais");
    anotar("garganta", n, "throat");
    anotar("saida", n, "exit");
    anotar("eficiencia", n, "efficiency");
    anotar("semiangulo", n, "divAngle");
    anotar("comprimento_garganta", n, "throatLength");
    b.Cd = 1;
    b.com_perdas = true;
  }

  void configuracao(const YAML::Node& raiz, DescricaoMotor& m) const {
    const YAML::Node dados = raiz["data"];
    const YAML::Node cfg = dados["config"];
    const std::string c = "data.config";
    chaves(cfg, kChavesConfig, c);
    m.p_atm = real_ou(cfg, "ambPressure", c, kPAtmMotor);
    // The nozzle's flow is taken as separated below 0.4 p_atm, the peer's
    // default; another ratio is not followed.
    const double separacao = real_ou(cfg, "sepPressureRatio", c, 0.4);
    if (separacao != 0.4)
      nao_modelado->push_back("data.config.sepPressureRatio = " + cfg["sepPressureRatio"].Scalar() +
                                " nao e seguido (o escoamento se descola abaixo de 0.4 p_atm)");
    m.limites.p_max = real_ou(cfg, "maxPressure", c, 0);
    m.limites.fluxo_massa_max = real_ou(cfg, "maxMassFlux", c, 0);
    m.limites.porta_garganta_min = real_ou(cfg, "minPortThroat", c, 0);
    m.dt = passo_para_ric(real_ou(cfg, "timestep", c, 0));
    m.limiar_teia = real_ou(cfg, "burnoutWebThres", c, 0);
    m.limiar_empuxo = real_ou(cfg, "burnoutThrustThres", c, 0) * 0.01;
    if (!(m.limiar_empuxo >= 0 && m.limiar_empuxo < 1))
      erro(cfg["burnoutThrustThres"], c + ".burnoutThrustThres", "de 0 a 100 (por cento)",
           cfg["burnoutThrustThres"].Scalar());
    if (!(m.limiar_teia >= 0))
      erro(cfg["burnoutWebThres"], c + ".burnoutWebThres", "precisa ser 0 ou mais",
           cfg["burnoutWebThres"].Scalar());
    if (cfg.IsMap() && cfg["mapDim"].IsDefined() && !cfg["mapDim"].IsNull()) {
      m.dimensao_mapa = inteiro(cfg, "mapDim", c);
      if (m.dimensao_mapa < 64 || m.dimensao_mapa > 4000)
        erro(cfg["mapDim"], c + ".mapDim", "de 64 a 4000 celulas",
             std::to_string(m.dimensao_mapa));
    }
  }
};

}  // namespace

bool e_arquivo_ric(const std::string& caminho) {
  // The peer saves .ric; a file renamed on a system that ignores case, or
  // saved as YAML by another tool, is the same file.
  const auto termina_em = [&](std::string_view fim) {
    if (caminho.size() <= fim.size()) return false;
    const std::size_t inicio = caminho.size() - fim.size();
    for (std::size_t i = 0; i < fim.size(); ++i) {
      char c = caminho[inicio + i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != fim[i]) return false;
    }
    return true;
  };
  return termina_em(".ric") || termina_em(".yaml") || termina_em(".yml");
}

DescricaoMotor ler_ric_texto(const std::string& nome, const std::string& conteudo) {
  DescricaoMotor m;
  LinhasMotor linhas;
  const LeitorRic l{nome, &m.nao_modelado, linhas};
  YAML::Node raiz;
  try {
    raiz = YAML::Load(conteudo);
  } catch (const YAML::Exception& e) {
    throw ErroES(ErroES::Tipo::entrada, nome, e.mark.line >= 0 ? e.mark.line + 1 : 0, "",
                 "o arquivo nao e YAML legivel: " + texto_legivel(e.msg));
  }
  if (!raiz.IsMap()) l.erro(raiz, "", "o arquivo nao e um motor do openMotor (sem data)");
  m.arquivo = nome;
  m.titulo = titulo_do_arquivo(nome);
  m.de_ric = true;
  // dt and p_atm are the file's config (its defaults when left out).
  por_numericos_padrao(m);
  try {
    l.versao(raiz, m);
    const YAML::Node dados = l.filho(raiz, "data", "");
    const YAML::Node graos = l.filho(dados, "grains", "data");
    if (!graos.IsSequence()) l.erro(graos, "data.grains", "esperava uma lista de graos");
    if (graos.size() == 0) l.erro(graos, "data.grains", "a lista de graos esta vazia");
    for (std::size_t i = 0; i < graos.size(); ++i) l.grao(graos[i], i, m);
    l.propelente(l.filho(dados, "propellant", "data"), m);
    l.bocal(l.filho(dados, "nozzle", "data"), m);
    l.configuracao(raiz, m);
  } catch (const YAML::Exception& e) {
    throw ErroES(ErroES::Tipo::entrada, nome, e.mark.line >= 0 ? e.mark.line + 1 : 0, "",
                 "estrutura inesperada no arquivo: " + texto_legivel(e.msg));
  }
  verificar_motor(m, &linhas);
  m.linhas = std::make_shared<const LinhasMotor>(std::move(linhas));
  return m;
}

DescricaoMotor ler_ric_arquivo(const std::string& caminho) {
  const AberturaTexto abertura{false, "nao foi possivel abrir o arquivo do motor", nullptr};
  const ArquivoTexto arquivo = ler_arquivo_texto(caminho, abertura);
  return ler_ric_texto(caminho, arquivo.conteudo);
}
