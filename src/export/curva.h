// The thrust curve of a run as the motor files need it: time, thrust and the
// volume of propellant burnt at every row of the time history, kept as the
// rows come from the time loop.
#pragma once

#include <vector>

#include "ballistics/linhas.h"
#include "grain/grao.h"

/// One entry per row of the time history, in row order.
struct CurvaEmpuxo {
  std::vector<double> tempo;            ///< s
  std::vector<double> empuxo;           ///< N
  /// Volume of propellant burnt by the end of the row's step, m3: the growth
  /// of the grain model's free volume, Vc - V0. The tail-off keeps the last
  /// burning step's.
  std::vector<double> volume_queimado;
};

/// Empties the curve, keeping its memory for the next run.
void esvaziar(CurvaEmpuxo& curva);

/// A row destination that appends each row to `curva`. It reads the grain's
/// free volume when each row comes, which the time loop has updated for that
/// step.
class DestinoCurva final : public DestinoLinhas {
 public:
  DestinoCurva(const EstadoGrao& grao, CurvaEmpuxo& curva) : grao_(grao), curva_(curva) {}
  void linha(const LinhaHistorico& linha) override;

 private:
  const EstadoGrao& grao_;
  CurvaEmpuxo& curva_;
};
