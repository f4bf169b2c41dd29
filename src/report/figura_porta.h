// The picture a builder checks a shaped port by, as the peer's grain
// preview shows it: for the first segment of each shaped type, the
// cross-section inside the casing with the port at ignition and the burnt
// fronts at five more distances, evenly up to the farthest propellant, as
// output/<title>_porta_<type>.txt (points of each front, mm), a plot script
// and its image.
#pragma once

#include <string>

#include "input/motor.h"
#include "platform/pastas.h"
#include "text/saida.h"

/// Writes the data and scripts and, unless `plotar` is false, starts the
/// plotter on each; nothing for a motor without a shaped port. The files
/// go into the output folder of `pasta`, and the plotter runs in `pasta`.
void escrever_figuras_porta(const DescricaoMotor& motor, const std::string& titulo_aparado,
                            Saida& console, bool plotar = true, const PastaCorrida& pasta = {});
