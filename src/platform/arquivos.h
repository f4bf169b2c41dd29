// Removal of files that the run itself wrote (the frame files of ./temp/),
// and the reading of one it may have left (the motor of a sweep's rows).
#pragma once

#include <string>

/// Removes the file if it exists; a failure is reported on standard error and
/// changes nothing in the run.
void remover_arquivo(const std::string& caminho);

/// The whole text file at `caminho` (a file the program wrote beside its
/// results, read by the input files' rules) into `conteudo`; false, and
/// nothing read, when there is no such file.
bool ler_se_existir(const std::string& caminho, std::string& conteudo);
