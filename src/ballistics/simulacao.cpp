#include "ballistics/simulacao.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "grain/esgotamento.h"
#include "grain/grao.h"
#include "grain/segmentos.h"
#include "ballistics/colunas_motor.h"
#include "grain/fatias.h"
#include "input/motor.h"
#include "motor/motor.h"
#include "propellant/propelente_motor.h"
#include "text/registro.h"

namespace {

void consultar_queima(Simulacao& s, const TabelaPQ* tabela, double p) {
  if (tabela == nullptr) return;
  const ParametrosQueima q = consulta_tabela(*tabela, p);
  s.a = q.a;
  s.n = q.n;
}

// What the nozzle and the balance take of each kind of motor: the built-in
// propellant's number and flame efficiency (a described motor's of the
// user's, none and 1), the discharge coefficient, the density and the throat.
std::int32_t prop_do_motor(const MotorEspecificado& m) { return m.prop; }
std::int32_t prop_do_motor(const DescricaoMotor& m) { return m.propelente.embutido; }
double Et_do_motor(const MotorEspecificado& m) { return m.Et; }
double Et_do_motor(const DescricaoMotor& m) {
  return m.propelente.embutido >= 0 ? m.propelente.Et : 1;
}
double Cd_do_motor(const MotorEspecificado& m) { return m.Cd; }
double Cd_do_motor(const DescricaoMotor& m) { return m.bocal.Cd; }
double rho_do_motor(const MotorEspecificado& m) { return m.rho_p; }
double rho_do_motor(const DescricaoMotor& m) { return m.propelente.rho; }
double garganta_do_motor(const DescricaoMotor& m) { return m.bocal.d_garganta; }

/// The nozzle's conditions of a phase; with `gas_fixo` (the policy of a
/// described motor burning the user's propellant) the gas is the step's, set
/// as each step looks up its band, and stays from `anteriores` until then.
template <class Tipo>
CondicoesBocal condicoes_bocal(const Tipo& motor, double At, const CondicoesBocal& anteriores,
                               bool gas_fixo) {
  return {.prop = prop_do_motor(motor),
          .Et = Et_do_motor(motor),
          .p_atm = motor.p_atm,
          .Cd = Cd_do_motor(motor),
          .At = At,
          .gas_fixo = gas_fixo,
          .gas = gas_fixo ? anteriores.gas : PropriedadesGas{}};
}

/// The step's residual at its start pressure, then the iteration from it. A
/// start Mach number that is not a number leaves the start without a nozzle
/// term, and the iteration then starts from the last residual computed. The
/// chamber takes the iteration's residual, count and step size; its pressure
/// is the caller's to set, since the two phases treat an unconverged step
/// differently. The error-controlled step takes the secant, its first trial
/// `previsto` from the start (see iterar_secante).
template <class Passo, class ResiduoInicial, class Residuo>
ResultadoIteracao iterar_passo(EstadoCamara& camara, const ControleIteracao& controle,
                               double M_inicial, ResiduoInicial&& residuo_inicial,
                               Residuo&& residuo, double previsto = 0) {
  const double f0 = std::isnan(M_inicial) ? camara.residuo : residuo_inicial();
  const ResultadoIteracao it =
      Passo::adaptativo
          ? iterar_secante(camara.p_anterior, f0, std::abs(previsto) > controle.ho ? previsto : controle.ho,
                           camara.dp, controle, residuo)
          : iterar_pressao(camara.p_anterior, f0, camara.dp, controle, residuo);
  camara.residuo = it.ultimo_residuo;
  camara.iteracoes = it.iteracoes;
  camara.dp = it.dp;
  return it;
}

/// The step's performance at its final pressure: the Mach number as it comes
/// (no trial replacement), and the flow of the step before when it is NaN.
DesempenhoBocal avaliar_final(EstadoCamara& camara, double Ab) {
  const EstadoBocal b = avaliar_bocal(camara.bocal, camara.p, RegraMach::como_vem);
  const DesempenhoBocal d =
      desempenho_bocal(b, Ab, camara.bocal.condicoes.At, camara.fluxo_massa);
  camara.fluxo_massa = d.fluxo_massa;
  return d;
}

/// The step's row, to every destination, and the totals of every row. The
/// burn phase adds the maxima and the pressure integral of its own rows.
/// The fixed step's impulse and mass are each row's value times dt; the
/// error-controlled step's (`trapezio`, the last row's values) the
/// trapezoid's over its rows, as uneven as they are.
void registrar_linha(const EstadoCamara& camara, const DesempenhoBocal& d, double K,
                     double x, const Simulacao& s, double h, TotaisSimulacao& totais,
                     DestinosLinhas destinos, std::span<const double> motor,
                     const ControlePasso* trapezio) {
  if (trapezio != nullptr) {
    totais.impulso_total += h * (0.5 * (trapezio->empuxo_anterior + d.empuxo));
    totais.massa_ejetada += h * (0.5 * (trapezio->fluxo_anterior + d.fluxo_massa));
  } else {
    totais.impulso_total += h * d.empuxo;
    totais.massa_ejetada += h * d.fluxo_massa;
  }
  totais.soma_fluxo_massa += d.fluxo_massa;
  totais.empuxo_ultima_linha = d.empuxo;
  entregar_linha(destinos, {.i = camara.i,
                            .tempo = camara.tempo,
                            .Fd = d.empuxo,
                            .r = camara.r,
                            .p = camara.p,
                            .K = K,
                            .fmt = d.fluxo_massa,
                            .Ve = d.velocidade_ejecao,
                            .x = x,
                            .Cf = d.cf,
                            .Is = d.impulso_especifico,
                            .dp = camara.dp,
                            .iteracoes = camara.iteracoes,
                            .a = s.a,
                            .n = s.n,
                            .motor = motor});
}

}  // namespace

