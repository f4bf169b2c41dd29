#include "platform/trava.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "text/erro.h"
#include "text/saida.h"

TravaPasta::TravaPasta(TravaPasta&& outra) noexcept : fd_(outra.fd_) { outra.fd_ = -1; }

TravaPasta& TravaPasta::operator=(TravaPasta&& outra) noexcept {
  if (this != &outra) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = outra.fd_;
    outra.fd_ = -1;
  }
  return *this;
}

TravaPasta::~TravaPasta() {
  // Closing the only descriptor of the open folder releases the lock.
  if (fd_ >= 0) ::close(fd_);
}

TravaPasta travar_pasta(const std::string& pasta, Avisos& avisos, UsoPasta uso) {
  // Close-on-exec: the plotter must not inherit the lock and keep it past
  // the end of the run.
  const int fd = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    const int erro = errno;
    if (erro != ENOENT && erro != ENOTDIR) {
      avisar(avisos, "a pasta " + pasta + " nao pode ser travada (" + std::strerror(erro) +
                         "): outra corrida ao mesmo tempo nesta pasta nao seria detectada");
    }
    return TravaPasta();
  }
  int r;
  do {
    r = ::flock(fd, (uso == UsoPasta::exclusivo ? LOCK_EX : LOCK_SH) | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  if (r == 0) return TravaPasta(fd);
  const int erro = errno;
  ::close(fd);
  if (erro == EWOULDBLOCK) {
    throw ErroES(ErroES::Tipo::saida, pasta, 0, "",
                 "outra corrida do motor_sim esta usando esta pasta; espere que ela termine");
  }
  avisar(avisos, "a pasta " + pasta + " nao pode ser travada (" + std::strerror(erro) +
                     "): outra corrida ao mesmo tempo nesta pasta nao seria detectada");
  return TravaPasta();
}

int abrir_arquivo_travado(const std::string& caminho, Avisos& avisos) {
  const int fd = ::open(caminho.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) throw ErroES(ErroES::Tipo::saida, caminho, 0, "", motivo_de_criacao(caminho, errno));
  int r;
  do {
    r = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  if (r == 0) return fd;
  const int erro = errno;
  if (erro == EWOULDBLOCK) {
    ::close(fd);
    throw ErroES(ErroES::Tipo::saida, caminho, 0, "",
                 "outra varredura do motor_sim esta escrevendo este arquivo; espere que ela "
                 "termine");
  }
  avisar(avisos, "o arquivo " + caminho + " nao pode ser travado (" + std::strerror(erro) +
                     "): outra varredura ao mesmo tempo neste arquivo nao seria detectada");
  return fd;
}
