#include "export/motor_ric.h"

#include <yaml-cpp/yaml.h>

#include <cmath>

#include "export/decimal.h"
#include "text/saida.h"

namespace {

// The peer's default for what this program does not model: the nozzle's
// convergent angle, as a motor made in its own window carries it.
constexpr double kAnguloConvergente = 35;       // degrees
// The peer's design limits, for a motor that states none: 1500 psi (at its
// 6895 Pa to the psi), 2 lb/(in2 s) and a port/throat ratio of 2.
constexpr double kPressaoMaximaPar = 1500 * 6895.0;  // Pa
constexpr double kFluxoMaximoPar = 2 / 0.001422;     // kg/(m2 s)
constexpr double kPortaGargantaPar = 2;
// The ranges of the peer's properties, outside which its window clamps a
// value.
constexpr double kDiametroMaximoPar = 1;  // m
constexpr double kComprimentoMaximoPar = 3;  // m
constexpr double kPassoMinimoPar = 1e-4;  // s

/// A real as the peer's YAML reader takes a float: the shortest decimal that
/// reads back to the same double, with a point always (its resolver reads
/// 1e-05 and 1750 as other than floats).
std::string real_yaml(double v) {
  std::string t = decimal_curto(v);
  const std::size_t e = t.find('e');
  if (t.find('.') != std::string::npos) return t;
  if (e != std::string::npos) return t.insert(e, ".0");
  return t + ".0";
}

/// The fraction as a per cent that the reader's * 0.01 gives back to the
/// bit.
double por_cento(double fracao) {
  double v = fracao * 100;
  for (int k = 0; k < 4 && v * 0.01 != fracao; ++k)
    v = std::nextafter(v, v * 0.01 < fracao ? HUGE_VAL : -HUGE_VAL);
  return v;
}

void par(YAML::Emitter& y, const char* chave, double v) {
  y << YAML::Key << chave << YAML::Value << real_yaml(v);
}

const char* faces_do_par(FacesInibidas f) {
  switch (f) {
    case FacesInibidas::nenhuma: return "Neither";
    case FacesInibidas::cabeca: return "Top";
    case FacesInibidas::bocal: return "Bottom";
    case FacesInibidas::ambas: return "Both";
  }
  return "Neither";
}

const char* tipo_do_par(TipoSegmento t) {
  switch (t) {
    case TipoSegmento::bates: return "BATES";
    case TipoSegmento::queima_topo: return "End Burner";
    case TipoSegmento::finocyl: return "Finocyl";
    case TipoSegmento::estrela: return "Star Grain";
    case TipoSegmento::lua: return "Moon Burner";
    case TipoSegmento::fenda_c: return "C Grain";
    case TipoSegmento::fenda_d: return "D Grain";
    case TipoSegmento::cruz: return "X Core";
    case TipoSegmento::haste_tubo: return "Rod and Tube";
    case TipoSegmento::personalizado: return "Custom Grain";
  }
  return "BATES";
}

/// A segment's properties in the peer's keys, in the order its files keep
/// them (by name); each type writes the keys its reader takes.
void propriedades_do_grao(YAML::Emitter& y, const Segmento& s) {
  const PortaSegmento& q = s.porta;
  const TipoSegmento t = s.tipo;
  const bool com_alma = t == TipoSegmento::bates || t == TipoSegmento::finocyl ||
                        t == TipoSegmento::lua || t == TipoSegmento::haste_tubo;
  if (com_alma) par(y, "coreDiameter", s.d_alma);
  if (t == TipoSegmento::lua) par(y, "coreOffset", q.deslocamento_alma);
  par(y, "diameter", s.d_externo);
  if (t == TipoSegmento::personalizado) y << YAML::Key << "dxfUnit" << YAML::Value << "m";
  if (t == TipoSegmento::finocyl) {
    par(y, "finLength", q.comprimento_aleta);
    par(y, "finWidth", q.largura_aleta);
  }
  if (t != TipoSegmento::queima_topo)
    y << YAML::Key << "inhibitedEnds" << YAML::Value << faces_do_par(s.inibidas);
  if (t == TipoSegmento::finocyl)
    y << YAML::Key << "invertedFins" << YAML::Value << (q.aletas_invertidas ? "true" : "false");
  par(y, "length", s.comprimento);
  if (t == TipoSegmento::finocyl) y << YAML::Key << "numFins" << YAML::Value << q.aletas;
  if (t == TipoSegmento::estrela) {
    y << YAML::Key << "numPoints" << YAML::Value << q.pontas;
    par(y, "pointLength", q.comprimento_ponta);
    par(y, "pointWidth", q.largura_ponta);
  }
  if (t == TipoSegmento::personalizado) {
    y << YAML::Key << "points" << YAML::Value << YAML::BeginSeq;
    for (const PoligonoSegmento& poligono : q.poligonos) {
      y << YAML::BeginSeq;
      for (std::size_t k = 0; k < poligono.x.size(); ++k)
        y << YAML::Flow << YAML::BeginSeq << real_yaml(poligono.x[k]) << real_yaml(poligono.y[k])
          << YAML::EndSeq;
      y << YAML::EndSeq;
    }
    y << YAML::EndSeq;
  }
  if (t == TipoSegmento::haste_tubo) {
    par(y, "rodDiameter", q.d_haste);
    par(y, "supportDiameter", q.d_suporte);
  }
  if (t == TipoSegmento::cruz) par(y, "slotLength", q.comprimento_fenda);
  if (t == TipoSegmento::fenda_c || t == TipoSegmento::fenda_d)
    par(y, "slotOffset", q.deslocamento_fenda);
  if (t == TipoSegmento::fenda_c || t == TipoSegmento::cruz) par(y, "slotWidth", q.largura_fenda);
}

}  // namespace

