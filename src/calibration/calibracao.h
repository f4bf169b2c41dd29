// motor_sim --motor M --calibrar ENSAIO: a described motor fitted to a
// static test (ajuste.h), or with no parameter to fit only compared with it.
// The console gets the figures of both curves before and after, the fitted
// values with their uncertainty and the residual; ./output/ gets the fitted
// motor as a motor file, the two curves side by side as a table and its
// plot.
#pragma once

#include <string>
#include <vector>

#include "calibration/ajuste.h"
#include "input/parametros.h"
#include "text/saida.h"

struct OpcoesCalibracao {
  std::string ensaio;  ///< the measured curve
  /// The parameters to fit; empty: a, n, cstar and bocal with a measured
  /// pressure, a, n and bocal without one.
  std::vector<ParametroAjuste> quais;
  bool so_comparar = false;  ///< fit nothing
  int threads = 0;           ///< runs at once; 0: one per core
};

/// Throws ErroES as the readers and the writers do.
/// `escolhas` replace the models of the motor's file.
void executar_calibracao(Saida& console, const OpcoesCalibracao& opcoes, ModeloCamara modelo,
                         const std::string& arquivo_motor,
                         const EscolhasMotor& escolhas = {});
