// The rows of a run handed to their destinations on a thread of their own, so
// that rendering and writing the history (and the CSV beside it) go on while
// the loop computes the next steps. The rows pass through a fixed set of
// blocks allocated once, before the first step; a row costs the loop a copy.
//
// The destinations get every row in the loop's order, each row in the list's
// order, as they would from the loop itself. A destination that fails (a full
// disk, a file-size limit) stops the writing at that row, as it would stop
// the loop: no later row reaches any destination, and the failure is thrown
// again in the loop's thread at the next block handed over or at esvaziar(),
// whichever comes first. The loop may thus have computed some steps past
// the failed row, which is harmless because it empties the queue before it
// writes anything of its own (a frame file of grain type 4, the burn-out
// line of type 6): what it wrote, and what the run says, are what they are
// when it writes its rows itself.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "ballistics/linhas.h"

struct Motor;

/// Whether a run's rows are worth a thread of their own: not those of grain
/// type 4 with a frame every fewer steps than a block holds, whose loop
/// would wait for the writer at nearly every frame.
bool linhas_em_fila_servem(const Motor& motor);

class FilaLinhas final : public DestinoLinhas {
 public:
  /// Rows per block, and blocks: the loop runs at most this far ahead.
  static constexpr std::size_t kLinhasPorBloco = 128;
  static constexpr std::size_t kBlocos = 4;

  /// Starts the writing thread over `destinos`, which the caller keeps alive
  /// (and touches not) until esvaziar() has returned or the object is gone.
  /// Where no thread can be started, every row goes to the destinations at
  /// once, in the caller's thread.
  /// Each row's `motor` columns, `colunas_motor` of them, are copied with
  /// it into the block's own store.
  explicit FilaLinhas(DestinosLinhas destinos, std::size_t colunas_motor = 0);
  /// Hands over what is left and waits until it is written, failures
  /// swallowed (the run is already failing, or esvaziar() reported them).
  ~FilaLinhas();
  FilaLinhas(const FilaLinhas&) = delete;
  FilaLinhas& operator=(const FilaLinhas&) = delete;

  void linha(const LinhaHistorico& linha) override;

  /// Returns once every row handed so far has reached the destinations
  /// (written in the caller's thread when the writer is between blocks);
  /// throws again what a destination threw. Call it at the end of each
  /// phase, before anything else is written.
  void esvaziar() override;

 private:
  struct Bloco {
    LinhaHistorico linhas[kLinhasPorBloco];
    std::size_t quantas = 0;
    /// The rows' motor columns, colunas_motor_ a row, allocated once.
    std::unique_ptr<double[]> motor;
  };

  /// Hands the block being filled to the writer and takes the next free one;
  /// throws a failure again when `relancar`.
  void entregar_bloco(bool relancar);
  void escrever();
  void escrever_linhas(const Bloco& bloco);
  /// Under the lock: throws the failure again, once.
  void relancar_falha(std::unique_lock<std::mutex>& trava);

  DestinosLinhas destinos_;
  std::size_t colunas_motor_ = 0;
  std::unique_ptr<Bloco[]> blocos_;
  Bloco* atual_ = nullptr;  ///< being filled by the loop; null when direct

  std::mutex mutex_;
  std::condition_variable cheio_;  ///< a block handed over, or the end
  std::condition_variable livre_;  ///< a block written, or a failure
  // Guarded by mutex_: the blocks handed over and not yet written form the
  // run [primeiro_, primeiro_ + entregues_) of the ring; the one being filled
  // follows them.
  std::size_t primeiro_ = 0;
  std::size_t entregues_ = 0;
  bool fim_ = false;
  /// A block is being written, by the writer or by esvaziar.
  bool escrevendo_ = false;
  bool falhou_ = false;
  std::exception_ptr falha_;
  bool falha_relancada_ = false;

  std::thread escritor_;
};
