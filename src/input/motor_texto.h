// A described motor written as a motor file (motor_arquivo.h reads it back
// to the same value): every segment, the propellant and its bands, the
// nozzle, the chamber and the numerics, each number with its SI unit and
// the digits that give back its double. A .ric's limits have no key in a
// motor file and are not written.
#pragma once

#include <string>

#include "input/motor.h"

/// The text of the motor file, lines ended by '\n'; `cabecalho` goes first
/// as '#' comment lines (one a line of it), when not empty.
std::string texto_motor(const DescricaoMotor& motor, const std::string& cabecalho = "");
