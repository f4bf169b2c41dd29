#include "text/leitor.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "text/erro.h"

namespace {

// Files written on Windows end their lines in CR LF: the CR is a blank here.
bool branco(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool fim_de_item(char c) { return branco(c) || c == ',' || c == '/'; }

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
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  return i > inicio;
}

[[noreturn]] void falha_ao_abrir(const std::string& caminho, const char* motivo, int erro) {
  throw ErroES(ErroES::Tipo::entrada, caminho, 0, "",
               std::string(motivo) + (erro ? std::string(": ") + std::strerror(erro) : ""));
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
    : nome_(std::move(nome)), conteudo_(std::move(conteudo)) {}

LeitorValores LeitorValores::abrir(const std::string& caminho) {
  bool existia = ::access(caminho.c_str(), F_OK) == 0;
  int fd = ::open(caminho.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) falha_ao_abrir(caminho, "nao foi possivel abrir o arquivo", errno);
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    falha_ao_abrir(caminho, "e um diretorio, nao um arquivo", 0);
  }
  std::string conteudo;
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
    conteudo.append(bloco, static_cast<std::size_t>(n));
  }
  ::close(fd);
  LeitorValores leitor(caminho, std::move(conteudo));
  leitor.criado_vazio_ = !existia;
  return leitor;
}

void LeitorValores::falhar(std::string_view campo, std::string motivo, std::string_view texto) {
  throw ErroES(ErroES::Tipo::entrada, nome_, linha_, std::string(campo), std::move(motivo),
               std::string(texto));
}

bool LeitorValores::proxima_linha(std::string_view& linha) {
  if (pos_ >= conteudo_.size()) return false;
  std::size_t fim = conteudo_.find('\n', pos_);
  if (fim == std::string::npos) fim = conteudo_.size();
  linha = std::string_view(conteudo_).substr(pos_, fim - pos_);
  pos_ = fim + 1;
  ++linha_;
  return true;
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
  std::string_view item = primeiro_item(proxima_linha_preenchida(campo));
  std::int32_t v = 0;
  bool fora = false;
  if (item.empty()) falhar(campo, "valor ausente antes de ',' ou '/'", "");
  if (!analisar_inteiro(item, v, fora))
    falhar(campo, fora ? "inteiro fora do alcance de 32 bits" : "valor inteiro ilegivel", item);
  return v;
}

double LeitorValores::ler_real(std::string_view campo) {
  std::string_view item = primeiro_item(proxima_linha_preenchida(campo));
  double v = 0;
  bool fora = false;
  if (item.empty()) falhar(campo, "valor ausente antes de ',' ou '/'", "");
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
    std::size_t fim = conteudo_.find('\n', p);
    if (fim == std::string::npos) fim = conteudo_.size();
    if (!sem_brancos_iniciais(std::string_view(conteudo_).substr(p, fim - p)).empty()) ++n;
    p = fim + 1;
  }
  return n;
}

void LeitorValores::ler_reais(double* destino, int quantos, const std::string_view* campos) {
  int lidos = 0;
  while (lidos < quantos) {
    std::string_view linha = proxima_linha_preenchida(campos[lidos]);
    std::size_t i = 0;
    while (lidos < quantos) {
      while (i < linha.size() && (branco(linha[i]) || linha[i] == ',')) ++i;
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
