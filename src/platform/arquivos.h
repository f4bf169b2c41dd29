// Removal of files that the run itself wrote (the frame files of ./temp/).
#pragma once

#include <string>

/// Removes the file if it exists; a failure is reported on standard error and
/// changes nothing in the run.
void remover_arquivo(const std::string& caminho);
