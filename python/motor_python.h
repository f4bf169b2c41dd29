// motor_sim.Motor: a described motor held in Python, built from a motor
// file, a .ric or keyword arguments (segments, a propellant or the name of
// one of the table, a nozzle, the chamber and the numerics), edited in place
// (m.segmentos[0].comprimento = 0.09), checked by the program's own checks,
// simulated, and written back as a motor file or a .ric. The parts are
// motor_sim.Segmento, Faixa, Propelente and Bocal, plain values in SI.
#pragma once

#include <pybind11/pybind11.h>

#include "entrada_python.h"

namespace py = pybind11;

/// Registers the classes in `m`; `simular` runs a motor read as simular(motor=)
/// runs a motor file and returns its motor_sim.Resultado.
void registrar_motor(py::module_& m, py::object (*simular)(MotorLido));
