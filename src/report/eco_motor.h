// The echo of a described motor at the head of its report, in place of the
// 22 values of entrada.txt: the file, the grains, the propellant and its
// bands, the nozzle, the chamber and the numerics, as the run took them.
#pragma once

#include "ballistics/simulacao.h"
#include "input/motor.h"
#include "text/saida.h"

/// `adaptativo`: whether the run's steps are error-controlled
/// (passo_adaptativo), which the numerics' line tells.
void escrever_eco_motor(Saida& saida, const DescricaoMotor& motor, bool adaptativo);

/// With erosive burning, one line a segment of what the run reached there:
/// its largest mass flux and the largest enhancement of a slice's rate.
/// Nothing without it.
void escrever_erosao_segmentos(Saida& saida, const TotaisSimulacao& totais);
