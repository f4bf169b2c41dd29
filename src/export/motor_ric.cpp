#include "export/motor_ric.h"

#include <yaml-cpp/yaml.h>

#include <cmath>

#include "export/decimal.h"
#include "text/saida.h"

namespace {

// The peer's defaults for what this program does not model: its burnout
// thresholds, its grain map and the nozzle's convergent angle, as a motor
// made in its own window carries them.
constexpr double kLimiarEmpuxo = 0.1;           // %
constexpr double kLimiarAlma = 2.54e-5;         // m
constexpr int kDimensaoMapa = 750;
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
  par(y, "burnoutThrustThres", kLimiarEmpuxo);
  par(y, "burnoutWebThres", kLimiarAlma);
  y << YAML::Key << "mapDim" << YAML::Value << kDimensaoMapa;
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
    if (s.tipo == TipoSegmento::bates) par(y, "coreDiameter", s.d_alma);
    par(y, "diameter", s.d_externo);
    if (s.tipo == TipoSegmento::bates)
      y << YAML::Key << "inhibitedEnds" << YAML::Value << faces_do_par(s.inibidas);
    par(y, "length", s.comprimento);
    y << YAML::EndMap;
    y << YAML::Key << "type" << YAML::Value
      << (s.tipo == TipoSegmento::bates ? "BATES" : "End Burner");
    y << YAML::EndMap;
  }
  y << YAML::EndSeq;

  y << YAML::Key << "nozzle" << YAML::Value << YAML::BeginMap;
  par(y, "convAngle", kAnguloConvergente);
  par(y, "divAngle", m.bocal.semiangulo);
  par(y, "efficiency", m.bocal.eficiencia);
  par(y, "erosionCoeff", 0);
  par(y, "exit", m.bocal.d_saida);
  par(y, "slagCoeff", 0);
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
