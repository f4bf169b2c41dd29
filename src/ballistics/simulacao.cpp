#include "ballistics/simulacao.h"

#include <cmath>

#include "ballistics/historico.h"

namespace {

void consultar_queima(Parametros& parametros, const TabelaPQ* tabela, double p) {
  if (tabela == nullptr) return;
  const ParametrosQueima q = consulta_tabela(*tabela, p);
  parametros.a = q.a;
  parametros.n = q.n;
}

CondicoesBocal condicoes_bocal(const Parametros& parametros, double At) {
  return {.prop = parametros.prop,
          .Et = parametros.Et,
          .p_atm = parametros.p_atm,
          .Cd = parametros.Cd,
          .At = At};
}

/// The step's residual at its start pressure, then the iteration from it. A
/// start Mach number that is not a number leaves the start without a nozzle
/// term, and the iteration then starts from the last residual computed. The
/// chamber takes the iteration's residual, count and step size; its pressure
/// is the caller's to set, since the two phases treat an unconverged step
/// differently.
template <class ResiduoInicial, class Residuo>
ResultadoIteracao iterar_passo(EstadoCamara& camara, const ControleIteracao& controle,
                               double M_inicial, ResiduoInicial&& residuo_inicial,
                               Residuo&& residuo) {
  const double f0 = std::isnan(M_inicial) ? camara.residuo : residuo_inicial();
  const ResultadoIteracao it =
      iterar_pressao(camara.p_anterior, f0, camara.dp, controle, residuo);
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

}  // namespace

EstadoCamara estado_inicial(const Parametros& parametros) {
  EstadoCamara camara;
  camara.p = parametros.p_atm;
  camara.p_anterior = parametros.p_atm;
  return camara;
}

FimQueima simular_queima(Parametros& parametros, const TabelaPQ* tabela,
                         EstadoGrao& grao, EstadoCamara& camara,
                         TotaisSimulacao& totais, DestinoLinhas& destino, Saida& console) {
  const ControleIteracao controle = controle_iteracao(parametros);
  const double dt = parametros.dt;
  const double p_atm = parametros.p_atm;
  MemoriaBocal& bocal = camara.bocal;
  preparar_memoria(bocal, condicoes_bocal(parametros, grao.At));
  // 64 bits, so that the step after max_passos = 2^31 - 1 can be counted.
  for (std::int64_t i = 1; i <= parametros.max_passos; ++i) {
    camara.i = static_cast<std::int32_t>(i);
    camara.p = camara.p_anterior;
    consultar_queima(parametros, tabela, camara.p_anterior);
    // The start pressure's P^n is the burn rate's as well as the start
    // residual's; the grain does not enter the nozzle or the powers, so they
    // are all taken before it burns back.
    const AvaliacaoQueima inicio =
        avaliar_queima(bocal, camara.p_anterior, parametros.n, RegraMach::como_vem);
    camara.r = parametros.a * inicio.potencias.Pn;
    camara.tempo = static_cast<double>(i) * dt;
    totais.tempo_final = camara.tempo;
    totais.tempo_fim_queima = camara.tempo;

    if (avancar_grao(grao, parametros, camara.i, camara.r) == AvancoGrao::frente_esgotada) {
      return FimQueima::frente_esgotada;
    }

    const DadosPassoQueima passo{.dt = dt,
                                 .rho_p = parametros.rho_p,
                                 .a = parametros.a,
                                 .n = parametros.n,
                                 .Ab = grao.Ab,
                                 .Vc = grao.Vc,
                                 .Vc_ant = grao.Vc_ant,
                                 .p_anterior = camara.p_anterior,
                                 .Cd = parametros.Cd,
                                 .At = grao.At};

    const ResultadoIteracao it = iterar_passo(
        camara, controle, inicio.bocal.M,
        [&] { return residuo_queima_inicial(inicio.bocal, inicio.potencias, passo); },
        [&](double P) {
          const AvaliacaoQueima t = avaliar_queima(bocal, P, passo.n, RegraMach::tentativa);
          return residuo_queima(t.bocal, t.potencias, passo);
        });
    camara.p = it.no_limite ? p_atm : it.p;
    if (it.sem_convergencia || it.tentativa_nan) {
      // With max_iter < 0 the pressure stays at its start value, which in
      // the burn phase is then p_atm at every step.
      if (totais.passos_em_patm == 0) {
        totais.primeiro_passo_em_patm = camara.i;
        totais.tempo_primeiro_em_patm = camara.tempo;
      }
      ++totais.passos_em_patm;
    }

    const DesempenhoBocal d = avaliar_final(camara, grao.Ab);

    totais.impulso_total += dt * d.empuxo;
    totais.soma_fluxo_massa += d.fluxo_massa;
    if (d.empuxo > totais.empuxo_maximo) totais.empuxo_maximo = d.empuxo;
    if (camara.p > totais.pressao_maxima) totais.pressao_maxima = camara.p;
    if (camara.p > p_atm) totais.integral_pressao += dt * camara.p;

    destino.linha({.i = camara.i,
                   .tempo = camara.tempo,
                   .Fd = d.empuxo,
                   .r = camara.r,
                   .p = camara.p,
                   .K = d.Kn,
                   .fmt = d.fluxo_massa,
                   .Ve = d.velocidade_ejecao,
                   .x = grao.x,
                   .Cf = d.cf,
                   .Is = d.impulso_especifico,
                   .dp = camara.dp,
                   .iteracoes = camara.iteracoes,
                   .a = parametros.a,
                   .n = parametros.n});

    if (verificar_queima(grao, parametros.grao, parametros.tol, console)) {
      return FimQueima::queimou;
    }
    camara.p_anterior = camara.p;
  }
  return parametros.max_passos < 1 ? FimQueima::sem_passos : FimQueima::limite_passos;
}

bool havera_despressurizacao(const Parametros& parametros, FimQueima fim,
                             const EstadoCamara& camara) {
  return parametros.grao != 4 && fim == FimQueima::queimou &&
         camara.i < parametros.max_passos;
}

void simular_despressurizacao(Parametros& parametros, const TabelaPQ* tabela,
                              const EstadoGrao& grao, EstadoCamara& camara,
                              TotaisSimulacao& totais, DestinoLinhas& destino) {
  const ControleIteracao controle = controle_iteracao(parametros);
  const double dt = parametros.dt;
  const double p_atm = parametros.p_atm;
  // The chamber of the tail-off is the free volume before the last burning
  // step's update.
  const double V_t = grao.Vc_ant;
  MemoriaBocal& bocal = camara.bocal;
  preparar_memoria(bocal, condicoes_bocal(parametros, grao.At));

  camara.p_anterior = camara.p;
  camara.dp = 0;
  camara.r = 0;
  for (std::int64_t i = std::int64_t{camara.i} + 1; i <= parametros.max_passos; ++i) {
    camara.i = static_cast<std::int32_t>(i);
    consultar_queima(parametros, tabela, camara.p_anterior);
    camara.tempo = static_cast<double>(i) * dt;
    totais.tempo_final = camara.tempo;
    camara.p = camara.p_anterior;
    const double p_anterior = camara.p_anterior;

    const EstadoBocal inicio = avaliar_bocal(bocal, p_anterior, RegraMach::como_vem);
    const auto residuo = [&](double P) {
      const EstadoBocal t = avaliar_bocal(bocal, P, RegraMach::tentativa);
      return residuo_despressurizacao(t, p_anterior, V_t, dt);
    };
    const ResultadoIteracao it = iterar_passo(
        camara, controle, inicio.M,
        [&] { return residuo_despressurizacao(inicio, p_anterior, V_t, dt); }, residuo);
    camara.p = it.p;
    if (it.sem_convergencia) {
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
    const DesempenhoBocal d = avaliar_final(camara, 0.0);

    totais.impulso_total += dt * d.empuxo;
    totais.soma_fluxo_massa += d.fluxo_massa;

    destino.linha({.i = camara.i,
                   .tempo = camara.tempo,
                   .Fd = d.empuxo,
                   .r = 0,
                   .p = camara.p,
                   .K = 0,
                   .fmt = d.fluxo_massa,
                   .Ve = d.velocidade_ejecao,
                   .x = grao.x,
                   .Cf = d.cf,
                   .Is = d.impulso_especifico,
                   .dp = camara.dp,
                   .iteracoes = camara.iteracoes,
                   .a = parametros.a,
                   .n = parametros.n});

    if (d.empuxo <= 0.3) return;
    camara.p_anterior = camara.p;
  }
}
