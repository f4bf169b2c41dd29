#include "ballistics/simulacao.h"

#include <cmath>

#include "ballistics/historico.h"
#include "propellant/matematica.h"

namespace {

void consultar_queima(Parametros& parametros, const TabelaPQ* tabela, double p) {
  if (tabela == nullptr) return;
  const ParametrosQueima q = consulta_tabela(*tabela, p);
  parametros.a = q.a;
  parametros.n = q.n;
}

/// The step's performance at its final pressure: the Mach number as it comes
/// (no trial replacement), and the flow of the step before when it is NaN.
DesempenhoBocal avaliar_final(const Parametros& parametros, EstadoCamara& camara,
                              double Ab, double At) {
  const PropriedadesGas gas =
      propriedades_com_eficiencia(parametros.prop, camara.p, parametros.Et);
  const double M = mach_expansao(camara.p, parametros.p_atm, gas.k);
  const DesempenhoBocal d =
      desempenho_bocal(camara.p, gas, M, Ab, At, parametros.Cd, camara.fluxo_massa);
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
  // 64 bits, so that the step after max_passos = 2^31 - 1 can be counted.
  for (std::int64_t i = 1; i <= parametros.max_passos; ++i) {
    camara.i = static_cast<std::int32_t>(i);
    camara.p = camara.p_anterior;
    consultar_queima(parametros, tabela, camara.p_anterior);
    camara.r = parametros.a * potencia(camara.p_anterior, parametros.n);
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

    const PropriedadesGas gas0 =
        propriedades_com_eficiencia(parametros.prop, camara.p_anterior, parametros.Et);
    const double M0 = mach_expansao(camara.p_anterior, p_atm, gas0.k);
    const double f0 = std::isnan(M0) ? camara.residuo : residuo_queima_inicial(gas0, M0, passo);

    const ResultadoIteracao it = iterar_pressao(
        camara.p_anterior, f0, camara.dp, controle, [&](double P) {
          const PropriedadesGas gas =
              propriedades_com_eficiencia(parametros.prop, P, parametros.Et);
          const double M = mach_tentativa(mach_expansao(P, p_atm, gas.k));
          return residuo_queima(P, gas, M, passo);
        });
    camara.residuo = it.ultimo_residuo;
    camara.p = it.no_limite ? p_atm : it.p;
    camara.iteracoes = it.iteracoes;
    camara.dp = it.dp;
    if (it.sem_convergencia || it.tentativa_nan) {
      // With max_iter < 0 the pressure stays at its start value, which in
      // the burn phase is then p_atm at every step.
      if (totais.passos_em_patm == 0) {
        totais.primeiro_passo_em_patm = camara.i;
        totais.tempo_primeiro_em_patm = camara.tempo;
      }
      ++totais.passos_em_patm;
    }

    const DesempenhoBocal d = avaliar_final(parametros, camara, grao.Ab, grao.At);

    totais.impulso_total += dt * d.empuxo;
    totais.soma_fluxo_massa += d.fluxo_massa;
    if (d.empuxo > totais.empuxo_maximo) totais.empuxo_maximo = d.empuxo;
    if (camara.p > totais.pressao_maxima) totais.pressao_maxima = camara.p;
    if (camara.p > p_atm) totais.integral_pressao += dt * camara.p;

    destino.linha({camara.i, camara.tempo, d.empuxo, camara.r, camara.p, d.Kn,
                    d.fluxo_massa, d.velocidade_ejecao, grao.x, d.cf,
                    d.impulso_especifico, camara.dp, camara.iteracoes, parametros.a,
                    parametros.n});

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
  const double Cd = parametros.Cd;
  const double At = grao.At;
  // The chamber of the tail-off is the free volume before the last burning
  // step's update.
  const double V_t = grao.Vc_ant;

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

    const PropriedadesGas gas0 =
        propriedades_com_eficiencia(parametros.prop, p_anterior, parametros.Et);
    const double M0 = mach_expansao(p_anterior, p_atm, gas0.k);
    const double f0 = std::isnan(M0) ? camara.residuo
                                     : residuo_despressurizacao(p_anterior, gas0, M0,
                                                                p_anterior, V_t, dt, Cd, At);

    const auto residuo = [&](double P) {
      const PropriedadesGas gas =
          propriedades_com_eficiencia(parametros.prop, P, parametros.Et);
      const double M = mach_tentativa(mach_expansao(P, p_atm, gas.k));
      return residuo_despressurizacao(P, gas, M, p_anterior, V_t, dt, Cd, At);
    };
    const ResultadoIteracao it = iterar_pressao(p_anterior, f0, camara.dp, controle, residuo);
    camara.residuo = it.ultimo_residuo;
    camara.p = it.p;
    camara.iteracoes = it.iteracoes;
    camara.dp = it.dp;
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
    const DesempenhoBocal d = avaliar_final(parametros, camara, 0.0, At);

    totais.impulso_total += dt * d.empuxo;
    totais.soma_fluxo_massa += d.fluxo_massa;

    destino.linha({camara.i, camara.tempo, d.empuxo, 0.0, camara.p, 0.0, d.fluxo_massa,
                    d.velocidade_ejecao, grao.x, d.cf, d.impulso_especifico, camara.dp,
                    camara.iteracoes, parametros.a, parametros.n});

    if (d.empuxo <= 0.3) return;
    camara.p_anterior = camara.p;
  }
}
