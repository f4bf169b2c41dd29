#include "sweep/arquivo_varredura.h"

#include <cmath>

#include "platform/arquivo_texto.h"
#include "text/erro.h"
#include "text/lexico.h"
#include "text/unidades.h"

namespace {

bool letra_de_nome(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
/// A value starts like a number (or like the bracketed interval of a
/// target); any other item starts the comment.
bool comeca_valor(char c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == '[';
}

class Leitura {
 public:
  Leitura(const std::string& arquivo, int linha) : arquivo_(arquivo), linha_(linha) {}

  [[noreturn]] void falhar(std::string_view campo, std::string motivo,
                           std::string_view texto = {}) const {
    throw ErroES(ErroES::Tipo::entrada, arquivo_, linha_, std::string(campo),
                 std::move(motivo), std::string(texto));
  }

  double real(std::string_view campo, std::string_view item) const {
    double v = 0;
    if (const char* falha = falha_real(item, v)) falhar(campo, falha, item);
    return v;
  }

  std::int32_t inteiro(std::string_view campo, std::string_view item) const {
    std::int32_t v = 0;
    if (const char* falha = falha_inteiro(item, v)) falhar(campo, falha, item);
    return v;
  }

  int linha() const { return linha_; }

 private:
  const std::string& arquivo_;
  int linha_;
};

std::string_view nome(std::string_view& s) {
  std::size_t i = 0;
  while (i < s.size() && letra_de_nome(s[i])) ++i;
  std::string_view n = s.substr(0, i);
  s = sem_brancos_iniciais(s.substr(i));
  return n;
}

/// The values after '=', up to a slash, the end of the line or the first
/// item that does not start like a number; for a choice field (`escolha`),
/// the first item that is not one of its names. In a real field (`real`),
/// a plain run of digits followed at once by a comma and a digit is a
/// decimal comma, refused: read as a list it would give 0 and 10 for
/// "0,010". A unit right after the values is refused too, never read as the
/// comment.
std::vector<std::string_view> itens(const Leitura& l, std::string_view campo,
                                    std::string_view s, const CampoVarredura* escolha,
                                    bool real) {
  std::vector<std::string_view> r;
  std::size_t i = 0;
  for (;;) {
    while (i < s.size() && (branco(s[i]) || s[i] == ',')) ++i;
    if (i >= s.size() || s[i] == '/') return r;
    const std::size_t inicio = i;
    const std::string_view item = item_em(s, i);
    if (!escolha && !comeca_valor(item[0])) {
      // A unit of the one table, in any case: the values of a sweep file
      // are in Pa and m, and a unit read as the comment would leave a
      // pressure in bar taken as Pa.
      if (!r.empty() && unidade_de_comprimento_ou_pressao(item))
        l.falhar(campo, "unidade depois do valor: os valores sao em Pa e m, sem unidade", item);
      return r;
    }
    const std::string_view virgula = real ? virgula_decimal(s, inicio, i) : std::string_view();
    if (!virgula.empty())
      l.falhar(campo, "virgula decimal: use ponto (uma lista se separa por brancos ou por ', ')",
               virgula);
    // A word that is not a name starts the comment, but a value that starts
    // like a number is a wrong value, not a comment.
    if (escolha && valor_do_nome(*escolha, item) < 0 && !comeca_valor(item[0])) return r;
    r.push_back(item);
  }
}

/// Splits "a:b:c" at its colons.
std::vector<std::string_view> partes(std::string_view item) {
  std::vector<std::string_view> r;
  std::size_t inicio = 0;
  for (;;) {
    const std::size_t p = item.find(':', inicio);
    r.push_back(item.substr(inicio, p == std::string_view::npos ? p : p - inicio));
    if (p == std::string_view::npos) return r;
    inicio = p + 1;
  }
}

/// Appends the values of one item of a field's list: a value, or de:ate:n.
void valores_do_item(const Leitura& l, const CampoVarredura& campo, std::string_view item,
                     std::vector<double>& valores) {
  const std::string_view nome_campo = campo.nome;
  if (campo.modelo) {
    const int v = valor_do_nome(campo, item);
    if (v < 0) l.falhar(nome_campo, "modelo desconhecido (gas ou mistura)", item);
    valores.push_back(v);
    return;
  }
  if (item.find(':') == std::string_view::npos) {
    valores.push_back(campo_real(campo) ? l.real(nome_campo, item)
                                 : static_cast<double>(l.inteiro(nome_campo, item)));
    return;
  }
  const std::vector<std::string_view> p = partes(item);
  if (p.size() != 3) l.falhar(nome_campo, "intervalo ilegivel, a forma e de:ate:n", item);
  const std::int32_t n = l.inteiro(nome_campo, p[2]);
  if (n < 1) l.falhar(nome_campo, "intervalo de:ate:n com n menor que 1", item);
  if (n > kMaximoCasos) l.falhar(nome_campo, "mais de 10000000 casos", item);
  if (campo_real(campo)) {
    const double de = l.real(nome_campo, p[0]);
    const double ate = l.real(nome_campo, p[1]);
    // Both ends exactly as written; the others evenly spaced between them.
    for (std::int32_t k = 0; k < n; ++k) {
      if (k == 0) {
        valores.push_back(de);
      } else if (k == n - 1) {
        valores.push_back(ate);
      } else {
        const double t = static_cast<double>(k) / static_cast<double>(n - 1);
        double v = de + (ate - de) * static_cast<double>(k) / static_cast<double>(n - 1);
        // Ends near the largest reals overflow the span (ate - de) or its
        // multiple; weighed apart, the ends then have opposite signs and
        // their weighted sum cannot overflow (-1e308:1e308:3 has 0 between).
        if (!std::isfinite(v)) v = de * (1 - t) + ate * t;
        valores.push_back(v);
      }
    }
    return;
  }
  const std::int64_t de = l.inteiro(nome_campo, p[0]);
  const std::int64_t ate = l.inteiro(nome_campo, p[1]);
  for (std::int64_t k = 0; k < n; ++k) {
    std::int64_t v = de;
    if (k > 0) {
      const std::int64_t passo = (ate - de) * k;
      if (passo % (n - 1) != 0)
        l.falhar(nome_campo, "os valores de de:ate:n nao sao todos inteiros", item);
      v = de + passo / (n - 1);
    }
    valores.push_back(static_cast<double>(v));
  }
}

/// The one value of an `alvo` or `limite` line.
double valor_unico(const Leitura& l, std::string_view campo,
                   const std::vector<std::string_view>& v, std::size_t maximo) {
  if (v.empty()) l.falhar(campo, kValorAusente);
  if (v.size() > maximo) l.falhar(campo, "valor a mais", v[maximo]);
  return l.real(campo, v[0]);
}

void ler_alvo(const Leitura& l, Varredura& var, std::string_view qual,
              const std::vector<std::string_view>& v, int& linha_alvo) {
  if (qual != "p_max") l.falhar("alvo", "alvo desconhecido (so ha alvo p_max)", qual);
  if (var.alvo) l.falhar("alvo", "alvo repetido (ja na linha " + std::to_string(linha_alvo) + ")");
  for (const EixoVarredura& e : var.eixos)
    if (e.campo->nome == "d_garganta")
      l.falhar("alvo", "o alvo resolve d_garganta, que ja varia na linha " + std::to_string(e.linha));
  AlvoPressao a;
  a.linha = l.linha();
  a.p_max = valor_unico(l, "alvo p_max", v, 2);
  if (v.size() == 2) {
    std::string_view intervalo = v[1];
    if (intervalo.size() >= 2 && intervalo.front() == '[' && intervalo.back() == ']')
      intervalo = intervalo.substr(1, intervalo.size() - 2);
    const std::vector<std::string_view> p = partes(intervalo);
    if (p.size() != 2) l.falhar("alvo p_max", "intervalo ilegivel, a forma e de:ate", v[1]);
    a.com_intervalo = true;
    a.de = l.real("alvo p_max", p[0]);
    a.ate = l.real("alvo p_max", p[1]);
    if (!(a.de > 0 && a.de < a.ate))
      l.falhar("alvo p_max", "intervalo de d_garganta invalido (precisa 0 < de < ate)", v[1]);
  }
  var.alvo = a;
  linha_alvo = l.linha();
}

void ler_limite(const Leitura& l, Varredura& var, std::string_view qual,
                const std::vector<std::string_view>& v) {
  std::optional<double>* limite = nullptr;
  if (qual == "p_max") limite = &var.limites.p_max;
  if (qual == "porta_garganta") limite = &var.limites.porta_garganta;
  if (qual == "fluxo_massa") limite = &var.limites.fluxo_massa;
  if (!limite)
    l.falhar("limite", "limite desconhecido (p_max, porta_garganta ou fluxo_massa)", qual);
  const std::string campo = "limite " + std::string(qual);
  if (*limite) l.falhar(campo, "limite repetido");
  *limite = valor_unico(l, campo, v, 1);
}

void ler_eixo(const Leitura& l, Varredura& var, std::string_view nome_campo,
              const std::vector<std::string_view>& v, int linha_alvo) {
  if (nome_campo == "titulo") l.falhar("titulo", "o titulo nao varia numa varredura");
  const CampoVarredura* campo = campo_por_nome(nome_campo);
  if (!campo) l.falhar("", "campo ou diretiva desconhecida", nome_campo);
  for (const EixoVarredura& e : var.eixos)
    if (e.campo == campo)
      l.falhar(nome_campo, "campo repetido (ja na linha " + std::to_string(e.linha) + ")");
  if (var.alvo && campo->nome == "d_garganta")
    l.falhar(nome_campo,
             "d_garganta nao varia: o alvo da linha " + std::to_string(linha_alvo) + " o resolve");
  if (v.empty()) l.falhar(nome_campo, kValorAusente);

  EixoVarredura eixo;
  eixo.campo = campo;
  eixo.linha = l.linha();
  for (std::string_view item : v) {
    valores_do_item(l, *campo, item, eixo.valores);
    if (static_cast<std::int64_t>(eixo.valores.size()) > kMaximoCasos)
      l.falhar(nome_campo, "mais de 10000000 casos", item);
  }
  const std::int64_t tamanho = static_cast<std::int64_t>(eixo.valores.size());
  // Both factors are at most 10^7: the product fits in 64 bits.
  var.casos *= tamanho;
  if (var.casos > kMaximoCasos)
    l.falhar(nome_campo, "mais de 10000000 casos (" + std::to_string(var.casos) + ")");
  var.eixos.push_back(std::move(eixo));
}

/// The sweep file is named on the command line, so a missing one is an
/// error, never created.
constexpr AberturaTexto kAberturaVarredura{false, "nao foi possivel abrir o arquivo da varredura",
                                           "e um diretorio, nao um arquivo"};

}  // namespace

Varredura ler_varredura(const std::string& caminho) {
  return ler_varredura(caminho, ler_arquivo_texto(caminho, kAberturaVarredura).conteudo);
}

Varredura ler_varredura(const std::string& nome_arquivo, std::string_view conteudo) {
  Varredura var;
  int linha_alvo = 0;
  LinhasTexto linhas(nome_arquivo, conteudo);
  std::string_view linha;
  while (linhas.proxima(linha)) {
    std::string_view s = sem_brancos_iniciais(linha);
    if (s.empty() || s[0] == '#') continue;

    const Leitura l(nome_arquivo, linhas.numero());
    const std::string_view original = s;
    const std::string_view palavra = nome(s);
    if (palavra.empty()) l.falhar("", "campo ou diretiva desconhecida", original);
    std::string_view qual;
    const bool diretiva = palavra == "alvo" || palavra == "limite";
    if (diretiva) {
      qual = nome(s);
      if (qual.empty()) l.falhar(palavra, "falta o nome depois de " + std::string(palavra), s);
    }
    if (s.empty() || s[0] != '=')
      l.falhar(diretiva ? qual : palavra, "falta o '=' depois do nome", s);
    const CampoVarredura* campo = diretiva ? nullptr : campo_por_nome(palavra);
    const CampoVarredura* escolha = campo && campo->modelo ? campo : nullptr;
    // The targets and limits are reals; an unknown field is told as such.
    const bool real = diretiva || (campo && campo->real);
    const std::string campo_msg =
        palavra == "alvo" || palavra == "limite" ? std::string(palavra) + " " + std::string(qual)
                                                 : std::string(palavra);
    const std::vector<std::string_view> v = itens(l, campo_msg, s.substr(1), escolha, real);
    if (palavra == "alvo") {
      ler_alvo(l, var, qual, v, linha_alvo);
    } else if (palavra == "limite") {
      ler_limite(l, var, qual, v);
    } else {
      ler_eixo(l, var, palavra, v, linha_alvo);
    }
  }
  return var;
}
