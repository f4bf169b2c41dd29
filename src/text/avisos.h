// Warnings of a run that ends normally but whose figures a user should doubt:
// one line each on standard error, "motor_sim: aviso: " and the text. They
// are collected where they arise and written by the driver, so that a sweep
// case can count them without printing them; standard output and the files
// never change because of a warning.
#pragma once

#include <string>
#include <vector>

struct Avisos {
  std::vector<std::string> linhas;  ///< each without the prefix and the newline
};

void avisar(Avisos& avisos, std::string texto);

/// Writes the warnings collected so far on standard error and forgets them.
void escrever_avisos(Avisos& avisos);
