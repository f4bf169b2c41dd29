// Gas dynamics of the nozzle: Mach number of the full isentropic expansion to
// ambient pressure, throat mass flow, exhaust velocity, thrust and the two
// mass-balance residuals of a step. All pure functions; non-finite values pass
// through. Each formula keeps the order of operations in which it was derived,
// so that results are reproducible to the last bit.
#pragma once

#include <cmath>

#include "propellant/constantes.h"
#include "propellant/propriedades.h"

/// Gas properties at one pressure with T_chama already multiplied by Et.
/// (Every evaluation multiplies by Et at once; nothing downstream sees the
/// adiabatic value.)
PropriedadesGas propriedades_com_eficiencia(std::int32_t prop, double p, double Et);

/// Mach number of the expansion from p0 to p; NaN for p0 < p, 0 for p0 == p.
double mach_expansao(double p0, double p, double k);

/// mach_expansao in its two halves, for callers that evaluate the power
/// (p0/p)^expoente_mach(k) together with another one.
inline double expoente_mach(double k) { return (k - 1) / k; }
double mach_da_potencia(double potencia_expansao, double k);

/// Whether a trial pressure has to replace the Mach number M: a trial at or
/// below p_atm has no expansion (M 0 or NaN) and would leave the residual
/// without a nozzle term.
inline bool mach_substituido(double M) { return std::isnan(M) || M == 0; }

/// The Mach number a trial pressure of the iteration works with: 0.1 where
/// mach_substituido. Start and final evaluations of a step take
/// mach_expansao as it comes.
inline double mach_tentativa(double M) { return mach_substituido(M) ? 0.1 : M; }

/// Throat mass flow in kg/s: unchoked for M < 1, choked for M >= 1; for a
/// NaN M neither regime applies and the result is NaN (callers decide).
double fluxo_massa_bocal(double p0, double M, double k, double R, double T,
                         double Cd, double At);

/// fluxo_massa_bocal in its halves: the flow is
/// fluxo_da_potencia(..., base_fluxo(M, k)^expoente_fluxo(k), ...). The base
/// is 1 + (k - 1)/2 M^2 below Mach 1 and the choked (1 + k)/2 otherwise (for
/// a NaN M too, whose flow is NaN whatever the power).
double base_fluxo(double M, double k);
inline double base_fluxo_bloqueado(double k) { return 0.5 * (1 + k); }
/// -(k + 1)/(k - 1), the exponent of the throat density-velocity product.
inline double expoente_fluxo(double k) { return -((1 + k) / (k - 1)); }
double fluxo_da_potencia(double p0, double M, double potencia_fluxo, double k, double R,
                         double T, double Cd, double At);

/// The nozzle at one chamber pressure, worked out once and read by the
/// residual and the step's performance alike.
struct EstadoBocal {
  double p = 0;            ///< chamber pressure, Pa
  PropriedadesGas gas;     ///< T_chama with Et
  double M = 0;            ///< the Mach number the flow was computed with
  double fluxo_massa = 0;  ///< throat flow at M, kg/s; NaN when M is NaN
};

/// Exhaust velocity after the full expansion, m/s.
double velocidade_ejecao(double M, double k, double R, double T);

/// Performance of a finished step at its chamber pressure.
struct DesempenhoBocal {
  double mach = 0;
  double fluxo_massa = 0;         ///< kg/s
  double velocidade_ejecao = 0;   ///< m/s
  double empuxo = 0;              ///< N
  double Kn = 0;                  ///< Ab / At
  double cf = 0;                  ///< F / (At p)
  double impulso_especifico = 0;  ///< s; 0 when F/(mdot g0) is not a number
};

/// `gas` has T_chama multiplied by Et. `fluxo_anterior` is used only when M is
/// not a number.
DesempenhoBocal desempenho_bocal(double p, const PropriedadesGas& gas, double M,
                                 double Ab, double At, double Cd,
                                 double fluxo_anterior);
/// The same from a nozzle already evaluated at its pressure.
DesempenhoBocal desempenho_bocal(const EstadoBocal& bocal, double Ab, double At,
                                 double fluxo_anterior);

/// What a burning step's residual needs besides the trial pressure.
struct DadosPassoQueima {
  double dt;
  double rho_p;
  double a;
  double n;
  double Ab;
  double Vc;      ///< free volume after the step's geometry update, m3
  double Vc_ant;  ///< free volume at the start of the step, m3
  double p_anterior;
  double Cd;
  double At;
  /// Under ModeloCamara::mistura the whole burnt mass is produced into the
  /// chamber; under gas only its gas fraction (1 - X).
  bool mistura = false;
};

/// Gas-mass balance of a burning step over dt, kg, at trial pressure P with
/// the properties (T with Et) and Mach number of P.
double residuo_queima(double P, const PropriedadesGas& gas, double M,
                      const DadosPassoQueima& passo);

/// Gas-mass balance of a tail-off step at constant volume V_t, kg.
double residuo_despressurizacao(double P, const PropriedadesGas& gas, double M,
                                double p_anterior, double V_t, double dt,
                                double Cd, double At);

/// The residual at the start pressure of a burning step (P = p_anterior),
/// whose storage term is (Vc - Vc_ant) * p_anterior / (R T), formed in that
/// order.
double residuo_queima_inicial(const PropriedadesGas& gas, double M,
                              const DadosPassoQueima& passo);

/// P^n and P^(n+1) of the burning residual, the first also the burn rate's.
struct PotenciasQueima {
  double Pn = 0;
  double Pn1 = 0;
};

/// The three residuals from a nozzle evaluated at the residual's pressure
/// (bocal.p) and, for a burning step, the powers of that pressure; the same
/// bits as the forms above given the same Mach number.
double residuo_queima(const EstadoBocal& bocal, const PotenciasQueima& w,
                      const DadosPassoQueima& passo);
double residuo_queima_inicial(const EstadoBocal& bocal, const PotenciasQueima& w,
                              const DadosPassoQueima& passo);
double residuo_despressurizacao(const EstadoBocal& bocal, double p_anterior, double V_t,
                                double dt);
