#include "platform/sinais.h"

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
