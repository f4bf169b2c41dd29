#include "text/registro.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "text/digitos.h"
#include "text/saida.h"

namespace {

using Tipo = ItemRegistro::Tipo;

// Room for any field of the descriptions the program uses; wider requests
// (only a fuzzer makes them) go through a heap buffer.
constexpr int kCampoMaximo = 400;

/// The record being built: filled in a buffer on the stack (records longer
/// than it move to the heap) and appended to `destino` whole when it ends.
/// Columns passed over are filled with blanks only when something is written
/// to their right, so a skip or col at the end of a record adds nothing.
/// Fields up to this width are written byte by byte.
constexpr std::size_t kCampoCurto = 24;

class Linha {
 public:
  explicit Linha(std::string& destino) : d_(destino) {}

  void escrever(const char* s, std::size_t n) {
    char* b = reservar(pos_ + n);
    if (pos_ > fim_) std::memset(b + fim_, ' ', pos_ - fim_);
    std::memcpy(b + pos_, s, n);
    pos_ += n;
    fim_ = std::max(fim_, pos_);
  }
  void escrever(std::string_view s) { escrever(s.data(), s.size()); }
  void repetir(char c, std::size_t n) {
    char* b = reservar(pos_ + n);
    if (pos_ > fim_) std::memset(b + fim_, ' ', pos_ - fim_);
    std::memset(b + pos_, c, n);
    pos_ += n;
    fim_ = std::max(fim_, pos_);
  }
  /// `texto` right-aligned in `w` columns (w >= its size), in one piece.
  void alinhar(std::string_view texto, std::size_t w) {
    char* b = reservar(pos_ + w);
    if (pos_ > fim_) std::memset(b + fim_, ' ', pos_ - fim_);
    char* campo = b + pos_;
    const std::size_t brancos = w - texto.size();
    if (w <= kCampoCurto) {
      // The fields of a time-history row: a call into the library for each
      // of a few bytes would cost more than the bytes themselves.
      for (std::size_t k = 0; k < brancos; ++k) campo[k] = ' ';
      for (std::size_t k = 0; k < texto.size(); ++k) campo[brancos + k] = texto[k];
    } else {
      std::memset(campo, ' ', brancos);
      std::memcpy(campo + brancos, texto.data(), texto.size());
    }
    pos_ += w;
    fim_ = std::max(fim_, pos_);
  }
  void coluna(int c) { pos_ = c > 1 ? static_cast<std::size_t>(c - 1) : 0; }
  void avancar(int n) {
    if (n > 0) pos_ += static_cast<std::size_t>(n);
  }
  void terminar() {
    d_.append(dados(), fim_);
    d_.append("\r\n", 2);
    pos_ = fim_ = 0;
  }

 private:
  char* dados() { return grande_.empty() ? local_ : grande_.data(); }
  char* reservar(std::size_t n) {
    if (n <= sizeof local_ && grande_.empty()) return local_;
    if (n > grande_.size()) {
      std::string maior(std::max(n, 2 * sizeof local_), ' ');
      std::memcpy(maior.data(), dados(), fim_);
      grande_.swap(maior);
    }
    return grande_.data();
  }

