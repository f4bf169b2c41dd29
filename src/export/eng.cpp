#include "export/eng.h"

#include <algorithm>
#include <cmath>

#include "export/decimal.h"
#include "propellant/constantes.h"

namespace {

constexpr const char* kFimRegistro = "\r\n";
// Times print on the points' 10 us grid, thrusts to the mN: a point above
// kEmpuxoMinimoPonto never prints as 0.
constexpr int kCasasTempo = 5;
constexpr int kCasasEmpuxo = 3;
constexpr int kSignificativos = 6;

double milimetros_inteiros(double mm) {
  const double r = std::round(mm);
  return std::isfinite(r) && r >= 1 ? r : 1;
}

/// Delays for RockSim's readers: comma-separated seconds, a plugged motor as
/// a delay of 1000 s (readers take any delay of 90 s or more as plugged).
std::string atrasos_rse(const std::string& atrasos) {
  std::string r;
  std::size_t inicio = 0;
  for (;;) {
    const std::size_t fim = atrasos.find('-', inicio);
    const std::string item = atrasos.substr(inicio, fim == std::string::npos ? fim : fim - inicio);
    if (!r.empty()) r += ',';
    r += item == "P" ? "1000" : item;
    if (fim == std::string::npos) return r;
    inicio = fim + 1;
  }
}

/// Text for an XML attribute value or element between double quotes.
std::string escapar_xml(const std::string& texto) {
  std::string r;
  for (char c : texto) {
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '"': r += "&quot;"; break;
      case '\'': r += "&apos;"; break;
      default: r += c;
    }
  }
  return r;
}

void atributo(std::string& s, const char* nome, const std::string& valor) {
  s += ' ';
  s += nome;
  s += "=\"";
  s += escapar_xml(valor);
  s += '"';
}

std::string sig(double v) { return decimal_significativo(v, kSignificativos); }

}  // namespace

double massa_no_ponto(const MotorExportado& motor, const PontoEng& ponto) {
  double queimada = motor.rho_p * ponto.volume_queimado;
  if (!(queimada > 0)) queimada = 0;
  return motor.massa_vazia + std::max(0.0, motor.massa_propelente - queimada);
}

std::string texto_eng(const MotorExportado& motor, const std::vector<PontoEng>& pontos) {
  std::string s;
  for (const std::string& c : motor.comentarios) {
    s += "; ";
    s += c;
    s += kFimRegistro;
  }
  s += motor.designacao;
  s += ' ';
  // 17 digits: every whole number a double holds exactly, as it is.
  s += decimal_significativo(milimetros_inteiros(motor.diametro), 17);
  s += ' ';
  s += decimal_significativo(milimetros_inteiros(motor.comprimento), 17);
  s += ' ';
  s += motor.atrasos;
  s += ' ';
  s += sig(motor.massa_propelente);
  s += ' ';
  s += sig(massa_total(motor));
  s += ' ';
  s += motor.fabricante;
  s += kFimRegistro;
  for (const PontoEng& p : pontos) {
    s += decimal_fixo(p.t, kCasasTempo);
    s += ' ';
    s += decimal_fixo(p.F, kCasasEmpuxo);
    s += kFimRegistro;
  }
  s += ';';
  s += kFimRegistro;
  return s;
}

std::string texto_rse(const MotorExportado& motor, const std::vector<PontoEng>& pontos) {
  const EstatisticasEmpuxo& e = motor.estatisticas;
  const double total = massa_total(motor);
  const double gramas_total = total * 1000;
  const double gramas_propelente = motor.massa_propelente * 1000;
  const double fracao = total > 0 ? motor.massa_propelente / total * 100 : 0;
  const double isp =
      motor.massa_propelente > 0 ? e.impulso_total / motor.massa_propelente / kGravidade : 0;
  const std::string cg = sig(motor.comprimento / 2);

  std::string s = "<engine-database>";
  s += kFimRegistro;
  s += " <engine-list>";
  s += kFimRegistro;
  s += "  <engine";
  atributo(s, "mfg", motor.fabricante);
  atributo(s, "code", motor.designacao);
  atributo(s, "Type", "single-use");
  atributo(s, "dia", sig(motor.diametro));
  atributo(s, "len", sig(motor.comprimento));
  atributo(s, "initWt", sig(gramas_total));
  atributo(s, "propWt", sig(gramas_propelente));
  atributo(s, "delays", atrasos_rse(motor.atrasos));
  atributo(s, "Itot", sig(e.impulso_total));
  atributo(s, "burn-time", sig(e.tempo_queima));
  atributo(s, "avgThrust", sig(e.empuxo_medio));
  atributo(s, "peakThrust", sig(e.empuxo_maximo));
  atributo(s, "massFrac", sig(fracao));
  atributo(s, "Isp", sig(isp));
  if (motor.garganta > 0) atributo(s, "throatDia", sig(motor.garganta));
  if (motor.saida > 0) atributo(s, "exitDia", sig(motor.saida));
  atributo(s, "auto-calc-mass", "0");
  atributo(s, "auto-calc-cg", "0");
  s += '>';
  s += kFimRegistro;
  s += "   <comments>";
  for (std::size_t k = 0; k < motor.comentarios.size(); ++k) {
    if (k > 0) s += kFimRegistro;
    s += escapar_xml(motor.comentarios[k]);
  }
  s += "</comments>";
  s += kFimRegistro;
  s += "   <data>";
  s += kFimRegistro;
  const auto ponto = [&](const std::string& t, const std::string& f, double massa) {
    s += "    <eng-data";
    atributo(s, "t", t);
    atributo(s, "f", f);
    atributo(s, "m", sig(massa * 1000));
    atributo(s, "cg", cg);
    s += "/>";
    s += kFimRegistro;
  };
  ponto("0.0", "0.0", total);
  for (const PontoEng& p : pontos)
    ponto(decimal_fixo(p.t, kCasasTempo), decimal_fixo(p.F, kCasasEmpuxo), massa_no_ponto(motor, p));
  s += "   </data>";
  s += kFimRegistro;
  s += "  </engine>";
  s += kFimRegistro;
  s += " </engine-list>";
  s += kFimRegistro;
  s += "</engine-database>";
  s += kFimRegistro;
  return s;
}
