// The plotter is started with posix_spawn and an argument vector of its own,
// never through a shell, so the script path arrives as one argument whatever
// blanks, quotes or shell characters the title puts into it.

#include "platform/plotador.h"

#include "platform/sinais.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "text/erro.h"

extern char** environ;

namespace {

constexpr const char* kPlotadorLocal = "./gnuplot/gnuplot";
constexpr const char* kPlotadorPath = "gnuplot";

void queixar(const std::string& caminho_script, int erro) {
  std::fprintf(stderr, "motor_sim: imagens de %s nao geradas: nao foi possivel executar gnuplot: %s\n",
               controles_escapados(caminho_script).c_str(), std::strerror(erro));
  std::fflush(stderr);
}

}  // namespace

void executar_plotador(const std::string& caminho_script, Saida& console) {
  console.descarregar();

  struct stat info;
  const bool local = ::stat(kPlotadorLocal, &info) == 0;
  const char* programa = local ? kPlotadorLocal : kPlotadorPath;

  // The plotter reads its script, never the terminal: with standard input on
  // /dev/null a plotter that falls back to reading commands ends at once
  // instead of waiting for a user who is not there.
  posix_spawn_file_actions_t acoes;
  int erro = posix_spawn_file_actions_init(&acoes);
  if (erro != 0) return queixar(caminho_script, erro);
  erro = posix_spawn_file_actions_addopen(&acoes, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (erro != 0) {
    posix_spawn_file_actions_destroy(&acoes);
    return queixar(caminho_script, erro);
  }

  // motor_sim ignores SIGPIPE and SIGXFSZ to see failed writes as errors;
  // the plotter gets them back as any program started from a shell has them.
  posix_spawnattr_t atributos;
  erro = posix_spawnattr_init(&atributos);
  if (erro != 0) {
    posix_spawn_file_actions_destroy(&acoes);
    return queixar(caminho_script, erro);
  }
  const sigset_t padrao = sinais_de_escrita();
  erro = posix_spawnattr_setsigdefault(&atributos, &padrao);
  if (erro == 0) erro = posix_spawnattr_setflags(&atributos, POSIX_SPAWN_SETSIGDEF);
  if (erro != 0) {
    posix_spawnattr_destroy(&atributos);
    posix_spawn_file_actions_destroy(&acoes);
    return queixar(caminho_script, erro);
  }

  std::string argumento0(programa), argumento1(caminho_script);
  char* argv[] = {argumento0.data(), argumento1.data(), nullptr};
  pid_t pid = 0;
  erro = local ? posix_spawn(&pid, programa, &acoes, &atributos, argv, environ)
               : posix_spawnp(&pid, programa, &acoes, &atributos, argv, environ);
  posix_spawnattr_destroy(&atributos);
  posix_spawn_file_actions_destroy(&acoes);
  if (erro != 0) return queixar(caminho_script, erro);

  // The exit status is not looked at: a failing plotter only leaves the
  // images missing.
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}
