// The thrust curve of a run as the motor files need it: time, thrust and the
// volume of propellant burnt at every row of the time history, kept as the
// rows come from the time loop.
#pragma once

#include <vector>

#include "ballistics/historico.h"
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

/// A row destination that copies the curve; `seguinte`, when given, receives
/// every row after it. It reads the grain's free volume when each row comes,
/// which the time loop has updated for that step.
class DestinoCurva final : public DestinoLinhas {
 public:
  explicit DestinoCurva(const EstadoGrao& grao, DestinoLinhas* seguinte = nullptr)
      : grao_(grao), seguinte_(seguinte) {}
  void linha(const LinhaHistorico& linha) override;
  const CurvaEmpuxo& curva() const { return curva_; }

 private:
  const EstadoGrao& grao_;
  DestinoLinhas* seguinte_;
  CurvaEmpuxo curva_;
};
