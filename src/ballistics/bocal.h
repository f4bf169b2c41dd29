// Gas dynamics of the nozzle: Mach number of the full isentropic expansion to
// ambient pressure, throat mass flow, exhaust velocity, thrust and the two
// mass-balance residuals of a step. All pure functions; non-finite values pass
// through. Each formula keeps the order of operations in which it was derived,
// so that results are reproducible to the last bit.
#pragma once

#include <cmath>

#include "propellant/propriedades.h"

inline constexpr double kGravidade = 9.80665;  ///< standard gravity, m/s2

/// Gas properties at one pressure with T_chama already multiplied by Et.
/// (Every evaluation multiplies by Et at once; nothing downstream sees the
/// adiabatic value.)
PropriedadesGas propriedades_com_eficiencia(std::int32_t prop, double p, double Et);

/// Mach number of the expansion from p0 to p; NaN for p0 < p, 0 for p0 == p.
double mach_expansao(double p0, double p, double k);

/// The Mach number a trial pressure of the iteration works with: a trial at or
/// below p_atm has no expansion (M 0 or NaN) and would leave the residual
/// without a nozzle term, so it takes 0.1. Start and final evaluations of a
/// step take mach_expansao as it comes.
inline double mach_tentativa(double M) { return (std::isnan(M) || M == 0) ? 0.1 : M; }

/// Throat mass flow in kg/s: unchoked for M < 1, choked for M >= 1; for a
/// NaN M neither regime applies and the result is NaN (callers decide).
double fluxo_massa_bocal(double p0, double M, double k, double R, double T,
                         double Cd, double At);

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
