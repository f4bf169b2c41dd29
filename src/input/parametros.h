// The run's parameters: the 22 values of entrada.txt, read one per line in a
// fixed order. Nothing after a value on its line is read, so each value may be
// followed by a label for the human reader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// The 22 values of entrada.txt, in the order of the file; SI units. After
/// reading only `a` and `n` change, by the burn-rate table lookups.
struct Parametros {
  std::string titulo;       ///< 128 characters, blank-padded on the right
  double d_garganta = 0;    ///< nozzle throat diameter, m
  double d_externo = 0;     ///< grain outer diameter, m
  double d_alma = 0;        ///< grain core diameter, m
  double comprimento = 0;   ///< grain length, m
  std::int32_t grao = 0;    ///< grain type, 1 to 6
  std::int32_t freq = 0;    ///< type 4: a frame every freq steps; <= 0 none
  double taxa_ativacao = 0; ///< type 4: speed of the activation front, m/s
  double rho_p = 0;         ///< propellant density, kg/m3
  double a = 0;             ///< burn-rate coefficient, m/s/Pa^n
  double n = 0;             ///< burn-rate exponent
  double p_atm = 0;         ///< ambient pressure, Pa
  double dt = 0;            ///< time step, s
  std::int32_t max_passos = 0;  ///< step limit, burn and tail-off together
  std::int32_t max_iter = 0;    ///< trial pressures per step
  double tol = 0;           ///< iteration tolerance, Pa (type 5: area threshold, m2)
  double relax = 0;         ///< relaxation factor of the iteration
  double ho = 0;            ///< first trial step, Pa
  double Cd = 0;            ///< nozzle discharge coefficient
  double Et = 0;            ///< flame-temperature efficiency
  std::int32_t tab_pq = 0;  ///< 1: a and n from tabela_pq.txt
  std::int32_t prop = 0;    ///< propellant 0 to 3
};

inline constexpr std::size_t kComprimentoTitulo = 128;
inline constexpr const char* kArquivoParametros = "entrada.txt";

/// Reads entrada.txt from the working directory (or the file named).
/// Throws ErroES naming the file, the line and the value on any failure.
Parametros ler_parametros(const std::string& caminho = kArquivoParametros);

class LeitorValores;
/// The same from a reader already open (for text held in memory).
Parametros ler_parametros(LeitorValores& arquivo);

/// The title as it names the output files: leading blanks removed, trailing
/// blanks cut.
std::string titulo_aparado(const Parametros& parametros);
