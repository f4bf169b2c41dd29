// The thermodynamic records the program carries: NASA Glenn's product records
// for the elements of the ingredient table, in their own file format.
#pragma once

#include <string_view>

/// The text of the records, in thermo.inp's format, from the "thermo" line
/// to "END PRODUCTS".
std::string_view dados_termo_embutidos();
