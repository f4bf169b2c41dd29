// Signatures that inspect, help() and an editor read. pybind11 writes each
// function's signature as the first line of its docstring but sets no
// __text_signature__, so inspect.signature fails on it; the module's
// functions and Resultado's methods are given Python wrappers whose
// __signature__ is that line, parsed. The wrapper only forwards the call.
#pragma once

#include <pybind11/eval.h>
#include <pybind11/pybind11.h>

namespace py = pybind11;

/// Replaces the functions of `m` and the methods of its classes whose
/// docstring opens with their signature by such wrappers.
void dar_assinaturas(py::module_& m);
