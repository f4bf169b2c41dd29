// The ideal performance of a propellant from its equilibrium: the chamber at
// the reactants' enthalpy, the expansion at the chamber's entropy with the
// composition shifting as it goes (the throat where the flow reaches the
// speed of sound, the exit at an area ratio or a pressure), c*, Cf and the
// specific impulse. The chamber is the infinite-area kind: no velocity in it.
#pragma once

#include <vector>

#include "thermochemistry/equilibrio.h"

/// How far the nozzle expands: to an area ratio Ae/At or to a pressure.
struct Expansao {
  bool por_pressao = true;
  double valor = 101325.0;  ///< Pa, or Ae/At (> 1)
};

struct Desempenho {
  EstadoTermo camara, garganta, saida;
  double c_estrela = 0;     ///< m/s
  double razao_areas = 0;   ///< Ae/At
  double velocidade_saida = 0;  ///< m/s: the specific impulse at the exit pressure
  double Cf = 0;            ///< velocidade_saida / c_estrela
  double Isp_vacuo = 0;     ///< m/s, exit pressure times the exit area added
  /// Mole fractions (condensed phases included) of every gas species and of
  /// every condensed phase of the system, in the chamber and at the exit.
  std::vector<double> fracoes_camara, fracoes_saida;
};

enum class FalhaDesempenho { nenhuma, camara, garganta, saida };

/// Fills d; sizes its fraction arrays on the first call for a system and
/// allocates nothing afterwards.
FalhaDesempenho calcular_desempenho(SistemaEquilibrio& s, double p_camara,
                                    const Expansao& expansao, Desempenho& d);
