// The memory the activation fronts of a sweep's running cases hold
// together. A single run refuses a front larger than half of what the
// process may fill; a sweep runs several cases at once, so their fronts are
// admitted against that same half all together: a case whose front does not
// fit beside the running ones waits until one of them ends.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

class OrcamentoMemoria {
 public:
  /// `limite` in bytes; 0 when nothing is known, and then every front is
  /// admitted at once.
  explicit OrcamentoMemoria(std::uint64_t limite) : limite_(limite) {}

  /// Whether `bytes` fit at all, the case running alone.
  bool cabe_sozinho(std::uint64_t bytes) const { return limite_ == 0 || bytes <= limite_; }

  /// Waits until `bytes` fit beside what the running cases hold (at once
  /// when none holds anything), then counts them held. Only for bytes that
  /// fit alone; every reservar is followed by one liberar of the same bytes.
  void reservar(std::uint64_t bytes);
  void liberar(std::uint64_t bytes);

 private:
  const std::uint64_t limite_;
  std::mutex mutex_;
  std::condition_variable liberou_;
  std::uint64_t em_uso_ = 0;
};

/// A reservation held for the life of the object.
class ReservaMemoria {
 public:
  ReservaMemoria(OrcamentoMemoria& orcamento, std::uint64_t bytes)
      : orcamento_(orcamento), bytes_(bytes) {
    orcamento_.reservar(bytes_);
  }
  ~ReservaMemoria() { orcamento_.liberar(bytes_); }
  ReservaMemoria(const ReservaMemoria&) = delete;
  ReservaMemoria& operator=(const ReservaMemoria&) = delete;

 private:
  OrcamentoMemoria& orcamento_;
  std::uint64_t bytes_;
};