std::string caminho_ric(const std::string& titulo, const PastaCorrida& pasta) {
  return pasta_output(pasta) + titulo + ".ric";
}

MotorRic motor_ric(const DescricaoMotor& m) {
  MotorRic r;
  const PropelenteMotor& p = m.propelente;
  if (p.embutido >= 0) {
    r.motivo = "o propelente embutido " + std::to_string(p.embutido) +
               " tem o gas de ajustes, nao de faixas de k, M e T, e o openMotor so le faixas";
    return r;
  }
  if (motor_misto(m)) {
    r.motivo = "os segmentos queimam propelentes diferentes, e o .ric tem um propelente por motor";
    return r;
  }
  if (!(m.bocal.d_saida > 0)) {
    r.motivo = "o bocal nao tem saida, e o openMotor nao tem a expansao ideal ate p_atm: de a "
               "saida do bocal";
    return r;
  }
  if (m.bocal.Cd != 1) r.deixados.push_back("Cd = " + decimal_curto(m.bocal.Cd) + " (o openMotor nao tem coeficiente de descarga)");
  if (m.com_volume_livre || m.com_comprimento_camara)
    r.deixados.push_back("a camara (o openMotor a toma do tamanho dos graos)");
  if (m.bocal.separacao != SeparacaoBocal::nenhuma)
    r.deixados.push_back("a separacao do escoamento no bocal (summerfield)");
  if (m.erosao.modelo != ModeloErosao::nenhum)
    r.deixados.push_back(std::string("a queima erosiva (") + nome_erosao(m.erosao.modelo) + ")");
  if (m.dt > kDtMotor)
    r.deixados.push_back("dt = " + decimal_curto(m.dt) +
                         " s (um .ric lido toma o passo so quando e menor que 0.0005 s)");
  if (m.dt < kPassoMinimoPar)
    r.deixados.push_back("dt = " + decimal_curto(m.dt) + " s na janela do openMotor, cujo passo vai de 0.0001 s");
  if (m.max_passos != kMaxPassosMotor || m.max_iter != kMaxIterMotor || m.tol != kTolMotor ||
      m.relax != kRelaxMotor || m.ho != kHoMotor)
    r.deixados.push_back("max_passos, max_iter, tol, relax e ho (o .ric nao os tem)");
  for (std::size_t i = 0; i < m.segmentos.size(); ++i) {
    const Segmento& s = m.segmentos[i];
    if (s.d_externo > kDiametroMaximoPar || s.comprimento > kComprimentoMaximoPar)
      r.deixados.push_back("o grao " + std::to_string(i + 1) +
                           " passa do que a janela do openMotor aceita (1 m de diametro, 3 m "
                           "de comprimento)");
  }

  YAML::Emitter y;
  y << YAML::BeginMap;
  y << YAML::Key << "data" << YAML::Value << YAML::BeginMap;

  y << YAML::Key << "config" << YAML::Value << YAML::BeginMap;
  par(y, "ambPressure", m.p_atm);
  // The motor's burn-out thresholds, 0 for a motor that has none: the peer's
  // defaults (0.1 %, 0.001 in) would end the burn read back earlier.
  par(y, "burnoutThrustThres", por_cento(m.limiar_empuxo));
  par(y, "burnoutWebThres", m.limiar_teia);
  y << YAML::Key << "mapDim" << YAML::Value << m.dimensao_mapa;
  // The motor's limits, or the peer's defaults: a key left out is 0 to the
  // peer, which then flags every motor. Read back here, they become the
  // warnings of a run that passes them.
  par(y, "maxMassFlux", m.limites.fluxo_massa_max > 0 ? m.limites.fluxo_massa_max : kFluxoMaximoPar);
  par(y, "maxPressure", m.limites.p_max > 0 ? m.limites.p_max : kPressaoMaximaPar);
  par(y, "minPortThroat",
      m.limites.porta_garganta_min > 0 ? m.limites.porta_garganta_min : kPortaGargantaPar);
  par(y, "timestep", m.dt);
  y << YAML::EndMap;

  y << YAML::Key << "grains" << YAML::Value << YAML::BeginSeq;
  for (const Segmento& s : m.segmentos) {
    y << YAML::BeginMap << YAML::Key << "properties" << YAML::Value << YAML::BeginMap;
    propriedades_do_grao(y, s);
    y << YAML::EndMap;
    y << YAML::Key << "type" << YAML::Value << tipo_do_par(s.tipo);
    y << YAML::EndMap;
  }
  y << YAML::EndSeq;

  y << YAML::Key << "nozzle" << YAML::Value << YAML::BeginMap;
  par(y, "convAngle", kAnguloConvergente);
  par(y, "divAngle", m.bocal.semiangulo);
  par(y, "efficiency", m.bocal.eficiencia);
  par(y, "erosionCoeff", m.bocal.coef_erosao);
  par(y, "exit", m.bocal.d_saida);
  par(y, "slagCoeff", m.bocal.coef_escoria);
  par(y, "throat", m.bocal.d_garganta);
  par(y, "throatLength", m.bocal.comprimento_garganta);
  y << YAML::EndMap;

  y << YAML::Key << "propellant" << YAML::Value << YAML::BeginMap;
  par(y, "density", p.rho);
  // Quoted always: a name such as "true" or "1.5" would be read as another type.
  y << YAML::Key << "name" << YAML::Value << YAML::DoubleQuoted << p.nome;
  y << YAML::Key << "tabs" << YAML::Value << YAML::BeginSeq;
  for (const FaixaPropelente& f : p.faixas) {
    y << YAML::BeginMap;
    par(y, "a", f.a);
    par(y, "k", f.k);
    par(y, "m", f.M);  // g/mol, which is kg/kmol
    par(y, "maxPressure", f.p_max);
    par(y, "minPressure", f.p_min);
    par(y, "n", f.n);
    par(y, "t", f.T);
    y << YAML::EndMap;
  }
  y << YAML::EndSeq << YAML::EndMap;
  y << YAML::EndMap;  // data

  // The peer's loader compares both with its own Python objects.
  y << YAML::Key << "type" << YAML::Value
    << YAML::SecondaryTag("python/object/apply:uilib.fileIO.fileTypes") << YAML::BeginSeq << 3
    << YAML::EndSeq;
  y << YAML::Key << "version" << YAML::Value << YAML::SecondaryTag("python/tuple")
    << YAML::BeginSeq << 0 << 5 << 0 << YAML::EndSeq;
  y << YAML::EndMap;
  r.texto = std::string(y.c_str()) + "\n";
  return r;
}

void escrever_motor_ric(const DescricaoMotor& motor, const std::string& titulo, Avisos& avisos,
                        const PastaCorrida& pasta) {
  const MotorRic r = motor_ric(motor);
  const std::string caminho = caminho_ric(titulo, pasta);
  if (r.texto.empty()) {
    avisar(avisos, caminho + " nao foi escrito: " + r.motivo);
    return;
  }
  Saida arquivo = Saida::criar(caminho);
  arquivo.buffer() += r.texto;
  arquivo.registro_concluido();
  arquivo.fechar();
  if (!r.deixados.empty()) {
    std::string lista;
    for (const std::string& d : r.deixados) lista += (lista.empty() ? "" : "; ") + d;
    avisar(avisos, caminho + " deixa de fora o que o openMotor nao tem, e uma corrida dele "
                             "difere da do motor: " + lista);
  }
}
