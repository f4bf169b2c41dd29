// The simulation of one motor, shared by the single run and every case of a
// sweep: the grain set-up, the burn phase and the tail-off, with the rows
// going wherever the caller says. All of its state lives in the caller's
// Simulacao and Parametros, so that cases run side by side in threads.
#pragma once

#include "ballistics/historico.h"
#include "ballistics/simulacao.h"
#include "grain/grao.h"
#include "input/parametros.h"
#include "input/tabela_pq.h"
#include "text/saida.h"

/// The state of one simulation, from the grain set-up to the end of the
/// tail-off.
struct Simulacao {
  EstadoGrao grao;
  EstadoCamara camara;
  TotaisSimulacao totais;
  FimQueima fim = FimQueima::sem_passos;
};

/// Gives the destination of the rows once the grain is set up: a run creates
/// its time-history file only then, after the console lines of a type 4 grain
/// and never when the set-up failed.
class AberturaLinhas {
 public:
  virtual DestinoLinhas& abrir_linhas() = 0;

 protected:
  ~AberturaLinhas() = default;
};

/// Grain set-up, the burn-rate lookup at p_atm (tab_pq 1), " ::: INCIANDO
/// CALCULOS :::", the burn phase, " ::: DESPRESSURIZOU :::" and the tail-off
/// when it runs. `tabela` is null unless tab_pq is 1; `parametros.a` and `n`
/// end with the last lookup. A type 4 grain writes frame files when `freq` is
/// above 0. Every console line goes to `console`.
void simular_motor(Parametros& parametros, const TabelaPQ* tabela, Simulacao& simulacao,
                   AberturaLinhas& abertura, Saida& console);
