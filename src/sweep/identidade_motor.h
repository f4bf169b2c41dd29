// Which motor made the rows of a sweep of a described motor (--motor). The
// CSV's columns say nothing of the motor, and a file with no row yet says
// nothing at all, so --retomar could continue it with another motor. Beside
// the CSV (varredura.csv) the sweep keeps varredura.motor: the path of the
// motor file, then every value of the motor that shapes a row, one
// "nome = valor" a line, in a text a user can read and compare. A resumed
// sweep continues only rows of the same values, wherever the file now sits;
// a sweep of entrada.txt keeps no such file, and resumes no file that has
// one.
#pragma once

#include <string>

#include "input/motor.h"
#include "input/parametros.h"

/// varredura.motor beside varredura.csv, in the same folder (and so for a
/// part's file).
std::string caminho_identidade(const std::string& caminho_csv);

/// The text of the file: a comment line, "arquivo = " the path as given,
/// "modelo = " the model of the cases not varying it, then the motor's
/// values (the shortest decimals that read back to the same doubles).
std::string identidade_motor(const DescricaoMotor& motor, ModeloCamara modelo);

/// The path that a file's text names ("" when it names none).
std::string arquivo_da_identidade(const std::string& texto);

/// Whether two texts name the same motor: every line but the path alike.
bool mesmo_motor(const std::string& a, const std::string& b);
