// The stack of a described motor whose segments burn different propellants:
// the segments of one propellant (a group) burn back together by that
// propellant's distance, those of another by theirs. The burning area is
// kept per group, since each group produces at its own rate; the free volume
// is, as for one propellant, the chamber's at ignition plus every bit burnt.
#pragma once

#include <cstddef>
#include <cstdint>

#include "grain/grao.h"
#include "input/motor.h"

/// The segments of a mixed motor at their groups' burnt distances.
struct GruposSegmentos {
  const std::int32_t* grupo_do_segmento;  ///< for each segment, its group
  const double* x;                        ///< each group's burnt distance, m
  std::size_t grupos;
};

/// Each group's burning area into `Ab_grupo` (grupos values) and, in grao,
/// their sum Ab, the free volume Vc and x, the first segment's distance (the
/// history's column). `fluxo_grupo` is each group's mass flux off its
/// burning surface, rho r, kg/(m2 s); the return is the largest mass flux
/// through a core, what reaches its end from the head end over its port.
/// With `inicio` the step starts (Vc_ant := Vc); without, Vc_ant stays (the
/// set-up's areas at ignition).
double geometria_grupos(EstadoGrao& grao, const DescricaoMotor& motor, const GruposSegmentos& g,
                        const double* fluxo_grupo, double* Ab_grupo, bool inicio);
