// The results report ./output/<title>_resultados.txt: the echo of the 22
// parameters, the ejected and loaded masses, the total-impulse class and the
// performance summary.
#pragma once

#include <string>

#include "ballistics/simulacao.h"
#include "input/parametros.h"

/// Creates, writes and closes the report.
void escrever_resultados(const Parametros& parametros, const TotaisSimulacao& totais);

/// Mass of propellant loaded, kg: the solid cylinder for grain types 1 and
/// 5, the tube for 2, 3, 4 and 6, 0 for any other type.
double massa_embarcada(const Parametros& parametros);

/// Class text such as "D - 0.15D+02", "1/4 A - 0.50D+00" or, above 10200 N s
/// or for a NaN impulse, the mean thrust alone ("0.12D+04").
std::string classe_impulso(double impulso_total, double empuxo_medio);
