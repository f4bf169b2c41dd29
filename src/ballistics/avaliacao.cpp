#include "ballistics/avaliacao.h"

#include <bit>
#include <cstdint>

#include "propellant/matematica.h"
#include "propellant/quatro_potencias.h"

namespace {

// Equal bits, not equal values: 0 and -0 give different signs downstream,
// and a NaN is the same NaN only bit for bit.
bool mesmos_bits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool mesmas_condicoes(const CondicoesBocal& a, const CondicoesBocal& b) {
  return a.prop == b.prop && mesmos_bits(a.Et, b.Et) && mesmos_bits(a.p_atm, b.p_atm) &&
         mesmos_bits(a.Cd, b.Cd) && mesmos_bits(a.At, b.At) && a.gas_fixo == b.gas_fixo &&
         mesmos_bits(a.gas.k, b.gas.k) && mesmos_bits(a.gas.R, b.gas.R) &&
         mesmos_bits(a.gas.T_chama, b.gas.T_chama) &&
         mesmos_bits(a.gas.fracao_condensada, b.gas.fracao_condensada);
}

template <bool kGasFixo>
PropriedadesGas gas_em(const CondicoesBocal& c, double p) {
  if constexpr (kGasFixo) {
    return c.gas;
  } else {
    return propriedades_com_eficiencia(c.prop, p, c.Et);
  }
}

// The kept nozzle at p, if there is one that serves the rule: a trial takes
// it only when mach_tentativa would have left its Mach number as it is.
const EstadoBocal* lembrado(const MemoriaBocal& memoria, double p, RegraMach regra) {
  if (!memoria.guardado || !mesmos_bits(memoria.ultimo.p, p)) return nullptr;
  if (regra == RegraMach::tentativa && mach_substituido(memoria.ultimo.M)) return nullptr;
  return &memoria.ultimo;
}

void guardar(MemoriaBocal& memoria, const EstadoBocal& bocal, bool substituido) {
  if (substituido) return;
  memoria.ultimo = bocal;
  memoria.guardado = true;
}

double mach_pela_regra(double M, RegraMach regra) {
  return regra == RegraMach::tentativa ? mach_tentativa(M) : M;
}

}  // namespace

void preparar_memoria(MemoriaBocal& memoria, const CondicoesBocal& condicoes) {
  if (mesmas_condicoes(memoria.condicoes, condicoes)) return;
  memoria.condicoes = condicoes;
  memoria.guardado = false;
}

namespace {

template <bool kGasFixo>
EstadoBocal avaliar_bocal_com(MemoriaBocal& memoria, double p, RegraMach regra) {
  if (const EstadoBocal* b = lembrado(memoria, p, regra)) return *b;
  const CondicoesBocal& c = memoria.condicoes;
  EstadoBocal b;
  b.p = p;
  b.gas = gas_em<kGasFixo>(c, p);
  const double k = b.gas.k;
  const double e = expoente_fluxo(k);
  const ParPotencias w = potencias(p / c.p_atm, expoente_mach(k), base_fluxo_bloqueado(k), e);
  const double M = mach_da_potencia(w.primeira, k);
  b.M = mach_pela_regra(M, regra);
  const double potencia_fluxo = b.M < 1 ? potencia(base_fluxo(b.M, k), e) : w.segunda;
  b.fluxo_massa =
      fluxo_da_potencia(p, b.M, potencia_fluxo, k, b.gas.R, b.gas.T_chama, c.Cd, c.At);
  guardar(memoria, b, regra == RegraMach::tentativa && mach_substituido(M));
  return b;
}

template <bool kGasFixo>
AvaliacaoQueima avaliar_queima_com(MemoriaBocal& memoria, double p, double n, RegraMach regra) {
  AvaliacaoQueima a;
  if (const EstadoBocal* b = lembrado(memoria, p, regra)) {
    a.bocal = *b;
    const ParPotencias w = potencias(p, n, p, n + 1);
    a.potencias = {.Pn = w.primeira, .Pn1 = w.segunda};
    return a;
  }
  const CondicoesBocal& c = memoria.condicoes;
  EstadoBocal& b = a.bocal;
  b.p = p;
  b.gas = gas_em<kGasFixo>(c, p);
  const double k = b.gas.k;
  const double e = expoente_fluxo(k);
  // The choked flow's power is taken before the Mach number is known, as
  // avaliar_bocal does, so that the four powers go to one call.
  const Quatro w = quatro_potencias({p / c.p_atm, base_fluxo_bloqueado(k), p, p},
                                    {expoente_mach(k), e, n, n + 1});
  const double M = mach_da_potencia(w[0], k);
  b.M = mach_pela_regra(M, regra);
  const double potencia_fluxo = b.M < 1 ? potencia(base_fluxo(b.M, k), e) : w[1];
  b.fluxo_massa =
      fluxo_da_potencia(p, b.M, potencia_fluxo, k, b.gas.R, b.gas.T_chama, c.Cd, c.At);
  a.potencias = {.Pn = w[2], .Pn1 = w[3]};
  guardar(memoria, b, regra == RegraMach::tentativa && mach_substituido(M));
  return a;
}

}  // namespace

EstadoBocal avaliar_bocal(MemoriaBocal& memoria, double p, RegraMach regra) {
  return avaliar_bocal_com<false>(memoria, p, regra);
}

AvaliacaoQueima avaliar_queima(MemoriaBocal& memoria, double p, double n, RegraMach regra) {
  return avaliar_queima_com<false>(memoria, p, n, regra);
}

EstadoBocal avaliar_bocal_gas_fixo(MemoriaBocal& memoria, double p, RegraMach regra) {
  return avaliar_bocal_com<true>(memoria, p, regra);
}

AvaliacaoQueima avaliar_queima_gas_fixo(MemoriaBocal& memoria, double p, double n,
                                        RegraMach regra) {
  return avaliar_queima_com<true>(memoria, p, n, regra);
}
