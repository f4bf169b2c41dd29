#include "export/curva.h"

void esvaziar(CurvaEmpuxo& curva) {
  curva.tempo.clear();
  curva.empuxo.clear();
  curva.volume_queimado.clear();
}

void DestinoCurva::linha(const LinhaHistorico& linha) {
  curva_.tempo.push_back(linha.tempo);
  curva_.empuxo.push_back(linha.Fd);
  curva_.volume_queimado.push_back(grao_.Vc - grao_.V0);
}
