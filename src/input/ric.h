// openMotor's motor files (.ric, YAML), versions 0.3 to 0.6, read with
// yaml-cpp into the same description as a motor file. BATES and End Burner
// grains only; any other type is an error naming the grain's position and
// type. YAML tags (!!python/tuple and the like) are read as plain data.
#pragma once

#include <string>

#include "input/motor.h"

/// Whether the path names a .ric file by its extension: .ric, .yaml or
/// .yml, in any case.
bool e_arquivo_ric(const std::string& caminho);

/// Reads and checks the .ric file at `caminho`; throws ErroES naming the
/// file, the line and the key on any failure.
DescricaoMotor ler_ric_arquivo(const std::string& caminho);
/// The same from text in memory, named `nome` in the messages.
DescricaoMotor ler_ric_texto(const std::string& nome, const std::string& conteudo);
