#include "text/leitor.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "text/erro.h"

namespace {

bool branco(char c) { return c == ' ' || c == '\t'; }
bool fim_de_item(char c) { return branco(c) || c == ',' || c == '/'; }
bool digito(char c) { return c >= '0' && c <= '9'; }

std::string_view sem_brancos_iniciais(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && branco(s[i])) ++i;
  return s.substr(i);
}

std::string_view primeiro_item(std::string_view linha) {
  std::size_t i = 0;
  while (i < linha.size() && !fim_de_item(linha[i])) ++i;
  return linha.substr(0, i);
}

bool digitos(std::string_view s, std::size_t& i) {
  std::size_t inicio = i;
  while (i < s.size() && digito(s[i])) ++i;
  return i > inicio;
}

constexpr std::string_view kMarcaDeOrdem = "\xEF\xBB\xBF";

/// The line that starts at `inicio`: its end (the first CR or LF, or the end
/// of the text) and where the next line starts. A CR LF pair is one line end.
std::size_t fim_da_linha(const std::string& texto, std::size_t inicio, std::size_t& proxima) {
  std::size_t fim = texto.find_first_of("\r\n", inicio);
  if (fim == std::string::npos) {
    proxima = texto.size();
    return texto.size();
  }
  proxima = fim + 1;
  if (texto[fim] == '\r' && proxima < texto.size() && texto[proxima] == '\n') ++proxima;
  return fim;
}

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

/// Opens an input file for reading without ever blocking: a FIFO with no
/// writer would hold open() forever. A name that does not exist is created
/// empty, but never through a symbolic link, so a dangling link does not
/// create its target somewhere else. `criado` tells whether it was created.
int abrir_entrada(const std::string& caminho, bool& criado) {
  constexpr int kLeitura = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
  criado = false;
  for (int tentativa = 0;; ++tentativa) {
    int fd = ::open(caminho.c_str(), kLeitura);
    if (fd >= 0) return fd;
    if (errno != ENOENT) falha_ao_abrir(caminho, "nao foi possivel abrir o arquivo", errno);
    fd = ::open(caminho.c_str(), kLeitura | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    if (fd >= 0) {
      criado = true;
      return fd;
    }
    if (errno != EEXIST) falha_ao_abrir(caminho, "nao foi possivel abrir o arquivo", errno);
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

bool analisar_inteiro(std::string_view texto, std::int32_t& valor, bool& fora_do_alcance) {
  fora_do_alcance = false;
  std::size_t i = 0;
  if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) ++i;
  if (!digitos(texto, i) || i != texto.size()) return false;
  // from_chars takes the minus sign but not the plus.
  std::string_view numero = texto.substr(texto[0] == '+' ? 1 : 0);
  auto r = std::from_chars(numero.data(), numero.data() + numero.size(), valor);
  if (r.ec == std::errc::result_out_of_range) {
    fora_do_alcance = true;
    return false;
  }
  return r.ec == std::errc() && r.ptr == numero.data() + numero.size();
}

bool analisar_real(std::string_view texto, double& valor, bool& fora_do_alcance) {
  fora_do_alcance = false;
  std::size_t i = 0;
  if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) ++i;
  bool antes = digitos(texto, i);
  bool depois = false;
  if (i < texto.size() && texto[i] == '.') {
    ++i;
    depois = digitos(texto, i);
  }
  if (!antes && !depois) return false;
  std::size_t mantissa = i;
  if (i < texto.size() && (texto[i] == 'e' || texto[i] == 'E' || texto[i] == 'd' || texto[i] == 'D')) {
    ++i;
    if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) ++i;
    if (!digitos(texto, i)) return false;
  }
  if (i != texto.size()) return false;

  // strtod reads the E form; the D exponent is rewritten as E first.
  char local[128];
  std::string grande;
  char* c = local;
  if (texto.size() + 1 > sizeof local) {
    grande.resize(texto.size() + 1);
    c = grande.data();
  }
  std::memcpy(c, texto.data(), texto.size());
  c[texto.size()] = '\0';
  if (mantissa < texto.size()) c[mantissa] = 'e';
  errno = 0;
  char* fim = nullptr;
  double v = std::strtod(c, &fim);
  if (fim != c + texto.size()) return false;
  if (errno == ERANGE && std::isinf(v)) {
    fora_do_alcance = true;
    return false;
  }
  valor = v;
  return true;
}

LeitorValores::LeitorValores(std::string nome, std::string conteudo)
    : nome_(std::move(nome)), conteudo_(std::move(conteudo)) {
  ContagemLinhas contagem;
  contar_linhas(nome_, contagem, conteudo_.data(), conteudo_.size());
  // Windows editors begin a UTF-8 file with a byte-order mark; it is not
  // part of the title.
  if (std::string_view(conteudo_).starts_with(kMarcaDeOrdem)) pos_ = kMarcaDeOrdem.size();
}

LeitorValores LeitorValores::abrir(const std::string& caminho) {
  bool criado = false;
  int fd = abrir_entrada(caminho, criado);
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    int erro = errno;
    ::close(fd);
    falha_ao_abrir(caminho, "nao foi possivel abrir o arquivo", erro);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    if (S_ISDIR(st.st_mode)) falha_ao_abrir(caminho, "nao foi possivel abrir o arquivo", EISDIR);
    falha_ao_abrir(caminho, std::string("nao e um arquivo comum: e ") + tipo_especial(st.st_mode), 0);
  }
  // Only a regular file gets here, where reads never block anyway; the flag
  // goes as it served its purpose in open().
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);

  std::string conteudo;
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
    conteudo.append(bloco, static_cast<std::size_t>(n));
  }
  ::close(fd);
  LeitorValores leitor(caminho, std::move(conteudo));
  leitor.criado_vazio_ = criado;
  return leitor;
}

