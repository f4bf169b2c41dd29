// Pressure-dependent properties of the combustion products of the four
// propellants: degree-9 polynomial fits in log10 of the chamber pressure.
#pragma once

#include <cstdint>
#include <string>

/// Properties of the products at one chamber pressure. T_chama is the
/// adiabatic flame temperature before the efficiency factor Et.
struct PropriedadesGas {
  double k = 0;                  ///< ratio of specific heats
  double R = 0;                  ///< specific gas constant, J/(kg K)
  double T_chama = 0;            ///< adiabatic flame temperature, K
  double fracao_condensada = 0;  ///< condensed mass fraction of the products
};

/// prop 0 "KNSu 65/35", 1 "Polvora Bandeirante (150/50/20)", 2 "KNSu 60/40",
/// 3 "KNSu 70/30"; any other value gives all four fields 0. p in Pa; p <= 0
/// gives non-finite fields, returned as they are.
PropriedadesGas propriedades_gas(std::int32_t prop, double p);

/// The propellant's name as above; "numero N" for any other value.
std::string nome_propelente(std::int32_t prop);
