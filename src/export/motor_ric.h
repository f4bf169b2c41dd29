// A described motor as an openMotor .ric (the layout of the peer's version
// 0.5, which its loader takes as it is and its later versions migrate): the
// segments, the propellant's bands, the nozzle and the config. This
// program's .ric reader reads it back to the same motor. What the peer's
// file has no place for is told, not dropped in silence.
#pragma once

#include <string>
#include <vector>

#include "input/motor.h"
#include "platform/pastas.h"
#include "text/avisos.h"

struct MotorRic {
  /// Empty when the peer cannot hold the motor at all (then `motivo` says
  /// why): a built-in propellant, whose gas comes from fits and not bands,
  /// or a nozzle with no exit, whose ideal expansion the peer does not have.
  std::string texto;
  std::string motivo;
  /// What the file leaves out, each a clause of a warning: a run of the file
  /// differs from the motor's by these.
  std::vector<std::string> deixados;
};

MotorRic motor_ric(const DescricaoMotor& motor);

/// <output folder of `pasta`>/<titulo>.ric; the file is LF-ended YAML, as
/// the peer writes it.
std::string caminho_ric(const std::string& titulo, const PastaCorrida& pasta = {});

/// Writes <output folder>/<titulo>.ric, or nothing when the peer cannot hold
/// the motor; either way what is left out goes to `avisos`. Throws ErroES
/// when the file cannot be written.
void escrever_motor_ric(const DescricaoMotor& motor, const std::string& titulo, Avisos& avisos,
                        const PastaCorrida& pasta = {});
