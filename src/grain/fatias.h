// Erosive burning of a described motor: each BATES segment cut along its axis
// into slices that burn back each by its own distance, at the propellant's
// rate times the enhancement of the mass flux through its port (the flow of
// everything that burns upstream of it, half its own included). The end
// faces, across the core flow rather than along it, burn at the
// propellant's rate. The step's pressure
// iteration is left as it is: the burning area it is handed is the slices'
// areas each weighed by its rate over the propellant's.
#pragma once

#include "grain/grao.h"
#include "input/motor.h"

/// Mukunda and Paul's enhancement r/r0 - 1 at mass flux G (kg/(m2 s)) over a
/// port of hydraulic diameter d (m): 0.023 (g^0.8 - 35^0.8) above the
/// threshold g = 35, with g = G/(rho r0) (Re0/1000)^-0.125, Re0 = rho r0 d/mu.
double aumento_mukunda_paul(double G, double r0, double rho, double d, double mu);
/// The same from the slice's (Re0/1000)^-0.125, which a step works out for
/// two slices at a time.
double aumento_mukunda_paul_com(double G, double r0, double rho, double fator_reynolds);

/// Lenoir and Robillard's rate, the root of r = r0 + alfa G^0.8 / L^0.2
/// exp(-beta rho r / G), L the distance from the head end of the port (m).
double taxa_lenoir_robillard(double r0, double G, double L, double rho, double alfa,
                             double beta);

/// Set-up after preparar_segmentos: the slices at 0, rate factors 1.
void preparar_fatias(const DescricaoMotor& motor, EstadoGrao& grao);

/// Start of a burning step at the propellant's rate r0 (m/s): every slice
/// burns back by its rate of the last geometry times dt, every face by r0
/// dt, then the
/// new geometry: the weighed area (grao.Ab), the free volume, the factors.
/// Returns the largest factor less 1 of the new geometry (0 when no slice
/// burns faster than the propellant).
double avancar_fatias(EstadoGrao& grao, const DescricaoMotor& motor, double rho, double r0,
                    double dt);
