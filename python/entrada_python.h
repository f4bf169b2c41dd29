// The motor as a Python caller gives it: the 22 values of entrada.txt as a
// dict by their field names, or the path of an entrada.txt read by the
// program's own reader; the burn-rate table as the path of a tabela_pq.txt
// or as rows of (p, n, a). Nothing here creates a file: a path that does not
// exist is an error, where the program would create the file empty.
#pragma once

#include <pybind11/pybind11.h>

#include <memory>
#include <optional>
#include <string>

#include "input/motor.h"
#include "input/parametros.h"
#include "input/tabela_pq.h"
#include "text/avisos.h"

namespace py = pybind11;

/// entrada.txt's values read from Python, with the warnings the program
/// would print about reading them (a decimal comma: only for a file).
struct EntradaLida {
  Parametros parametros;
  /// The folder that tabela_pq.txt is read from when the motor needs it and
  /// no table is given: beside the entrada.txt read, or "." for a dict, as
  /// the program reads it from its working directory.
  std::string pasta;
  Avisos avisos;
};

/// A motor read and checked for a simulation, with the warnings of reading
/// and checking it.
struct MotorLido {
  Motor motor;
  Avisos avisos;
};

/// A dict, or a str, bytes or os.PathLike naming an entrada.txt. A dict must
/// hold the 22 fields by the names of kNomesCampos, the title as str (its
/// ISO 8859-1 bytes, as entrada.txt holds them) or bytes, the reals as
/// finite int or float, the integers as int within 32 bits; anything else
/// is a ValueError. A file's failures, and a title that cannot name a file,
/// are ErroES with the program's messages.
EntradaLida ler_motor(py::handle objeto);

/// The table when `necessaria` (the motor, or a case of a sweep, has tab_pq
/// 1): `tabela` as a path or rows of (p, n, a), or, when it is None,
/// tabela_pq.txt in `pasta`. Rows must be 1 to 10000 triples of finite
/// reals (ValueError), and are checked even when not needed.
std::optional<TabelaPQ> ler_tabela_se(bool necessaria, const std::string& pasta, py::handle tabela);

/// The 22 values as a dict, in the order of the file: the title without its
/// trailing blanks (ler_motor pads it back to the same bytes), decoded as
/// ISO 8859-1.
py::dict dict_de_parametros(const ValoresEntrada& valores);
/// The same of the motor a run burns: for a described motor the values of
/// entrada.txt it has (the throat, the widest segment, the first core, the
/// stack's length, grain 0, its propellant's density and, built-in, a, n,
/// Et and number, -1 for the user's; the numerics, Cd).
py::dict dict_de_parametros(const Motor& motor);

/// The folder of a file's path: "." for a bare name.
std::string pasta_de(const std::string& caminho);

/// Whether `objeto` is a str, bytes or os.PathLike, and its bytes for the
/// system (os.fsencode).
bool caminho_de(py::handle objeto, std::string& caminho);

/// A line of the program (a warning, an error) as a str: UTF-8 when it is,
/// otherwise ISO 8859-1, the bytes of the program's files, one character each.
py::str texto_python(const std::string& linha);

/// Throws ErroES (input) when `caminho` names nothing, with the reader's own
/// wording for a file it cannot open, instead of letting the reader create it.
void exigir_arquivo(const std::string& caminho);
