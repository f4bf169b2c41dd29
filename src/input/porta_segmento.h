// The words of a shaped port's dimensions, for the report and the motor
// files' comments.
#pragma once

#include <string>

#include "motor/porta_segmento.h"

struct Segmento;

/// The dimensions of a shaped port for the report and the motor files'
/// comments, each length through `mm`: ", alma 20 mm, 6 aletas 3 mm x
/// 10 mm" and the like; empty for BATES and the end burner.
std::string texto_da_porta(const Segmento& s, std::string (*mm)(double));
