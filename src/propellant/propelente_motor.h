// The propellant of a described motor that is the user's own: its pressure
// bands, each with the burn rate a P^n and the products' k, molar mass and
// flame temperature, constant within the band. A pressure outside every band
// takes the nearest band (the run warns once).
#pragma once

#include "input/motor.h"
#include "propellant/propriedades.h"

/// The universal gas constant, J/(kmol K).
inline constexpr double kConstanteUniversalGases = 8314.462618;

/// The band holding p (the first one that does, bounds included), or else
/// the nearest band to p; `fora` tells the second case.
const FaixaPropelente& faixa_na_pressao(const PropelenteMotor& propelente, double p, bool& fora);

/// Whether p lies below the lower bound of every band.
bool abaixo_das_faixas(const PropelenteMotor& propelente, double p);

/// The products' properties of a band, T with the efficiency Et: the molar
/// mass already counts the condensed part, so the condensed fraction is 0.
PropriedadesGas propriedades_faixa(const FaixaPropelente& faixa, double Et);
