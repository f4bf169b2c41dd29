// One run of the simulation, from entrada.txt to the files of ./output/, in
// the fixed order of its phases. The run state lives here, owned by the run
// and passed by reference to every phase.
#pragma once

#include <string>

#include "export/opcoes_exportacao.h"
#include "input/motor.h"
#include "input/parametros.h"
#include "text/avisos.h"
#include "text/saida.h"

/// Runs the whole simulation in the working directory, under `modelo`, with
/// the exports that `exportacao` asks for. Throws ErroES on an input or output failure, at the
/// statement that failed; files written before it stay complete. Warnings
/// are written on standard error as the run goes.
/// With `arquivo_motor` not empty the motor is the one that file describes
/// (a .ric by its extension, else a motor file), and entrada.txt is not read;
/// `escolhas` replace its file's models.
void executar_corrida(Saida& console, const OpcoesExportacao& exportacao,
                      ModeloCamara modelo, const std::string& arquivo_motor = "",
                      const EscolhasMotor& escolhas = {});