EstadoCamara estado_inicial(double p_atm) {
  EstadoCamara camara;
  camara.p = p_atm;
  camara.p_anterior = p_atm;
  return camara;
}

void preparar_simulacao(const Motor& m, const TabelaPQ* tabela, Simulacao& s, Saida& console,
                        bool com_quadros) {
  const NumericosMotor numericos_motor = numericos(m);
  s.camara = estado_inicial(numericos_motor.p_atm);
  s.totais = TotaisSimulacao{};
  s.fim = FimQueima::sem_passos;
  s.passo = controle_passo(numericos_motor.dt, numericos_motor.tol_passo);
  const auto especificado = [&](const MotorEspecificado& motor) {
    preparar_grao(motor, s.grao, console, com_quadros);
    s.a = motor.a;
    s.n = motor.n;
    consultar_queima(s, tabela, motor.p_atm);
  };
  const auto descrito = [&](const DescricaoMotor& motor) {
    s.a = motor.propelente.a;
    s.n = motor.propelente.n;
    preparar_segmentos(motor, motor.bocal.d_garganta, s.grao);
    if (motor.erosao.modelo != ModeloErosao::nenhum) {
      preparar_fatias(motor, s.grao);
      if (passo_adaptativo(m)) {
        s.copia_fatias.x_fatias = s.grao.x_fatias;
        s.copia_fatias.fator_fatias = s.grao.fator_fatias;
        s.copia_fatias.x_faces = s.grao.x_faces;
      }
    }
    s.saida = saida_bocal(motor.bocal, motor.bocal.d_garganta, motor.p_atm);
    s.garganta = garganta_inicial(motor.bocal, motor.bocal.d_garganta);
    s.colunas_motor.assign(colunas_do_motor(motor).size(), 0.0);
    if (motor.erosao.modelo != ModeloErosao::nenhum) {
      s.totais.fluxo_maximo_segmentos.assign(motor.segmentos.size(), 0.0);
      s.totais.fator_maximo_segmentos.assign(motor.segmentos.size(), 1.0);
    }
    s.memoria_saida = MemoriaSaida{};
    s.mistura = EstadoMistura{};
    if (motor_misto(motor)) {
      preparar_mistura(motor, s.grao, s.mistura);
      // The history's a and n: the first segment's propellant's.
      FaixasMistura faixas;
      consultar_mistura(s.mistura, motor.p_atm, false, faixas);
      s.a = s.mistura.grupos.front().a;
      s.n = s.mistura.grupos.front().n;
    } else if (motor.propelente.embutido < 0) {
      bool fora = false;
      const FaixaPropelente& f = faixa_na_pressao(motor.propelente, motor.p_atm, fora);
      s.a = f.a;
      s.n = f.n;
    }
  };
  conforme_motor(m, especificado, descrito);
}

bool passo_adaptativo(const Motor& motor) {
  // The activation front's cells are dt long; a mixed motor's groups burn
  // back each by its own distance, which a rejected step would have to put
  // back: both keep the fixed step.
  return conforme_motor(
      motor, [](const MotorEspecificado& m) { return m.tol_passo > 0 && m.grao != 4; },
      [](const DescricaoMotor& m) { return m.tol_passo > 0 && !motor_misto(m); });
}

