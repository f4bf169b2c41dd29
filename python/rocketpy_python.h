// A simulated motor as the keyword arguments of RocketPy's SolidMotor: the
// thrust curve, the grains (a count of one geometry), the nozzle and where
// the grains sit, in SI and in the coordinates RocketPy defines, so that
// SolidMotor(**r.rocketpy(), dry_mass=..., dry_inertia=...,
// center_of_dry_mass_position=...) builds the motor for a flight.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "corrida_python.h"

namespace py = pybind11;

/// The arguments of the motor that `corrida` ran, with its thrust curve
/// `curva` ((t, F) rows from (0, 0)). A described motor whose segments are
/// not all one BATES or one end-burner geometry, or that has none, is a
/// ValueError saying why: RocketPy's grains are one geometry repeated.
py::dict argumentos_rocketpy(const CorridaPython& corrida, const py::array_t<double>& curva);
