// A static test as a stand writes it: a text table with a header line naming
// its columns and their units ("time (s),force (n),pressure (pa)", "Tempo
// [ms]; Empuxo [kgf]"), one row a line, the fields separated by commas,
// semicolons or tabs. The time and the thrust are required, the chamber
// pressure is read when a column holds it; other columns are skipped. The
// values are kept in SI units, the pressure absolute.
#pragma once

#include <string>
#include <vector>

struct CurvaMedida {
  std::string arquivo;
  std::vector<double> tempo;    ///< s, increasing
  std::vector<double> empuxo;   ///< N
  std::vector<double> pressao;  ///< Pa absolute; empty when the file has none
  bool com_pressao() const { return !pressao.empty(); }
};

/// Reads the file at `caminho`. A pressure unit ending in 'g' (psig, barg,
/// kPag) is gauge, and `p_atm` is added to it; any other is absolute. Throws
/// ErroES naming the file, the line and the column on a header without a
/// time or a thrust column, a column without a unit or with an unknown one,
/// a field that is not a number, a row short of fields, a time that does
/// not increase, or fewer than 3 rows.
CurvaMedida ler_ensaio(const std::string& caminho, double p_atm);
/// The same from text in memory, named `nome` in the messages.
CurvaMedida ler_ensaio_texto(const std::string& nome, const std::string& conteudo,
                             double p_atm);
