#include "ballistics/bocal.h"

#include <cmath>

#include "propellant/matematica.h"

namespace {

// 1 + (k - 1)/2 M^2, the ratio of chamber to static temperature after the
// expansion; shared by the unchoked mass flow and the exhaust velocity.
double razao_temperaturas(double M, double k) { return 0.5 * M * M * (k - 1) + 1; }

// -(k + 1)/(k - 1), the exponent of the throat density-velocity product.
// In both flows k/(R T) is one factor, formed as k / R / T before it meets
// the power.
double expoente_fluxo(double k) { return -((1 + k) / (k - 1)); }

}  // namespace

PropriedadesGas propriedades_com_eficiencia(std::int32_t prop, double p, double Et) {
  PropriedadesGas gas = propriedades_gas(prop, p);
  gas.T_chama *= Et;
  return gas;
}

double mach_expansao(double p0, double p, double k) {
  const double q = p0 / p;
  const double e = (k - 1) / k;
  double m2 = potencia(q, e);
  m2 = m2 - 1;
  m2 = m2 * 2;
  m2 = m2 / (k - 1);
  return std::sqrt(m2);
}

double fluxo_massa_bocal(double p0, double M, double k, double R, double T,
                         double Cd, double At) {
  const double e = expoente_fluxo(k);
  if (M < 1) {
    const double D = razao_temperaturas(M, k);
    return Cd * At * M * p0 * std::sqrt(potencia(D, e) * (k / R / T));
  }
  if (M >= 1) {
    // Choked: the throat runs at Mach 1, whatever the full expansion reaches.
    const double base = 0.5 * (1 + k);
    return Cd * At * p0 * std::sqrt(potencia(base, e) * (k / R / T));
  }
  return M;  // not a number: neither regime applies
}

double velocidade_ejecao(double M, double k, double R, double T) {
  const double D = razao_temperaturas(M, k);
  return M * std::sqrt(T * R * k / D);
}

DesempenhoBocal desempenho_bocal(double p, const PropriedadesGas& gas, double M,
                                 double Ab, double At, double Cd,
                                 double fluxo_anterior) {
  DesempenhoBocal d;
  d.mach = M;
  // A chamber below ambient has no expansion and so no flow of its own; the
  // step then shows the flow of the step before.
  d.fluxo_massa = std::isnan(M)
                      ? fluxo_anterior
                      : fluxo_massa_bocal(p, M, gas.k, gas.R, gas.T_chama, Cd, At);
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
double balanco_queima(double P, const PropriedadesGas& gas, double M,
                      const DadosPassoQueima& s) {
  const double X = gas.fracao_condensada;
  const double RT = gas.R * gas.T_chama;
  const double mdot = fluxo_massa_bocal(P, M, gas.k, gas.R, gas.T_chama, s.Cd, s.At);
  const double Pn = potencia(P, s.n);
  const double Pn1 = potencia(P, s.n + 1);
  return ((1 - X) * s.rho_p * s.Ab * s.a * Pn - s.Ab * s.a * Pn1 / RT - mdot) * s.dt;
}

}  // namespace

double residuo_queima(double P, const PropriedadesGas& gas, double M,
                      const DadosPassoQueima& passo) {
  const double RT = gas.R * gas.T_chama;
  return balanco_queima(P, gas, M, passo) -
         (passo.Vc * P - passo.Vc_ant * passo.p_anterior) / RT;
}

double residuo_despressurizacao(double P, const PropriedadesGas& gas, double M,
                                double p_anterior, double V_t, double dt,
                                double Cd, double At) {
  const double RT = gas.R * gas.T_chama;
  const double mdot = fluxo_massa_bocal(P, M, gas.k, gas.R, gas.T_chama, Cd, At);
  return -mdot * dt - (P - p_anterior) * V_t / RT;
}

double residuo_queima_inicial(const PropriedadesGas& gas, double M,
                              const DadosPassoQueima& passo) {
  // Both states at the start pressure: the stored-mass change is then the
  // volume change alone, formed before the multiplication by the pressure.
  const double RT = gas.R * gas.T_chama;
  const double P = passo.p_anterior;
  return balanco_queima(P, gas, M, passo) - (passo.Vc - passo.Vc_ant) * P / RT;
}
