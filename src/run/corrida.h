// The run's sequence, written once: for a motor already read, in the order
// of the single run, set up, open the history and the exports, burn, tail
// off, close, report, plots, animation, motor files. The single run
// (run/execucao) calls it once it has read its input files; the Python
// module calls it to write a result out into a folder. The warnings are
// collected for the caller instead of printed.
#pragma once

#include "export/opcoes_exportacao.h"
#include "input/tabela_pq.h"
#include "motor/motor.h"
#include "platform/pastas.h"
#include "text/avisos.h"
#include "text/saida.h"

/// Runs `motor` into the output
/// folder of `pasta` (and its temp folder for grain type 4; by default
/// ./output/ and ./temp/) with the exports that `exportacao` asks for.
/// `tabela` serves tab_pq 1 and is not read otherwise. The console lines go to
/// `console`; the warnings of the folder locks, of the simulation and of the
/// motor files are added to `avisos`. With `plotar` false the plot and
/// animation scripts are written and no plotter is started. Throws ErroES as
/// the single run does, at the statement that failed.
void escrever_corrida(const Motor& motor, const TabelaPQ* tabela,
                      const OpcoesExportacao& exportacao, bool plotar, Saida& console,
                      Avisos& avisos, const PastaCorrida& pasta = {});
