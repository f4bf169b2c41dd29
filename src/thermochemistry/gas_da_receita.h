// The constant gas of a pressure band of a described motor whose propellant
// is a recipe: k, M and T chosen so that the chamber model's characteristic
// velocity, sqrt(R T / k) / (2 / (k + 1))^((k + 1) / (2 (k - 1))) with
// R = Ru / M, is the equilibrium's c* at the band's pressure. k is the
// chamber's isentropic exponent (on a melting point, where that exponent is
// the isothermal one and below 1, the k of the equilibrium's critical
// pressure ratio) and T its temperature; M is then the one
// value left free, an effective molar mass of the whole mixture (within a
// fraction of a percent of its mass over its gas moles; the difference is
// the composition shifting between the chamber and the throat). The
// condensed part is carried in M, so the condensed fraction handed on is 0.
#pragma once

#include <string>

#include "thermochemistry/ingredientes.h"

struct GasDaReceita {
  double k = 0;          ///< isentropic exponent of the chamber
  double M = 0;          ///< kg/kmol, effective: gives c* below
  double T = 0;          ///< chamber temperature, K
  double c_estrela = 0;  ///< the equilibrium's, m/s
};

/// The band's gas at pressure p (Pa). Throws ErroES naming `arquivo` and
/// `linha` when the equilibrium does not converge.
GasDaReceita gas_da_receita(const Receita& receita, double p, const std::string& arquivo,
                            int linha);