namespace {

// How a phase's steps take the motor, one named policy for each kind of
// motor there is: the run of entrada.txt, or a described motor (its
// segments, its nozzle exit and losses) whose gas comes from the fits of a
// built-in propellant or from the bands of the user's own. Each kind is its
// own instantiation of the loops, so that the run of entrada.txt keeps its
// instructions and no step asks which kind it is.

/// The motor of entrada.txt: one of the six grain types, a built-in
/// propellant (or the table), the ideal nozzle.
struct Especificado {
  const MotorEspecificado& motor;
  ModeloCamara modelo;
  static constexpr bool descrito = false;
  static constexpr bool gas_fixo = false;
  static constexpr bool misto = false;
};
/// A described motor burning a built-in propellant: its gas from the fits.
struct DescritoEmbutido {
  const DescricaoMotor& motor;
  ModeloCamara modelo;
  static constexpr bool descrito = true;
  static constexpr bool gas_fixo = false;
  static constexpr bool misto = false;
};
/// A described motor burning the user's propellant: its gas and burn rate
/// from the band of each step's pressure.
struct DescritoPorFaixas {
  const DescricaoMotor& motor;
  ModeloCamara modelo;
  static constexpr bool descrito = true;
  static constexpr bool gas_fixo = true;
  static constexpr bool misto = false;
};
/// A described motor whose segments burn different propellants: each group
/// of segments at its own propellant's rate, the gas of each step the
/// mixture of what the groups produce (ballistics/mistura_camara), fixed
/// over the step; the tail-off keeps the last burning step's.
struct DescritoMisto {
  const DescricaoMotor& motor;
  ModeloCamara modelo;
  static constexpr bool descrito = true;
  static constexpr bool gas_fixo = true;
  static constexpr bool misto = true;
};

/// Calls `fase` with the policy of this motor, chosen once for the phase.
template <class Fase>
void com_politica(const Motor& m, Fase&& fase) {
  conforme_motor(
      m, [&](const MotorEspecificado& motor) { fase(Especificado{motor, m.modelo}); },
      [&](const DescricaoMotor& motor) {
        if (motor_misto(motor)) {
          fase(DescritoMisto{motor, m.modelo});
        } else if (motor.propelente.embutido < 0) {
          fase(DescritoPorFaixas{motor, m.modelo});
        } else {
          fase(DescritoEmbutido{motor, m.modelo});
        }
      });
}

template <class M>
EstadoBocal bocal_em(MemoriaBocal& bocal, double p, RegraMach regra) {
  if constexpr (M::gas_fixo) {
    return avaliar_bocal_gas_fixo(bocal, p, regra);
  } else {
    return avaliar_bocal(bocal, p, regra);
  }
}

template <class M>
AvaliacaoQueima queima_em(MemoriaBocal& bocal, double p, double n, RegraMach regra) {
  if constexpr (M::gas_fixo) {
    return avaliar_queima_gas_fixo(bocal, p, n, regra);
  } else {
    return avaliar_queima(bocal, p, n, regra);
  }
}

/// Counts a step whose pressure p lies outside the bands (`fora`), below
/// all of them (`abaixo`), as the totals keep them.
void contar_faixas(TotaisSimulacao& totais, double p, bool fora, bool abaixo,
                   bool despressurizando) {
  if (!fora) {
    totais.entrou_em_faixa = true;
  } else if (abaixo && !totais.entrou_em_faixa) {
    if (totais.passos_abaixo_antes_das_faixas == 0) totais.pressao_primeira_abaixo = p;
    ++totais.passos_abaixo_antes_das_faixas;
  } else if (!(despressurizando && abaixo)) {
    if (totais.passos_fora_faixas == 0) totais.pressao_primeira_fora = p;
    ++totais.passos_fora_faixas;
  }
}

/// The step's a and n (and, for the user's propellant, its gas) at the
/// pressure the step starts from: the table's, or the band's; for a mixed
/// motor each group's, the gas their mixture, a and n the first segment's.
template <class M>
void consultar_passo(const M& politica, const TabelaPQ* tabela, Simulacao& s, double p,
                     bool despressurizando) {
  MemoriaBocal& bocal = s.camara.bocal;
  TotaisSimulacao& totais = s.totais;
  if constexpr (M::misto) {
    // The tail-off produces nothing to mix: the gas stays the last step's.
    if (despressurizando) return;
    FaixasMistura faixas;
    CondicoesBocal c = bocal.condicoes;
    c.gas = consultar_mistura(s.mistura, p, politica.modelo == ModeloCamara::mistura, faixas);
    contar_faixas(totais, p, faixas.fora, faixas.abaixo, despressurizando);
    s.a = s.mistura.grupos.front().a;
    s.n = s.mistura.grupos.front().n;
    preparar_memoria(bocal, c);
  } else if constexpr (M::gas_fixo) {
    bool fora = false;
    const PropelenteMotor& propelente = politica.motor.propelente;
    const FaixaPropelente& f = faixa_na_pressao(propelente, p, fora);
    contar_faixas(totais, p, fora, fora && abaixo_das_faixas(propelente, p), despressurizando);
    s.a = f.a;
    s.n = f.n;
    CondicoesBocal c = bocal.condicoes;
    c.gas = propriedades_faixa(f, Et_do_motor(politica.motor));
    preparar_memoria(bocal, c);
  } else {
    (void)politica;
    consultar_queima(s, tabela, p);
  }
}

/// The final performance of a step: the specified nozzle's, or the described
/// motor's with its exit and losses, which also counts the steps whose flow
/// separates in the nozzle.
template <class M>
DesempenhoBocal final_do_passo(EstadoCamara& camara, double Ab, Simulacao& s, bool queimando) {
  if constexpr (M::descrito) {
    const EstadoBocal b = bocal_em<M>(camara.bocal, camara.p, RegraMach::como_vem);
    double pe = 0;
    const DesempenhoBocal d = desempenho_com_saida(b, Ab, camara.bocal.condicoes.At,
                                                   camara.fluxo_massa, s.saida,
                                                   s.memoria_saida, pe);
    camara.fluxo_massa = d.fluxo_massa;
    if (queimando && pe < 0.4 * s.saida.p_atm) {
      TotaisSimulacao& t = s.totais;
      if (t.passos_separados == 0) t.tempo_primeiro_separado = camara.tempo;
      ++t.passos_separados;
      if (d.empuxo > t.empuxo_maximo_separado) t.empuxo_maximo_separado = d.empuxo;
    }
    return d;
  } else {
    return avaliar_final(camara, Ab);
  }
}

/// How a phase's steps are sized: the fixed step dt of the run, every step
/// alike, or the error-controlled step (ballistics/passo), which tries a
/// step, judges it and takes it again smaller from the same start when it
/// is rejected. Each is its own instantiation, so that the fixed step keeps
/// its instructions.
struct PassoFixo {
  static constexpr bool adaptativo = false;
};
struct PassoAdaptativo {
  static constexpr bool adaptativo = true;
};

/// What a rejected step puts back: the chamber, the totals (the counts of a
/// step's lookups and bisections) and the grain's state; the slices go to
/// the simulation's copy, sized in the set-up, so that nothing is allocated.
struct InicioPasso {
  EstadoCamara camara;
  TotaisSimulacao totais;
  double x = 0, Ab = 0, Vc = 0, Vc_ant = 0, razao_fluxo = 0;
};

void guardar_inicio(Simulacao& s, InicioPasso& g) {
  g.camara = s.camara;
  g.totais = s.totais;
  g.x = s.grao.x;
  g.Ab = s.grao.Ab;
  g.Vc = s.grao.Vc;
  g.Vc_ant = s.grao.Vc_ant;
  g.razao_fluxo = s.grao.razao_fluxo;
  if (!s.grao.x_fatias.empty()) {
    std::copy(s.grao.x_fatias.begin(), s.grao.x_fatias.end(), s.copia_fatias.x_fatias.begin());
    std::copy(s.grao.fator_fatias.begin(), s.grao.fator_fatias.end(),
              s.copia_fatias.fator_fatias.begin());
    std::copy(s.grao.x_faces.begin(), s.grao.x_faces.end(), s.copia_fatias.x_faces.begin());
  }
}

void restaurar_inicio(Simulacao& s, const InicioPasso& g) {
  s.camara = g.camara;
  s.totais = g.totais;
  s.grao.x = g.x;
  s.grao.Ab = g.Ab;
  s.grao.Vc = g.Vc;
  s.grao.Vc_ant = g.Vc_ant;
  s.grao.razao_fluxo = g.razao_fluxo;
  if (!s.grao.x_fatias.empty()) {
    std::copy(s.copia_fatias.x_fatias.begin(), s.copia_fatias.x_fatias.end(),
              s.grao.x_fatias.begin());
    std::copy(s.copia_fatias.fator_fatias.begin(), s.copia_fatias.fator_fatias.end(),
              s.grao.fator_fatias.begin());
    std::copy(s.copia_fatias.x_faces.begin(), s.copia_fatias.x_faces.end(),
              s.grao.x_faces.begin());
  }
}

/// The error-controlled step cut so that the grain does not burn past its
/// next burn-out by more than the rate of h_min / 2: the drop of the area
/// falls at the end of the step, and the steps after it start small.
template <class M>
double passo_ate_queima(const M& politica, const Simulacao& s, double r, double h) {
  if (!(r > 0)) return h;
  double tempo = std::numeric_limits<double>::infinity();
  if constexpr (M::descrito) {
    const DescricaoMotor& motor = politica.motor;
    if (motor.erosao.modelo == ModeloErosao::nenhum) {
      tempo = (proxima_queima_total(s.grao, motor, s.grao.x) - s.grao.x) / r;
    } else {
      tempo = tempo_ate_queima_fatias(s.grao, motor, r);
    }
  } else {
    const double fim = queima_total_grao(politica.motor, s.grao);
    if (fim > s.grao.x) tempo = (fim - s.grao.x) / r;
  }
  if (!(tempo < h)) return h;
  // Never longer than h, so that a rejected step's next try is shorter.
  return std::min(h, std::max(tempo + 0.5 * s.passo.h_min, s.passo.h_min));
}

/// The bound of the burn law between the pressures p0 and p1 of a step, as
/// the fraction of the step at which the pressure crosses it (linearly);
/// -1 when the law at p1 is the law at p0: the same band of the user's
/// propellant, the same row of the table.
template <class M>
double fracao_da_fronteira(const M& politica, const TabelaPQ* tabela, double p0, double p1) {
  double fronteira = 0;
  if constexpr (M::gas_fixo) {
    const PropelenteMotor& propelente = politica.motor.propelente;
    bool fora0 = false, fora1 = false;
    const FaixaPropelente& f0 = faixa_na_pressao(propelente, p0, fora0);
    const FaixaPropelente& f1 = faixa_na_pressao(propelente, p1, fora1);
    if (&f0 == &f1) return -1;
    if (p1 > p0) {
      fronteira = fora0 ? f1.p_min : f0.p_max;
    } else {
      fronteira = fora0 ? f1.p_max : f0.p_min;
    }
  } else {
    (void)politica;
    if (tabela == nullptr) return -1;
    const std::size_t j0 = linha_da_tabela(*tabela, p0);
    const std::size_t j1 = linha_da_tabela(*tabela, p1);
    if (j0 == j1) return -1;
    fronteira = tabela->p_tab[p1 > p0 ? j0 : j1];
  }
  const double f = (fronteira - p0) / (p1 - p0);
  return std::clamp(std::isnan(f) ? 0.5 : f, 0.0, 1.0);
}

template <class M, class Passo>
FimQueima queimar(const M& politica, const TabelaPQ* tabela, Simulacao& s,
                  DestinosLinhas destinos, Saida& console) {
  const auto& motor = politica.motor;
  EstadoGrao& grao = s.grao;
  EstadoCamara& camara = s.camara;
  TotaisSimulacao& totais = s.totais;
  const ControleIteracao controle = controle_iteracao(motor);
  const double dt = motor.dt;
  const double p_atm = motor.p_atm;
  const double rho_p = rho_do_motor(motor);
  MemoriaBocal& bocal = camara.bocal;
  preparar_memoria(bocal, condicoes_bocal(motor, grao.At, camara.bocal.condicoes, M::gas_fixo));
  ControlePasso& regulador = s.passo;
  InicioPasso inicio_passo;
  double erro = 0;
  double variacao_taxa = 0;
  double aumento_passo = 0;
  // 64 bits, so that the step after max_passos = 2^31 - 1 can be counted.
  for (std::int64_t i = 1; i <= motor.max_passos; ++i) {
    camara.i = static_cast<std::int32_t>(i);
    double h = dt;
    if constexpr (Passo::adaptativo) guardar_inicio(s, inicio_passo);
    DesempenhoBocal d;
    for (;;) {
      if constexpr (Passo::adaptativo) h = regulador.h;
      camara.p = camara.p_anterior;
      consultar_passo<M>(politica, tabela, s, camara.p_anterior, false);
      // The start pressure's P^n is the burn rate's as well as the start
      // residual's; the grain does not enter the nozzle or the powers, so they
      // are all taken before it burns back.
      const AvaliacaoQueima inicio =
          queima_em<M>(bocal, camara.p_anterior, s.n, RegraMach::como_vem);
      camara.r = s.a * inicio.potencias.Pn;
      double r_passo = camara.r;  // what the grain burns back at over the step
      if constexpr (Passo::adaptativo) {
        r_passo = taxa_do_passo(regulador, h, camara.p_anterior, camara.r, s.n, p_atm);
        h = passo_ate_queima<M>(politica, s, r_passo, h);
        camara.tempo = inicio_passo.camara.tempo + h;
      } else {
        camara.tempo = static_cast<double>(i) * dt;
      }
      totais.tempo_final = camara.tempo;
      totais.tempo_fim_queima = camara.tempo;

      if constexpr (M::misto) {
        const double fluxo = avancar_mistura(s.mistura, grao, motor, h);
        if (fluxo > totais.fluxo_massa_maximo) totais.fluxo_massa_maximo = fluxo;
      } else if constexpr (M::descrito) {
        if (motor.erosao.modelo == ModeloErosao::nenhum) {
          avancar_segmentos(grao, motor, r_passo * h);
        } else {
          const double aumento = avancar_fatias(grao, motor, rho_p, r_passo, h);
          if constexpr (Passo::adaptativo) {
            variacao_taxa = std::abs(aumento - regulador.aumento_erosivo) / (1 + aumento);
            aumento_passo = aumento;
          }
          if (aumento > 0) ++totais.passos_erosivos;
          if (aumento > totais.aumento_erosivo_maximo) totais.aumento_erosivo_maximo = aumento;
          acumular_maximos_segmentos(grao, rho_p * camara.r,
                                     totais.fluxo_maximo_segmentos, totais.fator_maximo_segmentos);
        }
        const double fluxo = rho_p * camara.r * grao.razao_fluxo;
        if (fluxo > totais.fluxo_massa_maximo) totais.fluxo_massa_maximo = fluxo;
      } else if constexpr (Passo::adaptativo) {
        avancar_grao_por(grao, motor, r_passo * h);
      } else {
        // A frame file is the loop's own output: it follows every row
        // before it, as when the loop writes its rows itself.
        if (motor.grao == 4 && quadro_no_passo(grao, camara.i)) esvaziar_linhas(destinos);
        if (avancar_grao(grao, motor, camara.i, camara.r) == AvancoGrao::frente_esgotada) {
          return FimQueima::frente_esgotada;
        }
      }

      const DadosPassoQueima passo{.dt = h,
                                   .rho_p = rho_p,
                                   .a = s.a,
                                   .n = s.n,
                                   .Ab = grao.Ab,
                                   .Vc = grao.Vc,
                                   .Vc_ant = grao.Vc_ant,
                                   .p_anterior = camara.p_anterior,
                                   .Cd = Cd_do_motor(motor),
                                   .At = grao.At,
                                   .mistura = politica.modelo == ModeloCamara::mistura};

      const auto residuo = [&](double P) {
        if constexpr (M::misto) {
          return residuo_queima_misto(bocal_em<M>(bocal, P, RegraMach::tentativa), s.mistura, passo);
        } else {
          const AvaliacaoQueima t = queima_em<M>(bocal, P, passo.n, RegraMach::tentativa);
          return residuo_queima(t.bocal, t.potencias, passo);
        }
      };
      const auto residuo_inicial = [&] {
        if constexpr (M::misto) {
          return residuo_queima_misto_inicial(inicio.bocal, s.mistura, passo);
        } else {
          return residuo_queima_inicial(inicio.bocal, inicio.potencias, passo);
        }
      };
      const ResultadoIteracao it =
          iterar_passo<Passo>(camara, controle, inicio.bocal.M, residuo_inicial, residuo,
                              pressao_prevista(regulador, h, camara.p_anterior) - camara.p_anterior);
      // An unconverged step is taken at p_atm (a NaN trial's p already is).
      // With max_iter < 1 the start pressure would be the same: it is p_atm at
      // every step, since no step ever leaves it.
      camara.p = it.desfecho == DesfechoIteracao::convergiu ? it.p : p_atm;
      if constexpr (M::descrito) {
        // A described motor's step takes instead the root of its residual by
        // bisection, as a tail-off step does. An end burner starts with no
        // free volume, where the secant trials from p_atm leave the range of
        // the relations for hundreds of steps. At p_atm the surface produces
        // while little flows out (residual > 0); the upper end of the bracket
        // doubles until the outflow wins.
        if (por_bissecao(PassoBissecado::queima_descrito, it.desfecho)) {
          double alto = 2 * (camara.p_anterior > p_atm ? camara.p_anterior : p_atm);
          while (residuo(alto) > 0 && alto < kPressaoMaximaTentativa) alto *= 2;
          const ResultadoBissecao raiz =
              bissecar_despressurizacao(p_atm, alto, controle.tol, residuo);
          camara.p = raiz.p;
          camara.dp = raiz.dp;
          if (raiz.avaliou) camara.residuo = raiz.ultimo_residuo;
          ++totais.passos_queima_bissecados;
        }
      } else if (it.desfecho != DesfechoIteracao::convergiu) {
        if (totais.passos_em_patm == 0) {
          totais.primeiro_passo_em_patm = camara.i;
          totais.tempo_primeiro_em_patm = camara.tempo;
        }
        ++totais.passos_em_patm;
      }

      d = final_do_passo<M>(camara, grao.Ab, s, true);
      if constexpr (Passo::adaptativo) {
        // Judged on its error, then on the bound of the burn law it
        // crosses and on the thrust's end: a rejected step starts again
        // from the same state.
        const double p0 = camara.p_anterior;
        double variacao = variacao_taxa;
        if constexpr (M::descrito) {
          // A throat that slag or erosion moves changes the pressure as its
          // area does; the next step takes it from this one's pressure.
          if (s.garganta.ativa) {
            const double e = motor.bocal.coef_erosao * camara.p;
            const double l = camara.p > 0 ? motor.bocal.coef_escoria / camara.p : 0;
            variacao += 2 * std::abs(2 * e - 2 * l) * h / s.garganta.d;
          }
        }
        erro = erro_do_passo(regulador, h, p0, camara.p, true, s.n, variacao);
        double novo = 0;
        if (!(erro <= 1) && h > regulador.h_min) {
          novo = proximo_passo(regulador, h, erro);
        } else {
          const double f = fracao_da_fronteira<M>(politica, tabela, p0, camara.p);
          if (f >= 0) {
            novo = passo_ate_fronteira(regulador, h, f);
          } else if constexpr (M::descrito) {
            // The burn that ends where the thrust falls to the motor's
            // fraction of its largest ends within h_min of the fall.
            const double limiar = motor.limiar_empuxo * totais.empuxo_maximo;
            const double F0 = totais.empuxo_ultima_linha;
            if (limiar > 0 && camara.p < totais.pressao_maxima && d.empuxo <= limiar && F0 > limiar)
              novo = passo_ate_fronteira(regulador, h, (F0 - limiar) / (F0 - d.empuxo));
          }
        }
        if (novo > 0) {
          restaurar_inicio(s, inicio_passo);
          regulador.h = novo;
          ++regulador.rejeitados;
          continue;
        }
      }
      break;
    }

    if (d.empuxo > totais.empuxo_maximo) totais.empuxo_maximo = d.empuxo;
    if (camara.p > totais.pressao_maxima) totais.pressao_maxima = camara.p;
    if (camara.p > p_atm) {
      if constexpr (Passo::adaptativo) {
        totais.integral_pressao += h * (0.5 * (camara.p_anterior + camara.p));
      } else {
        totais.integral_pressao += h * camara.p;
      }
    }
    if constexpr (M::descrito)
      preencher_colunas_motor(grao, motor, rho_p * camara.r,
                              s.garganta.ativa ? s.garganta.d : garganta_do_motor(motor),
                              s.colunas_motor);
    registrar_linha(camara, d, d.Kn, grao.x, s, h, totais, destinos, s.colunas_motor,
                    Passo::adaptativo ? &regulador : nullptr);
    if constexpr (Passo::adaptativo) {
      aceitar_passo(regulador, h, camara.p_anterior, camara.p, d.empuxo, d.fluxo_massa);
      regulador.aumento_erosivo = aumento_passo;
      regulador.h = proximo_passo(regulador, h, erro);
    }

    if constexpr (M::descrito) {
      if (s.garganta.ativa) {
        // The next step's nozzle: its throat, the exit's area ratio and
        // the throat-length loss all follow the new diameter.
        avancar_garganta(s.garganta, motor.bocal, camara.p, h);
        grao.At = (kPi / 4) * s.garganta.d * s.garganta.d;
        preparar_memoria(bocal, condicoes_bocal(motor, grao.At, bocal.condicoes, M::gas_fixo));
        s.saida = saida_bocal(motor.bocal, s.garganta.d, p_atm);
        s.memoria_saida = MemoriaSaida{};
      }
      // Every segment has burnt out: no burning area is left.
      if (grao.Ab <= 0) return FimQueima::queimou;
      // Or the thrust has fallen, past the peak pressure (the filling's
      // thrust starts from 0), to the motor's fraction of its largest.
      const double limiar = motor.limiar_empuxo;
      if (limiar > 0 && camara.p < totais.pressao_maxima && d.empuxo <= limiar * totais.empuxo_maximo)
        return FimQueima::queimou;
    } else if (const char* fim = fim_da_queima(grao, motor.grao, motor.tol)) {
      // The burn-out line only once this row and those before it are written.
      if (*fim != '\0') {
        esvaziar_linhas(destinos);
        escrever_livre(console, {fim});
      }
      return FimQueima::queimou;
    }
    camara.p_anterior = camara.p;
  }
  return motor.max_passos < 1 ? FimQueima::sem_passos : FimQueima::limite_passos;
}

template <class M, class Passo>
void despressurizar(const M& politica, const TabelaPQ* tabela, Simulacao& s,
                    DestinosLinhas destinos) {
  const auto& motor = politica.motor;
  const EstadoGrao& grao = s.grao;
  EstadoCamara& camara = s.camara;
  TotaisSimulacao& totais = s.totais;
  const ControleIteracao controle = controle_iteracao(motor);
  const double dt = motor.dt;
  const double p_atm = motor.p_atm;
  // The chamber of the tail-off is the free volume before the last burning
  // step's update.
  const double V_t = grao.Vc_ant;
  MemoriaBocal& bocal = camara.bocal;
  preparar_memoria(bocal, condicoes_bocal(motor, grao.At, camara.bocal.condicoes, M::gas_fixo));

  camara.p_anterior = camara.p;
  camara.dp = 0;
  camara.r = 0;
  ControlePasso& regulador = s.passo;
  InicioPasso inicio_passo;
  double erro = 0;
  for (std::int64_t i = std::int64_t{camara.i} + 1; i <= motor.max_passos; ++i) {
    camara.i = static_cast<std::int32_t>(i);
    double h = dt;
    if constexpr (Passo::adaptativo) guardar_inicio(s, inicio_passo);
    DesempenhoBocal d;
    for (;;) {
      if constexpr (Passo::adaptativo) h = regulador.h;
      consultar_passo<M>(politica, tabela, s, camara.p_anterior, true);
      if constexpr (Passo::adaptativo) {
        camara.tempo = inicio_passo.camara.tempo + h;
      } else {
        camara.tempo = static_cast<double>(i) * dt;
      }
      totais.tempo_final = camara.tempo;
      camara.p = camara.p_anterior;
      const double p_anterior = camara.p_anterior;

      const EstadoBocal inicio = bocal_em<M>(bocal, p_anterior, RegraMach::como_vem);
      const auto residuo = [&](double P) {
        const EstadoBocal t = bocal_em<M>(bocal, P, RegraMach::tentativa);
        return residuo_despressurizacao(t, p_anterior, V_t, h);
      };
      const ResultadoIteracao it = iterar_passo<Passo>(
          camara, controle, inicio.M,
          [&] { return residuo_despressurizacao(inicio, p_anterior, V_t, h); }, residuo,
          pressao_prevista(regulador, h, p_anterior) - p_anterior);
      camara.p = it.p;
      if (por_bissecao(PassoBissecado::despressurizacao, it.desfecho)) {
        // Near p_atm the clamped trials of an unconverged iteration bounce
        // between about one and two atmospheres, and the tail-off would then
        // never fall below the thrust threshold. The step count stays the
        // iteration's own.
        const ResultadoBissecao b =
            bissecar_despressurizacao(p_atm, p_anterior, controle.tol, residuo);
        camara.p = b.p;
        camara.dp = b.dp;
        if (b.avaliou) camara.residuo = b.ultimo_residuo;
        ++totais.passos_bissecados;
      }

      // No burning area enters the tail-off.
      d = final_do_passo<M>(camara, 0.0, s, false);
      if constexpr (Passo::adaptativo) {
        // The pressure's error alone (nothing burns); and the step that
        // ends the tail-off ends within h_min of where the thrust falls to
        // its threshold, so that the burn time is the end's, not a step's.
        erro = erro_do_passo(regulador, h, p_anterior, camara.p, false, 0);
        double novo = 0;
        if (!(erro <= 1) && h > regulador.h_min) {
          novo = proximo_passo(regulador, h, erro);
        } else if (d.empuxo <= kEmpuxoFimDespressurizacao) {
          const double F0 = inicio_passo.totais.empuxo_ultima_linha;
          novo = passo_ate_fronteira(regulador, h,
                                     (F0 - kEmpuxoFimDespressurizacao) / (F0 - d.empuxo));
        }
        if (novo > 0) {
          restaurar_inicio(s, inicio_passo);
          regulador.h = novo;
          ++regulador.rejeitados;
          continue;
        }
      }
      break;
    }
    // No burning area, so no Kn: 0 as written, not 0 / At.
    if constexpr (M::descrito)
      preencher_colunas_motor(grao, motor, 0,
                              s.garganta.ativa ? s.garganta.d : garganta_do_motor(motor),
                              s.colunas_motor);
    registrar_linha(camara, d, 0, grao.x, s, h, totais, destinos, s.colunas_motor,
                    Passo::adaptativo ? &regulador : nullptr);
    if (d.empuxo <= kEmpuxoFimDespressurizacao) return;
    if constexpr (Passo::adaptativo) {
      aceitar_passo(regulador, h, camara.p_anterior, camara.p, d.empuxo, d.fluxo_massa);
      regulador.h = proximo_passo(regulador, h, erro);
    }
    camara.p_anterior = camara.p;
  }
}

}  // namespace

