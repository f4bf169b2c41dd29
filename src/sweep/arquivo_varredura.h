// The sweep file: what changes from the motor of entrada.txt, one directive
// a line. What follows the values of a line is a comment; empty lines and
// lines that start with '#' are skipped.
//
//   d_garganta = 0.008 0.009 0.010    a list of values
//   comprimento = 0.08:0.12:5         5 values from 0.08 to 0.12, both ends
//   alvo p_max = 6e6 0.004:0.02       the throat that gives this peak, Pa
//   limite p_max = 8e6                alertas on the cases that break it
//   limite porta_garganta = 2
//   limite fluxo_massa = 1400
//
// The cases are every combination of the lists, numbered from 1 in the
// order of the lines, the last line varying fastest.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sweep/campos.h"

/// One varying field and its values, in the order written.
struct EixoVarredura {
  const CampoVarredura* campo = nullptr;
  std::vector<double> valores;
  int linha = 0;
};

/// `alvo p_max`: each case's d_garganta solved for this peak pressure.
struct AlvoPressao {
  double p_max = 0;  ///< Pa
  int linha = 0;     ///< its line in the sweep file
  /// The bisection interval of d_garganta, m; without it, 1 % to 100 % of the
  /// case's d_externo.
  bool com_intervalo = false;
  double de = 0;
  double ate = 0;
};

/// `limite` lines: a case that breaks one gets its name among its alertas.
struct LimitesVarredura {
  std::optional<double> p_max;           ///< highest peak pressure, Pa
  std::optional<double> porta_garganta;  ///< lowest core area / throat area
  std::optional<double> fluxo_massa;     ///< highest core mass flux, kg/(m2 s)
};

struct Varredura {
  std::vector<EixoVarredura> eixos;
  std::optional<AlvoPressao> alvo;
  LimitesVarredura limites;
  std::int64_t casos = 1;  ///< the product of the list sizes
};

inline constexpr std::int64_t kMaximoCasos = 10'000'000;

/// Reads the sweep file as the input files are read (platform/arquivo_texto:
/// line ends, byte-order mark, line limit, only a regular file), except that
/// a file that does not exist is an error (it is never created). Throws
/// ErroES (entrada) naming the file, the line and the value.
Varredura ler_varredura(const std::string& caminho);
/// The same from text in memory; `nome` names it in the messages.
Varredura ler_varredura(const std::string& nome, std::string_view conteudo);
