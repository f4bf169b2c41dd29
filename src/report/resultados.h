// The results report ./output/<title>_resultados.txt: the echo of the 22
// values of entrada.txt (or of a described motor), the ejected and loaded masses, the total-impulse class and the
// performance summary.
#pragma once

#include <string>

#include "ballistics/simulacao.h"
#include "platform/pastas.h"
#include "grain/grao.h"
#include "input/parametros.h"

/// The figures of the report, computed once for the report and for the
/// check that warns of figures that are not finite numbers.
struct FigurasResultados {
  double massa_ejetada;           ///< kg, dt times the summed mass flow
  double massa_embarcada;         ///< kg, the propellant loaded
  double tempo_queima;            ///< s, t of the last step
  double tempo_despressurizacao;  ///< s
  double empuxo_medio;            ///< N
  double empuxo_maximo;           ///< N
  double impulso_total;           ///< N s
  double pressao_media_pa;        ///< Pa, the pressure integral over t
  double pressao_media;           ///< bar
  double pressao_maxima;          ///< bar
  double impulso_especifico;      ///< s, on the ejected mass
  double velocidade_ejecao;       ///< m/s, on the ejected mass
  double impulso_especifico_real; ///< s, on the loaded mass
  double velocidade_ejecao_real;  ///< m/s, on the loaded mass
};

FigurasResultados figuras_resultados(const Motor& motor, const TotaisSimulacao& totais);

/// Creates, writes and closes the report, in the output folder of `pasta`.
/// The echo of entrada.txt gives `a` and `n` as the run ended them (with
/// the table, its last lookup; Simulacao::a and n).
void escrever_resultados(const Motor& motor, const TotaisSimulacao& totais,
                         const PastaCorrida& pasta, double a, double n);
/// The same with the motor's own a and n (no table).
void escrever_resultados(const Motor& motor, const TotaisSimulacao& totais,
                         const PastaCorrida& pasta = {});

/// Class text such as "D - 0.15D+02", "1/4 A - 0.50D+00" or, above 10200 N s
/// or for a NaN impulse, the mean thrust alone ("0.12D+04").
std::string classe_impulso(double impulso_total, double empuxo_medio);
