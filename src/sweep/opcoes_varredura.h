// What the command line asks of a design sweep (run/opcoes.cpp checks every
// value before anything is read).
#pragma once

#include <cstdint>
#include <string>

/// A design sweep over copies of entrada.txt.
struct OpcoesVarredura {
  std::string arquivo;        ///< the sweep file; empty: no sweep
  std::int32_t threads = 0;   ///< threads running cases; 0 every core
  /// Part K of N: only the cases whose number modulo N is K - 1. 1/1 is the
  /// whole sweep; `em_partes` says whether --parte was given.
  std::int32_t parte = 1;
  std::int32_t partes = 1;
  bool em_partes = false;
  /// --retomar: continue the CSV a stopped sweep left, after checking it.
  bool retomar = false;
  /// --passo as given (fixo, adaptativo or the tolerance), empty when not:
  /// every case's step unless the sweep file varies tol_passo.
  std::string passo;
  double tol_passo = 0;
};
