// The plotter is started with posix_spawn and an argument vector of its own,
// never through a shell, so the script path arrives as one argument whatever
// blanks, quotes or shell characters the title puts into it. Its standard
// error is a pipe of its own, read while the runs are waited for.

#include "platform/plotador.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/sinais.h"
#include "text/erro.h"

extern char** environ;

namespace {

constexpr const char* kPlotadorLocal = "./gnuplot/gnuplot";
constexpr const char* kPlotadorPath = "gnuplot";

std::string queixa(const std::string& caminho_script, int erro) {
  return "motor_sim: imagens de " + controles_escapados(caminho_script) +
         " nao geradas: nao foi possivel executar gnuplot: " + std::strerror(erro) + "\n";
}

/// Starts the plotter with standard input on /dev/null and standard error on
/// `erro_fd`; 0 or the error number.
int lancar(const std::string& caminho_script, const std::string& pasta, int erro_fd, pid_t& pid) {
  struct stat info;
  const bool local =
      ::stat(pasta.empty() ? kPlotadorLocal : (pasta + "/" + kPlotadorLocal).c_str(), &info) == 0;
  const char* programa = local ? kPlotadorLocal : kPlotadorPath;

  // The plotter reads its script, never the terminal: with standard input on
  // /dev/null a plotter that falls back to reading commands ends at once
  // instead of waiting for a user who is not there.
  posix_spawn_file_actions_t acoes;
  int erro = posix_spawn_file_actions_init(&acoes);
  if (erro != 0) return erro;
  erro = posix_spawn_file_actions_addopen(&acoes, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (erro == 0) erro = posix_spawn_file_actions_adddup2(&acoes, erro_fd, STDERR_FILENO);
  // In the run's folder, the child alone: this process's working directory
  // is never changed.
  if (erro == 0 && !pasta.empty())
    erro = posix_spawn_file_actions_addchdir_np(&acoes, pasta.c_str());
  if (erro != 0) {
    posix_spawn_file_actions_destroy(&acoes);
    return erro;
  }

  // motor_sim ignores SIGPIPE and SIGXFSZ to see failed writes as errors;
  // the plotter gets them back as any program started from a shell has them.
  posix_spawnattr_t atributos;
  erro = posix_spawnattr_init(&atributos);
  if (erro != 0) {
    posix_spawn_file_actions_destroy(&acoes);
    return erro;
  }
  const sigset_t padrao = sinais_de_escrita();
  erro = posix_spawnattr_setsigdefault(&atributos, &padrao);
  if (erro == 0) erro = posix_spawnattr_setflags(&atributos, POSIX_SPAWN_SETSIGDEF);
  if (erro != 0) {
    posix_spawnattr_destroy(&atributos);
    posix_spawn_file_actions_destroy(&acoes);
    return erro;
  }

  std::string argumento0(programa), argumento1(caminho_script);
  char* argv[] = {argumento0.data(), argumento1.data(), nullptr};
  erro = local ? posix_spawn(&pid, programa, &acoes, &atributos, argv, environ)
               : posix_spawnp(&pid, programa, &acoes, &atributos, argv, environ);
  posix_spawnattr_destroy(&atributos);
  posix_spawn_file_actions_destroy(&acoes);
  return erro;
}

}  // namespace

void Plotadores::iniciar(const std::string& caminho_script, const std::string& pasta) {
  console_.descarregar();
  execucoes_.reserve(execucoes_.size() + 1);  // no run may start and then be lost
  Execucao e;
  // Close-on-exec on both ends: a run holds only its own write end (as its
  // standard error), so each pipe ends when its own plotter does.
  int tubo[2];
  if (sem_plotador_ && pasta == pasta_sem_plotador_) {
    // A plotter that was nowhere a moment ago is still nowhere: each failed
    // search costs a start of a child and a wait for it.
    e.mensagens = queixa(caminho_script, ENOENT);
  } else if (::pipe2(tubo, O_CLOEXEC) != 0) {
    e.mensagens = queixa(caminho_script, errno);
  } else {
    const int erro = lancar(caminho_script, pasta, tubo[1], e.pid);
    ::close(tubo[1]);
    if (erro != 0) {
      ::close(tubo[0]);
      e.pid = -1;
      e.mensagens = queixa(caminho_script, erro);
      if (erro == ENOENT) {
        sem_plotador_ = true;
        pasta_sem_plotador_ = pasta;
      }
    } else {
      e.leitura = tubo[0];
    }
  }
  execucoes_.push_back(std::move(e));
}

void Plotadores::esperar() {
  // Read every pipe until all have ended, so that no plotter blocks on a
  // full pipe while another is waited for.
  std::vector<pollfd> abertos;
  for (;;) {
    abertos.clear();
    for (const Execucao& e : execucoes_)
      if (e.leitura >= 0) abertos.push_back({e.leitura, POLLIN, 0});
    if (abertos.empty()) break;
    if (::poll(abertos.data(), abertos.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (const pollfd& p : abertos) {
      if (p.revents == 0) continue;
      for (Execucao& e : execucoes_) {
        if (e.leitura != p.fd) continue;
        char bloco[4096];
        const ssize_t n = ::read(e.leitura, bloco, sizeof bloco);
        if (n > 0) {
          e.mensagens.append(bloco, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
          ::close(e.leitura);
          e.leitura = -1;
        }
      }
    }
  }
  for (Execucao& e : execucoes_) {
    if (e.leitura >= 0) ::close(e.leitura);
    int status = 0;
    while (e.pid > 0 && ::waitpid(e.pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  for (const Execucao& e : execucoes_) {
    if (e.mensagens.empty()) continue;
    std::fwrite(e.mensagens.data(), 1, e.mensagens.size(), stderr);
  }
  std::fflush(stderr);
  execucoes_.clear();
}

Plotadores::~Plotadores() {
  try {
    esperar();
  } catch (...) {
    // Only a failing allocation of a message gets here; the runs have been
    // waited for or will end on their own.
  }
}

void executar_plotador(const std::string& caminho_script, Saida& console,
                       const std::string& pasta) {
  Plotadores plotador(console);
  plotador.iniciar(caminho_script, pasta);
  plotador.esperar();
}
