#include "input/leitor.h"

#include <utility>

#include "text/erro.h"
#include "text/numeros.h"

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

}  // namespace

LeitorValores::LeitorValores(std::string nome, std::string conteudo)
    : LeitorValores(std::move(nome), std::move(conteudo), false) {}

LeitorValores::LeitorValores(std::string nome, std::string conteudo, bool criado_vazio)
    : nome_(std::move(nome)),
      conteudo_(std::move(conteudo)),
      linhas_(nome_, conteudo_),
      criado_vazio_(criado_vazio) {}

LeitorValores LeitorValores::abrir(const std::string& caminho) {
  ArquivoTexto arquivo = ler_arquivo_texto(caminho, kAberturaEntrada);
  return LeitorValores(caminho, std::move(arquivo.conteudo), arquivo.criado_vazio);
}

void LeitorValores::falhar(std::string_view campo, std::string motivo, std::string_view texto) {
  throw ErroES(ErroES::Tipo::entrada, nome_, linha_, std::string(campo), std::move(motivo),
               std::string(texto));
}

bool LeitorValores::proxima_linha(std::string_view& linha) {
  if (!linhas_.proxima(linha)) return false;
  linha_ = linhas_.numero();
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
  LinhasTexto adiante = linhas_;
  std::string_view linha;
  while (n < maximo && adiante.proxima(linha))
    if (!sem_brancos_iniciais(linha).empty()) ++n;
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
