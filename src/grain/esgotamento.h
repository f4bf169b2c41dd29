// Where the next piece of a grain burns out: a step of the error-controlled
// time step that would carry the grain past it is cut to end just after, so
// that the drop of the burning area is never stepped over unseen.
#pragma once

#include "grain/grao.h"
#include "input/motor.h"

/// The burnt distance past x at which the next segment of a described motor
/// burns out (or stops at its web threshold), m; infinity when none is left.
double proxima_queima_total(const EstadoGrao& grao, const DescricaoMotor& motor, double x);

/// With erosive slices, whose segments burn back each at its own rate: the
/// time, at the propellant's rate r0 (m/s) and the slices' factors of the
/// last geometry, until the next segment's last slice reaches its casing or
/// its faces meet, s; infinity when none is left or r0 is not above 0.
double tempo_ate_queima_fatias(const EstadoGrao& grao, const DescricaoMotor& motor, double r0);

/// The burn-out distance of a grain of entrada.txt (types 1, 2, 3, 5 and 6;
/// the activation front has none), m.
double queima_total_grao(const MotorEspecificado& motor, const EstadoGrao& grao);
