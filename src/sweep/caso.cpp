#include "sweep/caso.h"

#include <cmath>

#include "propellant/constantes.h"
#include "report/avisos_simulacao.h"
#include "sweep/campos.h"
#include "text/avisos.h"
#include "text/erro.h"


namespace {

/// The single run's check of the case's motor, for its warnings alone: those
/// about entrada.txt's values. A case's warnings are counted, never printed,
/// so its check names no line. A described motor that reaches a simulation
/// passed the same check before it ran, on the throat its row was given, and
/// the throats of the target are held to what its check allows.
void avisos_dos_valores(const Motor& motor, Avisos& avisos) {
  try {
    verificar_motor_da_corrida(motor, LinhasParametros{}, avisos);
  } catch (const ErroES&) {
  }
}

}  // namespace

namespace {
/// The target is met within 0.1 % of its value.
constexpr double kToleranciaAlvo = 0.001;
/// The halvings stop when the throats left differ by less than 1e-5 of
/// their size, some 3e-5 of the peak pressure: far inside the tolerance, so
/// an interval that closed that far without meeting the target misses it.
constexpr double kLarguraFinal = 1 + 1e-5;

/// The figures of a case that come from its rows: their count, Kn and the
/// mass flux through the core.
class DestinoFigurasCaso final : public DestinoLinhas {
 public:
  DestinoFigurasCaso(const EstadoGrao& grao, std::int32_t tipo, FigurasCaso& figuras)
      : grao_(grao), tipo_(tipo), com_alma_(grao_com_alma(tipo)), figuras_(figuras) {}

  void linha(const LinhaHistorico& l) override {
    if (figuras_.passos == 0) figuras_.kn_inicial = l.K;
    if (l.K > figuras_.kn_max) figuras_.kn_max = l.K;
    ++figuras_.passos;
    if (com_alma_) {
      // The core is narrowest at the nozzle end: for type 4 that is the last
      // cell, ignited last.
      double raio = grao_.Ri + l.x;
      if (tipo_ == 4) {
        if (grao_.frente.empty()) return;
        raio = grao_.frente.back();
      }
      const double fluxo = l.fmt / (kPi * raio * raio);
      if (fluxo > figuras_.fluxo_massa_max) figuras_.fluxo_massa_max = fluxo;
    }
  }

 private:
  const EstadoGrao& grao_;
  std::int32_t tipo_;
  bool com_alma_;
  FigurasCaso& figuras_;
};

void anexar_flag(std::string& alertas, const char* nome) {
  if (!alertas.empty()) alertas += ';';
  alertas += nome;
}

bool alvo_atingido(const FigurasCaso& f, double alvo) {
  return std::abs(f.totais.pressao_maxima - alvo) <= kToleranciaAlvo * alvo;
}

/// Bisection on d_garganta, on its logarithm so that every halving gains the
/// same relative precision; the peak pressure falls as the throat grows. The
/// ends are not simulated unless the halvings close in on one of them (the
/// smallest throats of the default interval take a long time to simulate):
/// then the target is out of reach and the end itself is simulated. Returns
/// whether the target was met; `r.figuras` holds the simulation of the throat
/// kept: the one that met it, or else the one whose peak pressure came
/// nearest the target (the nearest end of the interval when the peak falls
/// with the throat all along; on scattered cases, such as a table with steps
/// in it, whichever throat came nearest, not the last one tried).
bool resolver_alvo(const Motor& motor, const TabelaPQ* tabela, const AlvoPressao& alvo,
                   TrabalhoCaso& trabalho, ResultadoCaso& r) {
  const double V = alvo.p_max;
  FigurasCaso melhor;
  double distancia_melhor = -1;  // none yet
  const auto simular = [&](double d) {
    const Motor m = com_garganta(motor, d);
    ++r.simulacoes;
    r.figuras = simular_caso(m, tabela, trabalho);
    const double distancia = std::abs(r.figuras.totais.pressao_maxima - V);
    // A peak that is not a number is never the nearest, unless it is all.
    if (distancia_melhor < 0 || distancia < distancia_melhor) {
      melhor = r.figuras;
      distancia_melhor = std::isnan(distancia) ? -1 : distancia;
    }
    return r.figuras.totais.pressao_maxima;
  };
  const auto mais_proximo = [&] {
    r.figuras = melhor;
    return false;
  };
  double de = 0;
  double ate = 0;
  intervalo_alvo(alvo, motor, de, ate);
  if (!(de > 0 && de < ate && std::isfinite(ate))) {
    simular(d_garganta(motor));  // no interval to search: the case as given
    return false;
  }
  double lo = de;
  double hi = ate;
  bool lo_moveu = false;
  bool hi_moveu = false;
  while (hi / lo > kLarguraFinal) {
    const double meio = std::sqrt(lo * hi);
    if (!(meio > lo && meio < hi)) break;
    const double p = simular(meio);
    if (alvo_atingido(r.figuras, V)) return true;
    if (p > V) {
      lo = meio;
      lo_moveu = true;
    } else if (p < V) {
      hi = meio;
      hi_moveu = true;
    } else {
      return mais_proximo();  // not a number: no side to keep
    }
  }
  // Every throat tried was on one side of the target: the end of that side
  // is the nearest the interval comes, if the peak falls with the throat.
  if (!lo_moveu) simular(de);
  else if (!hi_moveu) simular(ate);
  if (alvo_atingido(r.figuras, V)) return true;
  return mais_proximo();
}

}  // namespace

