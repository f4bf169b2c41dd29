// A described motor's columns of a row beside those of entrada.txt's run,
// for the CSV: the throat's diameter (slag and erosion change it), then for
// each segment, head end first, its burnt distance and the mass flux at its
// nozzle end, and with erosive burning the largest mass flux over its
// slices and the largest rate of its slices over the propellant's. The
// layout is one list, which names the CSV's header and orders the values.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "grain/grao.h"
#include "input/motor.h"

/// One column: its name in the CSV's header (with its unit, a name pandas
/// takes as an attribute) and the factor from the SI value to that unit.
struct ColunaMotor {
  std::string nome;
  double fator = 1;
};

/// The columns of the motor, in the order of preencher_colunas_motor.
std::vector<ColunaMotor> colunas_do_motor(const DescricaoMotor& motor);

/// The values of a step in SI units (m, kg/(m2 s), the rate's ratio) into
/// `valores`, sized as colunas_do_motor: from the grain as the step left
/// it, the step's rho r (0 in the tail-off, where nothing burns) and the
/// throat's diameter of the step, m. Allocates nothing.
void preencher_colunas_motor(const EstadoGrao& grao, const DescricaoMotor& motor, double rho_r,
                             double d_garganta, std::span<double> valores);

/// With erosive burning, after a burning step at rho r: each segment's
/// largest flux and rate factor of the run so far, into `fluxo` and
/// `fator` (one a segment).
void acumular_maximos_segmentos(const EstadoGrao& grao, double rho_r, std::span<double> fluxo,
                                std::span<double> fator);
