// A throat that changes during the burn, as the peer models it: slag builds
// up on its wall at a rate inversely proportional to the chamber pressure,
// and the wall erodes at a rate proportional to it; each step moves the
// diameter by dt (2 erosao p - 2 escoria / p), from the step's pressure, and
// the next step's nozzle has the new throat. Only a .ric states the two
// coefficients; with both 0 the throat stays as read.
#pragma once

#include "input/motor.h"

struct GargantaVariavel {
  bool ativa = false;  ///< either coefficient is not 0
  double d = 0;        ///< the throat's diameter now, m
};

GargantaVariavel garganta_inicial(const BocalMotor& bocal, double d_garganta);

/// After a step at chamber pressure p (Pa) over dt (s).
void avancar_garganta(GargantaVariavel& g, const BocalMotor& bocal, double p, double dt);
