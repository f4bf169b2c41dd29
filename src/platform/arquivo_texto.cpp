#include "platform/arquivo_texto.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "text/erro.h"

namespace {

constexpr std::string_view kMarcaDeOrdem = "\xEF\xBB\xBF";

/// Line lengths seen so far while a file arrives in pieces: a line end may
/// fall between two pieces, a CR at the end of one and its LF at the start
/// of the next.
struct ContagemLinhas {
  int linha = 1;
  std::size_t comprimento = 0;
  bool depois_de_cr = false;
};

void contar_linhas(const std::string& nome, ContagemLinhas& c, const char* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    char b = p[i];
    if (b == '\n' && c.depois_de_cr) {
      c.depois_de_cr = false;  // the LF of a CR LF pair: the line already ended
      continue;
    }
    c.depois_de_cr = b == '\r';
    if (b == '\r' || b == '\n') {
      if (c.linha < std::numeric_limits<int>::max()) ++c.linha;
      c.comprimento = 0;
    } else if (++c.comprimento > kMaximoLinha) {
      throw ErroES(ErroES::Tipo::entrada, nome, c.linha, "",
                   "linha mais longa que " + std::to_string(kMaximoLinha) + " bytes");
    }
  }
}

[[noreturn]] void falha_ao_abrir(const std::string& caminho, const std::string& motivo, int erro) {
  throw ErroES(ErroES::Tipo::entrada, caminho, 0, "",
               motivo + (erro ? std::string(": ") + std::strerror(erro) : ""));
}

const char* tipo_especial(mode_t modo) {
  if (S_ISFIFO(modo)) return "um FIFO";
  if (S_ISCHR(modo)) return "um dispositivo de caracteres";
  if (S_ISBLK(modo)) return "um dispositivo de blocos";
  if (S_ISSOCK(modo)) return "um socket";
  return "um arquivo especial";
}

/// Opens the file for reading without ever blocking: a FIFO with no writer
/// would hold open() forever. When the rules say so, a name that does not
/// exist is created empty, but never through a symbolic link, so a dangling
/// link does not create its target somewhere else. `criado` tells whether it
/// was created.
int abrir_sem_bloquear(const std::string& caminho, const AberturaTexto& abertura, bool& criado) {
  constexpr int kLeitura = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
  criado = false;
  for (int tentativa = 0;; ++tentativa) {
    int fd = ::open(caminho.c_str(), kLeitura);
    if (fd >= 0) return fd;
    if (errno != ENOENT || !abertura.criar_se_ausente) falha_ao_abrir(caminho, abertura.falha, errno);
    fd = ::open(caminho.c_str(), kLeitura | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    if (fd >= 0) {
      criado = true;
      return fd;
    }
    if (errno != EEXIST) falha_ao_abrir(caminho, abertura.falha, errno);
    // The name exists but does not open: a symbolic link to nothing (or a
    // file that appeared between the two calls, which the next try opens).
    struct stat info;
    if (tentativa > 0 || (::lstat(caminho.c_str(), &info) == 0 && S_ISLNK(info.st_mode) &&
                          ::stat(caminho.c_str(), &info) != 0))
      falha_ao_abrir(caminho,
                     "e um link simbolico para um arquivo que nao existe (o destino nao e criado)", 0);
  }
}

}  // namespace

ArquivoTexto ler_arquivo_texto(const std::string& caminho, const AberturaTexto& abertura) {
  ArquivoTexto arquivo;
  int fd = abrir_sem_bloquear(caminho, abertura, arquivo.criado_vazio);
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    int erro = errno;
    ::close(fd);
    falha_ao_abrir(caminho, abertura.falha, erro);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    if (S_ISDIR(st.st_mode)) {
      if (abertura.diretorio) falha_ao_abrir(caminho, abertura.diretorio, 0);
      falha_ao_abrir(caminho, abertura.falha, EISDIR);
    }
    falha_ao_abrir(caminho, std::string("nao e um arquivo comum: e ") + tipo_especial(st.st_mode), 0);
  }
  // Only a regular file gets here, where reads never block anyway; the flag
  // goes as it served its purpose in open().
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);

  ContagemLinhas contagem;
  char bloco[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, bloco, sizeof bloco);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int erro = errno;
      ::close(fd);
      falha_ao_abrir(caminho, "erro de leitura", erro);
    }
    if (n == 0) break;
    // Checked as the bytes arrive, so that a file without line ends stops
    // the read at the limit rather than at the end of the memory.
    try {
      contar_linhas(caminho, contagem, bloco, static_cast<std::size_t>(n));
    } catch (...) {
      ::close(fd);
      throw;
    }
    arquivo.conteudo.append(bloco, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return arquivo;
}

LinhasTexto::LinhasTexto(const std::string& nome, std::string_view texto) : texto_(texto) {
  ContagemLinhas contagem;
  contar_linhas(nome, contagem, texto_.data(), texto_.size());
  // Windows editors begin a UTF-8 file with a byte-order mark; it is not
  // part of the first line.
  if (texto_.starts_with(kMarcaDeOrdem)) pos_ = kMarcaDeOrdem.size();
}

bool LinhasTexto::proxima(std::string_view& linha) {
  if (pos_ >= texto_.size()) return false;
  std::size_t fim = texto_.find_first_of("\r\n", pos_);
  if (fim == std::string_view::npos) fim = texto_.size();
  linha = texto_.substr(pos_, fim - pos_);
  pos_ = fim + 1;
  // A CR LF pair is one line end.
  if (fim < texto_.size() && texto_[fim] == '\r' && pos_ < texto_.size() && texto_[pos_] == '\n')
    ++pos_;
  if (numero_ < std::numeric_limits<int>::max()) ++numero_;
  return true;
}