FigurasCaso simular_caso(const Motor& motor, const TabelaPQ* tabela, TrabalhoCaso& trabalho) {
  FigurasCaso f;
  f.d_garganta = d_garganta(motor);

  // The single run's phases in memory: no file, no console line.
  Simulacao s;
  esvaziar(trabalho.curva);
  DestinoFigurasCaso destino_figuras(s.grao, tipo_de_grao(motor), f);
  DestinoCurva destino_curva(s.grao, trabalho.curva);
  ListaDestinos destinos;
  destinos.adicionar(destino_figuras);
  destinos.adicionar(destino_curva);
  simular_em_memoria(motor, tabela, s, destinos);

  f.totais = s.totais;
  f.fim = s.fim;
  f.relatorio = figuras_resultados(motor, s.totais);
  const CurvaEmpuxo& curva = trabalho.curva;
  f.curva = estatisticas_empuxo(curva.tempo.data(), curva.empuxo.data(), curva.tempo.size());
  // The warnings a single run of these parameters would print, beyond those
  // of reading entrada.txt (the sweep prints them once).
  Avisos avisos;
  avisos_dos_valores(motor, avisos);
  avisos_da_simulacao(motor, s.totais, s.fim, avisos);
  f.avisos = static_cast<std::int32_t>(avisos.linhas.size());
  return f;
}

double valor_no_eixo(const Varredura& varredura, std::int64_t caso, std::size_t eixo) {
  // The axes after this one vary faster: their sizes multiplied give the run
  // of cases over which this axis keeps one value. The reader caps the
  // product of all sizes, so it fits.
  std::int64_t passo = 1;
  for (std::size_t e = eixo + 1; e < varredura.eixos.size(); ++e)
    passo *= static_cast<std::int64_t>(varredura.eixos[e].valores.size());
  const std::vector<double>& valores = varredura.eixos[eixo].valores;
  const std::int64_t tamanho = static_cast<std::int64_t>(valores.size());
  return valores[static_cast<std::size_t>((caso - 1) / passo % tamanho)];
}

Motor motor_do_caso(const Motor& base, const Varredura& varredura, std::int64_t caso) {
  // Every axis edits the case's own copy, the one value its run and its
  // check read.
  Motor m = base;
  for (std::size_t e = 0; e < varredura.eixos.size(); ++e)
    atribuir(*varredura.eixos[e].campo, m, valor_no_eixo(varredura, caso, e));
  return m;
}

Motor com_garganta(const Motor& motor, double garganta) {
  Motor m = motor;
  d_garganta(m) = garganta;
  return m;
}

std::string recusa_do_caso(const Motor& motor, std::string& celula, Avisos* avisos) {
  celula.clear();
  Avisos descartados;
  try {
    verificar_motor_da_corrida(motor, LinhasParametros{}, avisos ? *avisos : descartados);
  } catch (const ErroES& e) {
    // The field, the reason and the value, with nothing that would split
    // the cell or the alertas.
    std::string texto = e.campo.empty() ? e.motivo : e.campo + ": " + e.motivo;
    if (!e.texto.empty()) texto += ": " + texto_legivel(e.texto);
    celula = "recusado: ";
    for (char c : texto) celula += (c == ',' || c == ';' || c == '\n' || c == '\r') ? ' ' : c;
    std::string mensagem = e.what();
    const std::string prefixo = "motor_sim: ";
    if (mensagem.compare(0, prefixo.size(), prefixo) == 0) mensagem.erase(0, prefixo.size());
    return mensagem;
  }
  return "";
}

