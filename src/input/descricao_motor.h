// The motor of --motor from the path the user gives: an openMotor .ric by its
// extension, a motor file otherwise. The run, the sweep and the Python module
// read a described motor through this one choice.
#pragma once

#include <string>

#include "input/motor.h"

struct Avisos;

/// Reads and checks the motor; throws ErroES as its reader does. The
/// warnings of reading it go to `avisos`, when given.
DescricaoMotor ler_descricao_motor(const std::string& caminho, Avisos* avisos = nullptr);
