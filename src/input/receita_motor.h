// A described motor's propellant given by its recipe: the bands' k, M and T
// from the equilibrium at each band's middle pressure, and the recipe with
// its oxidiser's share changed (a sweep axis).
#pragma once

#include <string>

#include "input/motor.h"

/// Fills every band's k, M and T from propelente.receita (not empty).
/// Throws ErroES naming `arquivo` and `linha` on a bad recipe or an
/// equilibrium that does not converge.
void gas_das_faixas(PropelenteMotor& propelente, const std::string& arquivo, int linha);

/// The recipe with its oxidisers' mass fraction set to `fracao` (0 to 1,
/// both excluded), each oxidiser and each other ingredient keeping its share
/// within its group; then the bands' gas again. Throws ErroES naming
/// `arquivo` and `linha` when the propellant has no recipe, the fraction is
/// out of range, or the recipe has no ingredient besides its oxidisers.
void mudar_fracao_oxidante(PropelenteMotor& propelente, double fracao, const std::string& arquivo,
                           int linha);
