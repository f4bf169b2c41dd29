#include "ballistics/fila_linhas.h"

#include <algorithm>
#include <system_error>

#include "motor/motor.h"

bool linhas_em_fila_servem(const Motor& motor) {
  return conforme_motor(
      motor,
      [](const MotorEspecificado& m) {
        return m.grao != 4 || m.freq <= 0 ||
               m.freq >= static_cast<std::int32_t>(FilaLinhas::kLinhasPorBloco);
      },
      [](const DescricaoMotor&) { return true; });
}

FilaLinhas::FilaLinhas(DestinosLinhas destinos, std::size_t colunas_motor)
    : destinos_(destinos), colunas_motor_(colunas_motor) {
  blocos_ = std::make_unique<Bloco[]>(kBlocos);
  if (colunas_motor_ > 0)
    for (std::size_t b = 0; b < kBlocos; ++b)
      blocos_[b].motor = std::make_unique<double[]>(kLinhasPorBloco * colunas_motor_);
  try {
    escritor_ = std::thread([this] { escrever(); });
  } catch (const std::system_error&) {
    return;  // no thread to be had: the rows go straight to their destinations
  }
  atual_ = &blocos_[0];
}

FilaLinhas::~FilaLinhas() {
  if (atual_ == nullptr) return;
  if (atual_->quantas > 0) entregar_bloco(false);
  {
    std::lock_guard<std::mutex> trava(mutex_);
    fim_ = true;
  }
  cheio_.notify_one();
  escritor_.join();
}

void FilaLinhas::linha(const LinhaHistorico& linha) {
  if (atual_ == nullptr) {
    entregar_linha(destinos_, linha);
    return;
  }
  LinhaHistorico& guardada = atual_->linhas[atual_->quantas];
  guardada = linha;
  if (colunas_motor_ > 0) {
    double* motor = atual_->motor.get() + atual_->quantas * colunas_motor_;
    std::copy_n(linha.motor.data(), std::min(linha.motor.size(), colunas_motor_), motor);
    guardada.motor = {motor, std::min(linha.motor.size(), colunas_motor_)};
  } else {
    guardada.motor = {};
  }
  ++atual_->quantas;
  if (atual_->quantas == kLinhasPorBloco) entregar_bloco(true);
}

void FilaLinhas::entregar_bloco(bool relancar) {
  std::unique_lock<std::mutex> trava(mutex_);
  ++entregues_;
  cheio_.notify_one();
  // After a failure too the writer takes every block handed over (and
  // writes none), so a block is soon free again.
  livre_.wait(trava, [this] { return entregues_ < kBlocos; });
  atual_ = &blocos_[(primeiro_ + entregues_) % kBlocos];
  atual_->quantas = 0;
  if (relancar) relancar_falha(trava);
}

void FilaLinhas::esvaziar() {
  if (atual_ == nullptr) return;
  std::unique_lock<std::mutex> trava(mutex_);
  if (!escrevendo_ && !falhou_) {
    // The writer is between blocks: what is left is written here, in its
    // order, rather than handed to a thread that must first be woken, which
    // on a busy machine costs more than the rows.
    escrevendo_ = true;
    const std::size_t entregues = entregues_;
    trava.unlock();
    std::exception_ptr falha;
    try {
      for (std::size_t b = 0; b < entregues; ++b)
        escrever_linhas(blocos_[(primeiro_ + b) % kBlocos]);
      escrever_linhas(*atual_);
    } catch (...) {
      falha = std::current_exception();
    }
    trava.lock();
    // The block being filled follows those handed over: it is now the first.
    primeiro_ = (primeiro_ + entregues) % kBlocos;
    entregues_ = 0;
    atual_->quantas = 0;
    escrevendo_ = false;
    if (falha) {
      falhou_ = true;
      falha_relancada_ = true;
    }
    trava.unlock();
    if (falha) std::rethrow_exception(falha);
    return;
  }
  trava.unlock();
  if (atual_->quantas > 0) entregar_bloco(true);
  trava.lock();
  livre_.wait(trava, [this] { return entregues_ == 0; });
  relancar_falha(trava);
}

void FilaLinhas::escrever_linhas(const Bloco& bloco) {
  for (std::size_t i = 0; i < bloco.quantas; ++i) entregar_linha(destinos_, bloco.linhas[i]);
}

void FilaLinhas::relancar_falha(std::unique_lock<std::mutex>& trava) {
  if (!falhou_ || falha_relancada_) return;
  falha_relancada_ = true;
  const std::exception_ptr falha = falha_;
  trava.unlock();
  std::rethrow_exception(falha);
}

void FilaLinhas::escrever() {
  std::unique_lock<std::mutex> trava(mutex_);
  for (;;) {
    // Not while the loop's thread writes the blocks itself (esvaziar).
    cheio_.wait(trava, [this] { return (entregues_ > 0 && !escrevendo_) || fim_; });
    if (entregues_ == 0) return;  // the end, and every block written
    Bloco& bloco = blocos_[primeiro_];
    const bool escrever_bloco = !falhou_;
    escrevendo_ = true;
    trava.unlock();
    if (escrever_bloco) {
      try {
        escrever_linhas(bloco);
      } catch (...) {
        trava.lock();
        falhou_ = true;
        falha_ = std::current_exception();
        trava.unlock();
      }
    }
    trava.lock();
    escrevendo_ = false;
    primeiro_ = (primeiro_ + 1) % kBlocos;
    --entregues_;
    livre_.notify_one();
  }
}