  std::string& d_;
  char local_[512];
  std::string grande_;
  std::size_t pos_ = 0;  ///< current column, 0-based
  std::size_t fim_ = 0;  ///< columns written so far
};

/// A field of `largura` columns: the text right-aligned, or asterisks when it
/// does not fit.
void campo(Linha& linha, int largura, std::string_view texto) {
  if (largura <= 0) return;
  std::size_t w = static_cast<std::size_t>(largura);
  if (texto.size() > w) {
    linha.repetir('*', w);
    return;
  }
  linha.alinhar(texto, w);
}

void asteriscos(Linha& linha, int largura) {
  if (largura > 0) linha.repetir('*', static_cast<std::size_t>(largura));
}

/// "NaN", "Infinity" or "-Infinity"; empty for finite values.
std::string_view nao_finito(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
  return {};
}

/// Exponent of a sci or dfrac field: letter, sign and two digits up to 99,
/// sign and three digits with no letter from 100 on.
char* escrever_expoente(char* p, int e, char letra) {
  if (e >= -99 && e <= 99) *p++ = letra;
  *p++ = e < 0 ? '-' : '+';
  int m = e < 0 ? -e : e;
  if (m > 99) *p++ = static_cast<char>('0' + m / 100);
  *p++ = static_cast<char>('0' + (m / 10) % 10);
  *p++ = static_cast<char>('0' + m % 10);
  return p;
}

/// Decimal digits of |v| rounded to `digitos` significant digits, from the
/// exact binary value, and the decimal exponent of the first digit.
struct Digitos {
  bool negativo;
  int expoente;
  std::size_t n;  // digits written to the buffer
};

Digitos decompor(double v, int digitos, char* buffer, std::size_t capacidade) {
  if (DigitosDecimais d; digitos_rapidos(v, digitos, d)) {
    escrever_digitos(buffer, d.m, digitos);
    return {v < 0, d.expoente, static_cast<std::size_t>(digitos)};
  }
  // to_chars gives d.ddde+XX; the digits are copied to the front of buffer.
  char* fim = std::to_chars(buffer, buffer + capacidade, v, std::chars_format::scientific,
                            digitos - 1)
                  .ptr;
  Digitos r{false, 0, 0};
  char* p = buffer;
  if (*p == '-') {
    r.negativo = true;
    ++p;
  }
  char* e = static_cast<char*>(std::memchr(p, 'e', static_cast<std::size_t>(fim - p)));
  std::from_chars(e + (e[1] == '+' ? 2 : 1), fim, r.expoente);
  for (char* q = p; q < e; ++q)
    if (*q != '.') buffer[r.n++] = *q;
  if (v == 0) r.expoente = 0;
  return r;
}

/// A heap buffer only for fields wider than any the program describes.
struct Rascunho {
  char local[kCampoMaximo + 64];
  std::string grande;
  char* obter(std::size_t n) {
    if (n <= sizeof local) return local;
    grande.resize(n);
    return grande.data();
  }
};

void campo_sci(Linha& linha, int w, int d, double v) {
  if (std::string_view s = nao_finito(v); !s.empty()) return campo(linha, w, s);
  if (d < 0) d = 0;
  bool negativo = std::signbit(v);
  // Shortest possible text: sign, digit, point, d digits, four for the exponent.
  if (static_cast<long long>(negativo) + 2 + d + 4 > w) return asteriscos(linha, w);
  if (DigitosDecimais x; d == 4 && digitos_rapidos(v, 5, x)) {
    // The time-history row: d.ddddE+XX from the five rounded digits.
    char b[16];
    char* p = b;
    if (negativo) *p++ = '-';
    escrever_digitos(p + 1, x.m, 5);
    p[0] = p[1];
    p[1] = '.';
    p = escrever_expoente(p + 6, x.expoente, 'E');
    return campo(linha, w, std::string_view(b, static_cast<std::size_t>(p - b)));
  }
  if (d >= 1 && d <= 40) {
    // The time-history row goes this way: to_chars already writes
    // d.dddde+XX, which only needs its exponent letter changed, or dropped
    // for a three-digit exponent.
    char b[64];
    char* fim = std::to_chars(b, b + sizeof b, v, std::chars_format::scientific, d).ptr;
    char* e = fim - 4;
    if (*e != 'e') {
      --e;
      std::memmove(e, e + 1, 4);
      --fim;
    } else {
      *e = 'E';
    }
    return campo(linha, w, std::string_view(b, static_cast<std::size_t>(fim - b)));
  }
  Rascunho r;
  std::size_t cap = static_cast<std::size_t>(d) + 40;
  char* digitos = r.obter(2 * cap);
  Digitos x = decompor(v, d + 1, digitos, cap);
  char* texto = digitos + cap;
  char* p = texto;
  if (x.negativo) *p++ = '-';
  *p++ = digitos[0];
  *p++ = '.';
  std::memcpy(p, digitos + 1, static_cast<std::size_t>(d));
  p += d;
  p = escrever_expoente(p, x.expoente, 'E');
  campo(linha, w, std::string_view(texto, static_cast<std::size_t>(p - texto)));
}

void campo_dfrac(Linha& linha, int w, int d, double v) {
  if (std::string_view s = nao_finito(v); !s.empty()) return campo(linha, w, s);
  if (d < 0) d = 0;
  bool negativo = std::signbit(v);
  // Without the leading 0: sign, point, d digits, four for the exponent.
  if (static_cast<long long>(negativo) + 1 + d + 4 > w) return asteriscos(linha, w);
  Rascunho r;
  std::size_t cap = static_cast<std::size_t>(d) + 40;
  char* digitos = r.obter(2 * cap);
  Digitos x = decompor(v, d > 0 ? d : 1, digitos, cap);
  int expoente = v == 0 ? 0 : x.expoente + 1;
  char* texto = digitos + cap;
  char* p = texto;
  if (x.negativo) *p++ = '-';
  *p++ = '0';
  *p++ = '.';
  std::memcpy(p, digitos, static_cast<std::size_t>(d));
  p += d;
  p = escrever_expoente(p, expoente, 'D');
  std::size_t n = static_cast<std::size_t>(p - texto);
  if (n == static_cast<std::size_t>(w) + 1) {
    // One column too wide: the 0 before the point goes.
    char* zero = texto + (x.negativo ? 1 : 0);
    std::memmove(zero, zero + 1, n - static_cast<std::size_t>(zero + 1 - texto));
    --n;
  }
  campo(linha, w, std::string_view(texto, n));
}

void campo_inteiro(Linha& linha, int w, std::int32_t v) {
  char buffer[16];
  char* fim = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
  campo(linha, w, std::string_view(buffer, static_cast<std::size_t>(fim - buffer)));
}

double como_real(const ValorRegistro& v) {
  return v.tipo == ValorRegistro::Tipo::inteiro ? static_cast<double>(v.i) : v.r;
}

/// Carries out items [inicio, fim); returns false once a value item found no
/// value left, which ends the whole description.
bool processar(Descricao itens, std::size_t inicio, std::size_t fim, Valores valores,
               std::size_t& proximo, Linha& linha) {
  for (std::size_t k = inicio; k < fim; ++k) {
    const ItemRegistro& item = itens[k];
    switch (item.tipo) {
      case Tipo::inteiro:
      case Tipo::sci:
      case Tipo::dfrac:
      case Tipo::texto: {
        if (proximo >= valores.size()) return false;
        const ValorRegistro& v = valores[proximo++];
        if (item.tipo == Tipo::texto) {
          if (v.tipo == ValorRegistro::Tipo::texto) linha.escrever(v.t);
        } else if (v.tipo == ValorRegistro::Tipo::texto) {
          asteriscos(linha, item.largura);  // a text cannot fill a number field
        } else if (item.tipo == Tipo::inteiro) {
          if (v.tipo == ValorRegistro::Tipo::inteiro) campo_inteiro(linha, item.largura, v.i);
          else asteriscos(linha, item.largura);
        } else if (item.tipo == Tipo::sci) {
          campo_sci(linha, item.largura, item.decimais, como_real(v));
        } else {
          campo_dfrac(linha, item.largura, item.decimais, como_real(v));
        }
        break;
      }
      case Tipo::literal:
        linha.escrever(item.literal);
        break;
      case Tipo::col:
        linha.coluna(item.largura);
        break;
      case Tipo::skip:
        linha.avancar(item.largura);
        break;
      case Tipo::nova_linha:
        linha.terminar();
        break;
      case Tipo::grupo: {
        // The group's items run up to its matching fim_grupo.
        std::size_t corpo = k + 1, final = corpo;
        for (int profundidade = 1; final < fim; ++final) {
          if (itens[final].tipo == Tipo::grupo) ++profundidade;
          if (itens[final].tipo == Tipo::fim_grupo && --profundidade == 0) break;
        }
        for (int vez = 0; vez < item.largura; ++vez)
          if (!processar(itens, corpo, final, valores, proximo, linha)) return false;
        k = final;
        break;
      }
      case Tipo::fim_grupo:
        break;
    }
  }
  return true;
}

/// The 24-column real of a free record: fixed point with 15 significant
/// digits and five blanks after it for magnitudes from 0.1 up to 1e15,
/// exponent form otherwise.
void real_livre(Linha& linha, double v) {
  if (std::string_view s = nao_finito(v); !s.empty()) return campo(linha, 24, s);
  char digitos[64];
  Digitos x = decompor(v, 15, digitos, sizeof digitos);
  char texto[40];
  char* p = texto;
  if (x.negativo) *p++ = '-';
  if (v != 0 && x.expoente >= -1 && x.expoente <= 14) {
    if (x.expoente == -1) {
      *p++ = '0';
      *p++ = '.';
      std::memcpy(p, digitos, 15);
      p += 15;
    } else {
      std::size_t inteiros = static_cast<std::size_t>(x.expoente) + 1;
      std::memcpy(p, digitos, inteiros);
      p += inteiros;
      *p++ = '.';
      std::memcpy(p, digitos + inteiros, 15 - inteiros);
      p += 15 - inteiros;
    }
    campo(linha, 19, std::string_view(texto, static_cast<std::size_t>(p - texto)));
    linha.repetir(' ', 5);
    return;
  }
  // The exponent form shows one digit more: d.ddddddddddddddd (16 in all).
  x = decompor(v, 16, digitos, sizeof digitos);
  *p++ = digitos[0];
  *p++ = '.';
  std::memcpy(p, digitos + 1, 15);
  p += 15;
  *p++ = 'E';
  *p++ = x.expoente < 0 ? '-' : '+';
  int m = x.expoente < 0 ? -x.expoente : x.expoente;
  *p++ = static_cast<char>('0' + m / 100);
  *p++ = static_cast<char>('0' + (m / 10) % 10);
  *p++ = static_cast<char>('0' + m % 10);
  campo(linha, 24, std::string_view(texto, static_cast<std::size_t>(p - texto)));
}

}  // namespace

