#include "platform/sinais.h"

#include <atomic>

namespace {

std::atomic<int> g_sinal_de_parada{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler stores it");

void anotar(int sinal) { g_sinal_de_parada.store(sinal, std::memory_order_relaxed); }

}  // namespace

void ignorar_sinais_de_escrita() {
  struct sigaction acao = {};
  acao.sa_handler = SIG_IGN;
  sigemptyset(&acao.sa_mask);
  sigaction(SIGPIPE, &acao, nullptr);
  sigaction(SIGXFSZ, &acao, nullptr);
}

sigset_t sinais_de_escrita() {
  sigset_t s;
  sigemptyset(&s);
  sigaddset(&s, SIGPIPE);
  sigaddset(&s, SIGXFSZ);
  return s;
}

void anotar_sinais_de_parada() {
  struct sigaction acao = {};
  acao.sa_handler = anotar;
  sigemptyset(&acao.sa_mask);
  // Restarted: a read or write of the run is never cut short by the note.
  acao.sa_flags = SA_RESTART;
  for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &acao, nullptr);
}

int sinal_de_parada() { return g_sinal_de_parada.load(std::memory_order_relaxed); }

const char* nome_sinal_de_parada(int sinal) {
  switch (sinal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
  }
  return "um sinal";
}
