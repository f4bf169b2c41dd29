#include "text/saida.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "text/erro.h"

namespace {
constexpr std::size_t kLimiteBuffer = 1 << 16;
}

Saida::Saida(int fd, std::string nome, bool console)
    : fd_(fd), nome_(std::move(nome)), console_(console) {
  if (fd_ >= 0) buffer_.reserve(kLimiteBuffer + 4096);
}

std::string motivo_de_criacao(const std::string& caminho, int erro) {
  std::string motivo = std::string("nao foi possivel criar o arquivo: ") + std::strerror(erro);
  // The program creates no folder: say which one is missing, on the same
  // line, so that the user knows what to do.
  const std::size_t barra = caminho.rfind('/');
  if (erro == ENOENT && barra != std::string::npos) {
    const std::string pasta = caminho.substr(0, barra + 1);
    struct stat info;
    if (::stat(pasta.c_str(), &info) != 0 && errno == ENOENT)
      motivo += "; a pasta " + pasta + " nao existe: crie-a e rode de novo";
  }
  return motivo;
}

Saida Saida::criar(const std::string& caminho) {
  int fd = ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw ErroES(ErroES::Tipo::saida, caminho, 0, "", motivo_de_criacao(caminho, errno));
  return Saida(fd, caminho, false);
}

Saida Saida::adotar(int fd, std::string caminho) { return Saida(fd, std::move(caminho), false); }

Saida Saida::console() { return Saida(STDOUT_FILENO, "saida padrao", true); }

Saida Saida::nula() { return Saida(-1, "descarte", true); }

Saida Saida::memoria() {
  Saida s(-1, "memoria", false);
  s.memoria_ = true;
  return s;
}

Saida::Saida(Saida&& outra) noexcept
    : fd_(outra.fd_),
      nome_(std::move(outra.nome_)),
      console_(outra.console_),
      memoria_(outra.memoria_),
      buffer_(std::move(outra.buffer_)) {
  outra.fd_ = -1;
}

Saida& Saida::operator=(Saida&& outra) noexcept {
  if (this != &outra) {
    if (fd_ >= 0 && !console_) ::close(fd_);
    fd_ = outra.fd_;
    nome_ = std::move(outra.nome_);
    console_ = outra.console_;
    memoria_ = outra.memoria_;
    buffer_ = std::move(outra.buffer_);
    outra.fd_ = -1;
  }
  return *this;
}

Saida::~Saida() {
  if (fd_ < 0) return;
  // Best effort: what was rendered still reaches the file when the run stops
  // on a failure elsewhere, so files already written stay complete.
  std::size_t feito = 0;
  while (feito < buffer_.size()) {
    ssize_t n = ::write(fd_, buffer_.data() + feito, buffer_.size() - feito);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    feito += static_cast<std::size_t>(n);
  }
  if (!console_) ::close(fd_);
}

void Saida::falhar(const char* acao, int erro) {
  buffer_.clear();
  if (!console_ && fd_ >= 0) ::close(fd_);
  fd_ = -1;
  throw ErroES(ErroES::Tipo::saida, nome_, 0, "",
               std::string(acao) + ": " + std::strerror(erro));
}

void Saida::registro_concluido() {
  if (console_ || buffer_.size() >= kLimiteBuffer) descarregar();
}

void Saida::descarregar() {
  if (memoria_) return;
  if (fd_ < 0) {
    buffer_.clear();  // closed, failed or the discarding console
    return;
  }
  std::size_t feito = 0;
  while (feito < buffer_.size()) {
    ssize_t n = ::write(fd_, buffer_.data() + feito, buffer_.size() - feito);
    if (n < 0) {
      if (errno == EINTR) continue;
      falhar("erro de escrita", errno);
    }
    if (n == 0) falhar("erro de escrita", EIO);
    feito += static_cast<std::size_t>(n);
  }
  buffer_.clear();
}

void Saida::fechar() {
  if (fd_ < 0) return;
  descarregar();
  if (console_) return;
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    int erro = errno;
    throw ErroES(ErroES::Tipo::saida, nome_, 0, "",
                 std::string("erro ao fechar o arquivo: ") + std::strerror(erro));
  }
}