namespace {

/// Fields of a record written straight into the destination.
constexpr std::size_t kCamposSimples = 32;

/// A record of integer and sci(w, 4) fields only, one value of its field's
/// kind to each, every real finite and on the five-digit path with an exponent
/// of two digits: the time-history row. Written at once, without the general
/// walk over the description; anything else (another item, a value the fast
/// digits decline, a field too narrow for its text) is left to that walk, and
/// nothing is appended. Returns whether the record was written.
bool anexar_simples(std::string& destino, Descricao descricao, Valores valores) {
  if (descricao.size() != valores.size() || descricao.size() > kCamposSimples) return false;
  char b[kCamposSimples * kCampoCurto + 2];
  char* p = b;
  for (std::size_t k = 0; k < descricao.size(); ++k) {
    const ItemRegistro& item = descricao[k];
    const ValorRegistro& v = valores[k];
    if (item.largura <= 0 || static_cast<std::size_t>(item.largura) > kCampoCurto) return false;
    const std::size_t w = static_cast<std::size_t>(item.largura);
    char t[16];
    std::size_t n = 0;
    if (item.tipo == Tipo::inteiro && v.tipo == ValorRegistro::Tipo::inteiro) {
      n = static_cast<std::size_t>(std::to_chars(t, t + sizeof t, v.i).ptr - t);
    } else if (item.tipo == Tipo::sci && item.decimais == 4 &&
               v.tipo == ValorRegistro::Tipo::real) {
      DigitosDecimais x;
      if (!std::isfinite(v.r) || !digitos_rapidos(v.r, 5, x)) return false;
      if (x.expoente < -99 || x.expoente > 99) return false;
      char* q = t;
      if (std::signbit(v.r)) *q++ = '-';
      escrever_digitos(q + 1, x.m, 5);
      q[0] = q[1];
      q[1] = '.';
      q = escrever_expoente(q + 6, x.expoente, 'E');
      n = static_cast<std::size_t>(q - t);
    } else {
      return false;
    }
    if (n > w) return false;
    for (std::size_t j = n; j < w; ++j) *p++ = ' ';
    for (std::size_t j = 0; j < n; ++j) *p++ = t[j];
  }
  *p++ = '\r';
  *p++ = '\n';
  destino.append(b, static_cast<std::size_t>(p - b));
  return true;
}

}  // namespace

