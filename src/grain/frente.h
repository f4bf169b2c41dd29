// The activation front of grain type 4: set-up of the cells, the per-step
// update of the radii with the area and volume integrated from the profile,
// and the frame files of the animation.
#pragma once

#include <cstdint>
#include <string>

#include "grain/grao.h"

/// Exhaustion threshold on the burning area: 1.0e-12 held in single precision.
inline constexpr double kAreaEsgotada = 9.999999960041972e-13;

/// The cell count of the front of these parameters: trunc(comprimento /
/// taxa_ativacao / dt) + 1, or 0 when that is not finite or does not fit a
/// 32-bit integer. Its array holds that many doubles.
std::int32_t celulas_da_frente(const MotorEspecificado& motor);

/// Cell count, cell length, array and the two console lines.
void preparar_frente(const MotorEspecificado& motor, EstadoGrao& grao, Saida& console);

/// Update of step i after x has grown by ds; sets Ab and Vc. Returns
/// frente_esgotada (nothing else done) when the area is at the threshold or
/// below; otherwise writes the frame of the step when the grain's freq
/// divides i.
AvancoGrao avancar_frente(EstadoGrao& grao, std::int32_t i, double ds);

/// "00001" ... "99999", then "100000" and up (every frame keeps its own file).
std::string texto_numero_quadro(std::int32_t numero);

/// `pasta` (the temp folder, by default that of the working directory) +
/// texto_numero_quadro(numero) + ".txt"
std::string caminho_quadro(std::int32_t numero, const std::string& pasta = kPastaTemp);
