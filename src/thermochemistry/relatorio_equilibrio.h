// The equilibrium of a recipe as builders read it from a thermochemistry
// program: the chamber, throat and exit states, c*, Cf, the specific
// impulse and the main products; or one CSV row per chamber pressure.
#pragma once

#include <string>
#include <vector>

#include "thermochemistry/desempenho.h"
#include "thermochemistry/ingredientes.h"

/// The table of one pressure, ending in a newline.
std::string texto_equilibrio(const Receita& receita, const SistemaEquilibrio& s,
                             const Desempenho& d);

/// The CSV header, ending in a newline.
std::string cabecalho_csv_equilibrio();
/// One row of the CSV, ending in a newline.
std::string linha_csv_equilibrio(const Desempenho& d);

/// Solves each pressure of `pressoes` for the recipe; throws ErroES naming
/// `origem` when one does not converge. `csv` picks the output form.
std::string equilibrio_de_receita(const Receita& receita, const std::vector<double>& pressoes,
                                  const Expansao& expansao, bool csv, const std::string& origem);
