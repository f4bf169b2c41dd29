#include "input/leitor.h"

#include <utility>

#include "text/erro.h"
#include "text/lexico.h"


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
  if (item.empty()) falhar(campo, std::string(kValorAusente) + " antes de ',' ou '/'", "");
  // "0,010": a comma typed for the decimal point, of which only the digits
  // before the comma are read.
  virgula_decimal_ = ::virgula_decimal(linha, 0, item.size());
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
  if (const char* falha = falha_inteiro(item, v)) falhar(campo, falha, item);
  return v;
}

double LeitorValores::ler_real(std::string_view campo) {
  std::string_view item = item_numerico(campo);
  double v = 0;
  if (const char* falha = falha_real(item, v)) falhar(campo, falha, item);
  return v;
}

std::string LeitorValores::ler_texto(std::string_view campo) {
  std::string_view linha = proxima_linha_preenchida(campo);
  char delimitador = linha[0];
  if (delimitador != '\'' && delimitador != '"') {
    std::string_view item = primeiro_item(linha);
    if (item.empty()) falhar(campo, std::string(kValorAusente) + " antes de ',' ou '/'", "");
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
          if (virgula) falhar(campos[lidos], std::string(kValorAusente) + " antes de ','", linha);
          virgula = true;
        }
        ++i;
      }
      if (i >= linha.size()) break;  // completed from the next line
      if (linha[i] == '/') falhar(campos[lidos], "'/' antes do valor", linha.substr(i));
      const std::string_view item = item_em(linha, i);
      if (const char* falha = falha_real(item, destino[lidos])) falhar(campos[lidos], falha, item);
      ++lidos;
    }
  }
}