void simular_queima(const Motor& motor, const TabelaPQ* tabela, Simulacao& s,
                    DestinosLinhas destinos, Saida& console) {
  const bool adaptativo = passo_adaptativo(motor);
  com_politica(motor, [&](auto politica) {
    if (adaptativo) {
      s.fim = queimar<decltype(politica), PassoAdaptativo>(politica, tabela, s, destinos, console);
    } else {
      s.fim = queimar<decltype(politica), PassoFixo>(politica, tabela, s, destinos, console);
    }
  });
}

bool havera_despressurizacao(const Motor& motor, const Simulacao& s) {
  return conforme_motor(
      motor, [](const MotorEspecificado& m) { return m.grao != 4; },
      [](const DescricaoMotor&) { return true; }) &&
         s.fim == FimQueima::queimou && s.camara.i < numericos(motor).max_passos;
}

void simular_despressurizacao(const Motor& motor, const TabelaPQ* tabela, Simulacao& s,
                              DestinosLinhas destinos) {
  const bool adaptativo = passo_adaptativo(motor);
  com_politica(motor, [&](auto politica) {
    if (adaptativo) {
      despressurizar<decltype(politica), PassoAdaptativo>(politica, tabela, s, destinos);
    } else {
      despressurizar<decltype(politica), PassoFixo>(politica, tabela, s, destinos);
    }
  });
}

void simular_em_memoria(const Motor& motor, const TabelaPQ* tabela, Simulacao& s,
                        DestinosLinhas destinos) {
  // The frames serve only the animation of a run that writes its files.
  Saida console = Saida::nula();
  preparar_simulacao(motor, tabela, s, console, false);
  simular_queima(motor, tabela, s, destinos, console);
  if (havera_despressurizacao(motor, s)) simular_despressurizacao(motor, tabela, s, destinos);
}
