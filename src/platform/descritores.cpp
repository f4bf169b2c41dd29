#include "platform/descritores.h"

#include <fcntl.h>
#include <unistd.h>

void garantir_descritores_padrao() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1) continue;
    // open returns the lowest free descriptor: this one.
    int novo = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (novo >= 0 && novo != fd) ::close(novo);
  }
}
