// A described motor written back as a motor file of this program, every
// value in SI with its unit and as the shortest decimal that reads back to
// the same double, so that the motor file reader gives the same motor (and
// a .ric read becomes a motor file to edit).
#pragma once

#include <string>

#include "input/motor.h"

/// The motor file's text, LF-ended. The .ric's design limits, which a motor
/// file has no key for, go in a comment. Throws std::invalid_argument for a
/// propellant name that a motor file cannot hold (a '#', a line end).
std::string texto_arquivo_motor(const DescricaoMotor& motor);
