#include "sweep/orcamento_memoria.h"

void OrcamentoMemoria::reservar(std::uint64_t bytes) {
  if (limite_ == 0 || bytes == 0) return;
  std::unique_lock<std::mutex> trava(mutex_);
  // A case that holds memory always ends and gives it back, so the wait ends.
  liberou_.wait(trava, [&] { return em_uso_ == 0 || em_uso_ + bytes <= limite_; });
  em_uso_ += bytes;
}

void OrcamentoMemoria::liberar(std::uint64_t bytes) {
  if (limite_ == 0 || bytes == 0) return;
  {
    std::lock_guard<std::mutex> trava(mutex_);
    em_uso_ -= bytes;
  }
  liberou_.notify_all();
}
