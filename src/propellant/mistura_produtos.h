// The gas of the products of several propellants mixed in one chamber: each
// parcel the mass one propellant produces, with its products' gas constant,
// heat capacity and flame temperature. The mixture takes the gas constant
// and the heat capacity weighted by mass (the molar mass is then the
// products' moles summed), the temperature that keeps the summed enthalpy
// (each parcel's cp T, cp constant), and the ratio of specific heats of that
// cp and R; the condensed fraction weighted by mass.
#pragma once

#include <cstddef>

#include "propellant/propriedades.h"

/// One propellant's products in the mixture.
struct ParcelaProdutos {
  double massa = 0;  ///< kg (or kg/s: only the ratios count)
  PropriedadesGas gas;
};

/// The heat capacity at constant pressure of a gas, J/(kg K): k R / (k - 1).
double calor_especifico(const PropriedadesGas& gas);

/// The mixture of `n` parcels (n >= 1, their summed mass above 0):
///   R  = sum(m R) / sum(m)
///   cp = sum(m cp) / sum(m)
///   T  = sum(m cp T) / sum(m cp)
///   k  = sum(m cp) / (sum(m cp) - sum(m R))
///   X  = sum(m X) / sum(m)
PropriedadesGas mistura_produtos(const ParcelaProdutos* parcelas, std::size_t n);