void anexar_registro(std::string& destino, Descricao descricao, Valores valores) {
  if (anexar_simples(destino, descricao, valores)) return;
  Linha linha(destino);
  std::size_t proximo = 0;
  processar(descricao, 0, descricao.size(), valores, proximo, linha);
  linha.terminar();
}

void anexar_livre(std::string& destino, Valores valores) {
  Linha linha(destino);
  linha.escrever(" ", 1);
  for (const ValorRegistro& v : valores) {
    switch (v.tipo) {
      case ValorRegistro::Tipo::texto:
        linha.escrever(v.t);
        break;
      case ValorRegistro::Tipo::inteiro:
        campo_inteiro(linha, 12, v.i);
        break;
      case ValorRegistro::Tipo::real:
        real_livre(linha, v.r);
        break;
    }
  }
  linha.terminar();
}

void escrever_registro(Saida& saida, Descricao descricao, Valores valores) {
  anexar_registro(saida.buffer(), descricao, valores);
  saida.registro_concluido();
}

void escrever_registro(Saida& saida, Descricao descricao,
                       std::initializer_list<ValorRegistro> valores) {
  escrever_registro(saida, descricao, Valores(valores.begin(), valores.size()));
}

void escrever_livre(Saida& saida, std::initializer_list<ValorRegistro> valores) {
  anexar_livre(saida.buffer(), Valores(valores.begin(), valores.size()));
  saida.registro_concluido();
}

std::string formatar_texto(std::size_t comprimento, Descricao descricao,
                           std::initializer_list<ValorRegistro> valores) {
  std::string linhas;
  anexar_registro(linhas, descricao, Valores(valores.begin(), valores.size()));
  std::string r = linhas.substr(0, linhas.find("\r\n"));
  r.resize(comprimento, ' ');
  return r;
}

std::string_view aparar(std::string_view texto) {
  std::size_t inicio = texto.find_first_not_of(' ');
  if (inicio == std::string_view::npos) return {};
  std::size_t fim = texto.find_last_not_of(' ');
  return texto.substr(inicio, fim - inicio + 1);
}
