#include "ballistics/fila_linhas.h"

#include <algorithm>
#include <system_error>

#include "motor/motor.h"

bool linhas_em_fila_servem(const Motor& motor) {
  return conforme_motor(
      motor, [](const MotorEspecificado& m) { return m.grao != 4 && m.grao != 6; },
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
  if (atual_->quantas > 0) entregar_bloco(true);
  std::unique_lock<std::mutex> trava(mutex_);
  livre_.wait(trava, [this] { return entregues_ == 0; });
  relancar_falha(trava);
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
    cheio_.wait(trava, [this] { return entregues_ > 0 || fim_; });
    if (entregues_ == 0) return;  // the end, and every block written
    Bloco& bloco = blocos_[primeiro_];
    const bool escrever_bloco = !falhou_;
    trava.unlock();
    if (escrever_bloco) {
      try {
        for (std::size_t i = 0; i < bloco.quantas; ++i) entregar_linha(destinos_, bloco.linhas[i]);
      } catch (...) {
        trava.lock();
        falhou_ = true;
        falha_ = std::current_exception();
        trava.unlock();
      }
    }
    trava.lock();
    primeiro_ = (primeiro_ + 1) % kBlocos;
    --entregues_;
    livre_.notify_one();
  }
}
