// A design sweep for Python: the sweep file (or its text) over a base motor,
// run by the program's own sweep on worker threads with the GIL released,
// its table (the rows of varredura.csv, to the bit) handed back as a pandas
// DataFrame. Nothing is written to disk.
#pragma once

#include <pybind11/pybind11.h>

namespace py = pybind11;

/// `texto_ou_caminho`: the sweep's text when it is a str holding a line end
/// or an '=', otherwise the path of a sweep file. `entrada`: the base motor
/// as simular takes it, by default entrada.txt in the working directory; or
/// `motor`: the path of a motor file or a .ric, as --motor (one of the two).
/// `tabela` as simular takes it, read only when the base or a case has tab_pq
/// 1. `modelo`: the chamber model of every case the sweep does not vary it
/// in, as --modelo. `processos`: threads, by default every core the process
/// may use. The sweep is prepared by the program's own preparation
/// (preparar_varredura), so it refuses what --varrer refuses, with the same
/// messages. The warnings of reading the base (which the program prints
/// once) and those of the sweep's end (cases refused or short of memory) are
/// in the frame's attrs["avisos"].
py::object varrer(py::handle texto_ou_caminho, py::handle processos, py::handle entrada,
                  py::handle tabela, const std::string& modelo, py::handle motor);
