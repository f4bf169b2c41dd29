#include "ballistics/bocal.h"

#include <cmath>

#include "propellant/matematica.h"

namespace {

// 1 + (k - 1)/2 M^2, the ratio of chamber to static temperature after the
// expansion; shared by the unchoked mass flow and the exhaust velocity.
double razao_temperaturas(double M, double k) { return 0.5 * M * M * (k - 1) + 1; }

}  // namespace

PropriedadesGas propriedades_com_eficiencia(std::int32_t prop, double p, double Et) {
  PropriedadesGas gas = propriedades_gas(prop, p);
  gas.T_chama *= Et;
  return gas;
}

double mach_expansao(double p0, double p, double k) {
  return mach_da_potencia(potencia(p0 / p, expoente_mach(k)), k);
}

double mach_da_potencia(double potencia_expansao, double k) {
  double m2 = potencia_expansao;
  m2 = m2 - 1;
  m2 = m2 * 2;
  m2 = m2 / (k - 1);
  return std::sqrt(m2);
}

double fluxo_massa_bocal(double p0, double M, double k, double R, double T,
                         double Cd, double At) {
  if (std::isnan(M)) return M;
  return fluxo_da_potencia(p0, M, potencia(base_fluxo(M, k), expoente_fluxo(k)), k, R, T,
                           Cd, At);
}

double base_fluxo(double M, double k) {
  return M < 1 ? razao_temperaturas(M, k) : base_fluxo_bloqueado(k);
}

// In both flows k/(R T) is one factor, formed as k / R / T before it meets
// the power.
double fluxo_da_potencia(double p0, double M, double potencia_fluxo, double k, double R,
                         double T, double Cd, double At) {
  if (M < 1) return Cd * At * M * p0 * std::sqrt(potencia_fluxo * (k / R / T));
  // Choked: the throat runs at Mach 1, whatever the full expansion reaches.
  if (M >= 1) return Cd * At * p0 * std::sqrt(potencia_fluxo * (k / R / T));
  return M;  // not a number: neither regime applies
}

double velocidade_ejecao(double M, double k, double R, double T) {
  const double D = razao_temperaturas(M, k);
  return M * std::sqrt(T * R * k / D);
}

DesempenhoBocal desempenho_bocal(double p, const PropriedadesGas& gas, double M,
                                 double Ab, double At, double Cd,
                                 double fluxo_anterior) {
  const EstadoBocal bocal{.p = p,
                          .gas = gas,
                          .M = M,
                          .fluxo_massa =
                              fluxo_massa_bocal(p, M, gas.k, gas.R, gas.T_chama, Cd, At)};
  return desempenho_bocal(bocal, Ab, At, fluxo_anterior);
}

DesempenhoBocal desempenho_bocal(const EstadoBocal& bocal, double Ab, double At,
                                 double fluxo_anterior) {
  const PropriedadesGas& gas = bocal.gas;
  const double p = bocal.p;
  const double M = bocal.M;
  DesempenhoBocal d;
  d.mach = M;
  // A chamber below ambient has no expansion and so no flow of its own; the
  // step then shows the flow of the step before.
  d.fluxo_massa = std::isnan(M) ? fluxo_anterior : bocal.fluxo_massa;
  d.velocidade_ejecao = velocidade_ejecao(M, gas.k, gas.R, gas.T_chama);
  d.empuxo = d.fluxo_massa * d.velocidade_ejecao;
  d.Kn = Ab / At;
  d.cf = d.empuxo / (At * p);
  d.impulso_especifico = d.empuxo / (d.fluxo_massa * kGravidade);
  // Zero flow gives 0/0; the report and the table show 0 then.
  if (std::isnan(d.impulso_especifico)) d.impulso_especifico = 0;
  return d;
}

namespace {

// [(1 - X) rho_p Ab a P^n - Ab a P^(n+1)/(R T) - mdot] dt: the gas produced
// by the surface, less what fills the volume it frees, less the nozzle outflow.
// Under the whole-mixture model the factor (1 - X) is 1: rho_p Ab a P^n.
double balanco_queima(const EstadoBocal& bocal, const PotenciasQueima& w,
                      const DadosPassoQueima& s) {
  const PropriedadesGas& gas = bocal.gas;
  const double X = gas.fracao_condensada;
  const double RT = gas.R * gas.T_chama;
  const double produzida = s.mistura ? 1.0 : (1 - X);
  return (produzida * s.rho_p * s.Ab * s.a * w.Pn - s.Ab * s.a * w.Pn1 / RT -
          bocal.fluxo_massa) *
         s.dt;
}

// The nozzle and the powers at P one at a time, for the forms that take a
// Mach number.
EstadoBocal bocal_em(double P, const PropriedadesGas& gas, double M, double Cd, double At) {
  return {.p = P,
          .gas = gas,
          .M = M,
          .fluxo_massa = fluxo_massa_bocal(P, M, gas.k, gas.R, gas.T_chama, Cd, At)};
}

PotenciasQueima potencias_em(double P, double n) {
  return {.Pn = potencia(P, n), .Pn1 = potencia(P, n + 1)};
}

}  // namespace

double residuo_queima(double P, const PropriedadesGas& gas, double M,
                      const DadosPassoQueima& passo) {
  return residuo_queima(bocal_em(P, gas, M, passo.Cd, passo.At), potencias_em(P, passo.n),
                        passo);
}

double residuo_queima(const EstadoBocal& bocal, const PotenciasQueima& w,
                      const DadosPassoQueima& passo) {
  const double P = bocal.p;
  const double RT = bocal.gas.R * bocal.gas.T_chama;
  return balanco_queima(bocal, w, passo) -
         (passo.Vc * P - passo.Vc_ant * passo.p_anterior) / RT;
}

double residuo_despressurizacao(double P, const PropriedadesGas& gas, double M,
                                double p_anterior, double V_t, double dt,
                                double Cd, double At) {
  return residuo_despressurizacao(bocal_em(P, gas, M, Cd, At), p_anterior, V_t, dt);
}

double residuo_despressurizacao(const EstadoBocal& bocal, double p_anterior, double V_t,
                                double dt) {
  const double P = bocal.p;
  const double RT = bocal.gas.R * bocal.gas.T_chama;
  return -bocal.fluxo_massa * dt - (P - p_anterior) * V_t / RT;
}

double residuo_queima_inicial(const PropriedadesGas& gas, double M,
                              const DadosPassoQueima& passo) {
  const double P = passo.p_anterior;
  return residuo_queima_inicial(bocal_em(P, gas, M, passo.Cd, passo.At),
                                potencias_em(P, passo.n), passo);
}

double residuo_queima_inicial(const EstadoBocal& bocal, const PotenciasQueima& w,
                              const DadosPassoQueima& passo) {
  // Both states at the start pressure: the stored-mass change is then the
  // volume change alone, formed before the multiplication by the pressure.
  const double RT = bocal.gas.R * bocal.gas.T_chama;
  const double P = bocal.p;
  return balanco_queima(bocal, w, passo) - (passo.Vc - passo.Vc_ant) * P / RT;
}