void LeitorValores::falhar(std::string_view campo, std::string motivo, std::string_view texto) {
  throw ErroES(ErroES::Tipo::entrada, nome_, linha_, std::string(campo), std::move(motivo),
               std::string(texto));
}

bool LeitorValores::proxima_linha(std::string_view& linha) {
  if (pos_ >= conteudo_.size()) return false;
  std::size_t proxima = 0;
  std::size_t fim = fim_da_linha(conteudo_, pos_, proxima);
  linha = std::string_view(conteudo_).substr(pos_, fim - pos_);
  pos_ = proxima;
  ++linha_;
  return true;
}

std::string_view LeitorValores::item_numerico(std::string_view campo) {
  std::string_view linha = proxima_linha_preenchida(campo);
  std::string_view item = primeiro_item(linha);
  if (item.empty()) falhar(campo, "valor ausente antes de ',' ou '/'", "");
  // "0,010": a comma typed for the decimal point. Only a plain run of digits
  // qualifies; "0.02,0.05" is a value and the start of a comment.
  virgula_decimal_ = {};
  std::size_t i = (item[0] == '+' || item[0] == '-') ? 1 : 0;
  bool so_digitos = digitos(item, i) && i == item.size();
  if (so_digitos && item.size() + 1 < linha.size() && linha[item.size()] == ',' &&
      digito(linha[item.size() + 1])) {
    std::size_t fim = item.size() + 1;
    digitos(linha, fim);
    virgula_decimal_ = linha.substr(0, fim);
  }
  return item;
}

std::string_view LeitorValores::proxima_linha_preenchida(std::string_view campo) {
  std::string_view linha;
  for (;;) {
    if (!proxima_linha(linha)) {
      ++linha_;  // the value was expected on the line after the last one
      falhar(campo,
             criado_vazio_ ? "fim do arquivo antes do valor (o arquivo nao existia e foi criado vazio)"
                           : "fim do arquivo antes do valor",
             "");
    }
    linha = sem_brancos_iniciais(linha);
    if (!linha.empty()) return linha;
  }
}

std::int32_t LeitorValores::ler_inteiro(std::string_view campo) {
  std::string_view item = item_numerico(campo);
  std::int32_t v = 0;
  bool fora = false;
  if (!analisar_inteiro(item, v, fora))
    falhar(campo, fora ? "inteiro fora do alcance de 32 bits" : "valor inteiro ilegivel", item);
  return v;
}

double LeitorValores::ler_real(std::string_view campo) {
  std::string_view item = item_numerico(campo);
  double v = 0;
  bool fora = false;
  if (!analisar_real(item, v, fora))
    falhar(campo, fora ? "real fora do alcance de 64 bits" : "valor real ilegivel", item);
  return v;
}

std::string LeitorValores::ler_texto(std::string_view campo) {
  std::string_view linha = proxima_linha_preenchida(campo);
  char delimitador = linha[0];
  if (delimitador != '\'' && delimitador != '"') {
    std::string_view item = primeiro_item(linha);
    if (item.empty()) falhar(campo, "valor ausente antes de ',' ou '/'", "");
    return std::string(item);
  }
  std::string texto;
  for (std::size_t i = 1; i < linha.size(); ++i) {
    if (linha[i] != delimitador) {
      texto += linha[i];
    } else if (i + 1 < linha.size() && linha[i + 1] == delimitador) {
      texto += delimitador;
      ++i;
    } else {
      return texto;
    }
  }
  falhar(campo, std::string("texto sem o ") + delimitador + " de fechamento na mesma linha", linha);
}

void LeitorValores::pular_linha(std::string_view campo) {
  std::string_view linha;
  if (!proxima_linha(linha)) {
    ++linha_;
    falhar(campo,
           criado_vazio_ ? "fim do arquivo (o arquivo nao existia e foi criado vazio)"
                         : "fim do arquivo",
           "");
  }
}

std::int32_t LeitorValores::contar_linhas_preenchidas(std::int32_t maximo) const {
  std::int32_t n = 0;
  std::size_t p = pos_;
  while (p < conteudo_.size() && n < maximo) {
    std::size_t proxima = 0;
    std::size_t fim = fim_da_linha(conteudo_, p, proxima);
    if (!sem_brancos_iniciais(std::string_view(conteudo_).substr(p, fim - p)).empty()) ++n;
    p = proxima;
  }
  return n;
}

void LeitorValores::ler_reais(double* destino, int quantos, const std::string_view* campos) {
  int lidos = 0;
  while (lidos < quantos) {
    std::string_view linha = proxima_linha_preenchida(campos[lidos]);
    std::size_t i = 0;
    while (lidos < quantos) {
      // Blanks and at most one comma part two values, as in entrada.txt,
      // where an empty value before a comma is an error too.
      bool virgula = false;
      while (i < linha.size() && (branco(linha[i]) || linha[i] == ',')) {
        if (linha[i] == ',') {
          if (virgula) falhar(campos[lidos], "valor ausente antes de ','", linha);
          virgula = true;
        }
        ++i;
      }
      if (i >= linha.size()) break;  // completed from the next line
      if (linha[i] == '/') falhar(campos[lidos], "'/' antes do valor", linha.substr(i));
      std::size_t inicio = i;
      while (i < linha.size() && !fim_de_item(linha[i])) ++i;
      std::string_view item = linha.substr(inicio, i - inicio);
      bool fora = false;
      if (!analisar_real(item, destino[lidos], fora))
        falhar(campos[lidos], fora ? "real fora do alcance de 64 bits" : "valor real ilegivel", item);
      ++lidos;
    }
  }
}
