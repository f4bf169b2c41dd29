// The animated GIF of the burning front of grain type 4: the outline
// ./temp/grao.txt, the script ./output/<title>plot_gif.gnu with one plot per
// frame file, the plotter run; and the removal of the run's text files from
// ./temp/.
#pragma once

#include <string>

#include "grain/grao.h"
#include "platform/pastas.h"
#include "text/saida.h"

/// Writes the outline and the script and, unless `plotar` is false, runs the
/// plotter on them.
/// The files go into the folders of `pasta`, and the plotter runs in it.
void escrever_animacao(const std::string& titulo_aparado, double comprimento,
                       const EstadoGrao& grao, Saida& console, bool plotar = true,
                       const PastaCorrida& pasta = {});

/// Removes the frame files 1 .. n_quadros and grao.txt that this run wrote
/// into the temp folder of `pasta`; the user's own files there stay.
void limpar_quadros(const EstadoGrao& grao, const PastaCorrida& pasta = {});