ResultadoCaso caso_sem_memoria(const Motor& motor) {
  ResultadoCaso r;
  r.sem_memoria = true;
  r.figuras.d_garganta = d_garganta(motor);
  Avisos avisos;
  avisos_dos_valores(motor, avisos);
  r.figuras.avisos = static_cast<std::int32_t>(avisos.linhas.size());
  anexar_flag(r.alertas, "sem_memoria");
  return r;
}

void intervalo_alvo(const AlvoPressao& alvo, const Motor& motor, double& de, double& ate) {
  if (alvo.com_intervalo) {
    de = alvo.de;
    ate = alvo.ate;
  } else {
    de = 0.01 * d_externo_do_motor(motor);
    ate = d_externo_do_motor(motor);
  }
  // A throat past the exit is no motor, and one past a core chokes the
  // flow in the core, not in the nozzle.
  conforme_motor(
      motor, [](const MotorEspecificado&) {},
      [&](const DescricaoMotor& d) {
        if (d.bocal.d_saida > 0 && d.bocal.d_saida < ate) ate = d.bocal.d_saida;
        for (const Segmento& s : d.segmentos)
          if (s.tipo == TipoSegmento::bates && s.d_alma < ate) ate = s.d_alma;
      });
}

ResultadoCaso executar_caso(const Motor& motor, const TabelaPQ* tabela,
                            const Varredura& varredura, TrabalhoCaso& trabalho) {
  ResultadoCaso r;
  if (varredura.alvo) {
    if (!resolver_alvo(motor, tabela, *varredura.alvo, trabalho, r))
      anexar_flag(r.alertas, "alvo_p_max");
  } else {
    r.figuras = simular_caso(motor, tabela, trabalho);
    r.simulacoes = 1;
  }

  const FigurasCaso& f = r.figuras;
  const LimitesVarredura& l = varredura.limites;
  // A limit that cannot be judged (a figure that is not a number) is broken.
  if (l.p_max && !(f.totais.pressao_maxima <= *l.p_max)) anexar_flag(r.alertas, "p_max");
  const auto descrito = [&](const DescricaoMotor& d) {
    // The narrowest core of the BATES segments at ignition, and the mass flux
    // the time loop followed through every core.
    double alma = 0;
    for (const Segmento& s : d.segmentos)
      if (s.tipo == TipoSegmento::bates && (alma == 0 || s.d_alma < alma)) alma = s.d_alma;
    if (alma > 0) {
      const double porta_garganta = (alma * alma) / (f.d_garganta * f.d_garganta);
      if (l.porta_garganta && !(porta_garganta >= *l.porta_garganta))
        anexar_flag(r.alertas, "porta_garganta");
      if (l.fluxo_massa && !(f.totais.fluxo_massa_maximo <= *l.fluxo_massa))
        anexar_flag(r.alertas, "fluxo_massa");
    }
  };
  const auto especificado = [&](const MotorEspecificado& parametros) {
    if (!grao_com_alma(parametros.grao)) return;
    const double porta_garganta =
        (parametros.d_alma * parametros.d_alma) / (f.d_garganta * f.d_garganta);
    if (l.porta_garganta && !(porta_garganta >= *l.porta_garganta))
      anexar_flag(r.alertas, "porta_garganta");
    if (l.fluxo_massa && !(f.fluxo_massa_max <= *l.fluxo_massa))
      anexar_flag(r.alertas, "fluxo_massa");
  };
  conforme_motor(motor, especificado, descrito);
  return r;
}

ResultadoCaso rodar_caso_verificado(const Motor& motor, const TabelaPQ* tabela,
                                    const Varredura& varredura, TrabalhoCaso& trabalho) {
  std::string celula;
  std::string recusa = recusa_do_caso(motor, celula);
  if (recusa.empty()) return executar_caso(motor, tabela, varredura, trabalho);
  ResultadoCaso r;
  r.figuras.d_garganta = d_garganta(motor);
  r.recusa = std::move(recusa);
  r.alertas = std::move(celula);
  return r;
}
