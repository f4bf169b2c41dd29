// Starting the outside plotter. No command interpreter is involved: the
// plotter is started directly with an argument vector of two entries, the
// program and the script path, so no character of the path is ever taken as
// syntax. It is ./gnuplot/gnuplot below the working directory when that file
// exists, otherwise gnuplot found on PATH.
//
// Runs may overlap: each starts as soon as its script is closed, and what
// each says on standard error is held until all have ended, then written in
// the order they were started, so that overlapping runs never mix their lines.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "text/saida.h"

/// Plotter runs that go on at the same time. The exit statuses are not looked
/// at. When no plotter can be started for a script, its message is one line
/// saying that the images of that script were not made and why.
class Plotadores {
 public:
  explicit Plotadores(Saida& console) : console_(console) {}
  /// Waits as esperar() does, also when the run is failing.
  ~Plotadores();
  Plotadores(const Plotadores&) = delete;
  Plotadores& operator=(const Plotadores&) = delete;

  /// Starts the plotter on a closed script and returns at once. The console
  /// is flushed first so its lines keep their order. The plotter runs in
  /// `pasta` (the working directory when it is ""), where the script's path
  /// and the files it names are taken from.
  void iniciar(const std::string& caminho_script, const std::string& pasta = "");
  /// Waits for every run started so far, then writes their messages on
  /// standard error in the order of iniciar.
  void esperar();

 private:
  struct Execucao {
    pid_t pid = -1;       ///< -1 when the plotter could not be started
    int leitura = -1;     ///< read end of the pipe on its standard error
    std::string mensagens;
  };
  Saida& console_;
  std::vector<Execucao> execucoes_;
  /// The folder in which a launch found no plotter (ENOENT): the scripts
  /// after it there get the same complaint without another search of PATH.
  std::string pasta_sem_plotador_;
  bool sem_plotador_ = false;
};

/// One plotter run on the script, waited for before it returns.
void executar_plotador(const std::string& caminho_script, Saida& console,
                       const std::string& pasta = "");
