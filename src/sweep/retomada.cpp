#include "sweep/retomada.h"

#include "sweep/caso.h"
#include "sweep/csv.h"
#include "text/erro.h"

namespace {

/// The field after `inicio` up to the next comma (or the end).
std::string_view campo(std::string_view linha, std::size_t& inicio) {
  const std::size_t fim = linha.find(',', inicio);
  const std::string_view c =
      linha.substr(inicio, fim == std::string_view::npos ? std::string_view::npos : fim - inicio);
  inicio = fim == std::string_view::npos ? linha.size() + 1 : fim + 1;
  return c;
}

std::size_t virgulas(std::string_view s) {
  std::size_t n = 0;
  for (char c : s) n += c == ',';
  return n;
}

}  // namespace

Retomada verificar_retomada(const std::string& nome, std::string_view conteudo,
                            const Varredura& varredura, const CasosDaParte& casos) {
  const auto recusar = [&](int linha, const std::string& motivo, std::string_view texto) {
    throw ErroES(ErroES::Tipo::entrada, nome, linha, "",
                 motivo + "; --retomar so continua o arquivo desta varredura (apague-o ou rode "
                          "sem --retomar)",
                 std::string(texto));
  };
  Retomada r;
  const std::string cabecalho = cabecalho_csv(varredura);
  const std::size_t fim_cabecalho = conteudo.find('\n');
  if (fim_cabecalho == std::string_view::npos) {
    // Stopped before the header was out: nothing of it is kept.
    if (std::string_view(cabecalho).substr(0, conteudo.size()) != conteudo)
      recusar(1, "o cabecalho nao e o desta varredura", conteudo);
    return r;
  }
  if (conteudo.substr(0, fim_cabecalho + 1) != cabecalho)
    recusar(1, "o cabecalho nao e o desta varredura", conteudo.substr(0, fim_cabecalho));
  r.com_cabecalho = true;
  r.tamanho = fim_cabecalho + 1;
  const std::size_t colunas = virgulas(cabecalho);

  std::string esperado;
  for (int numero = 2;; ++numero) {
    const std::size_t inicio = r.tamanho;
    const std::size_t fim = conteudo.find('\n', inicio);
    if (fim == std::string_view::npos) break;  // a partial line, or the end
    const std::string_view linha = conteudo.substr(inicio, fim - inicio);
    if (r.escritos >= casos.quantos) recusar(numero, "linha alem do ultimo caso", linha);
    if (virgulas(linha) != colunas)
      recusar(numero, "a linha nao tem as colunas do cabecalho", linha);
    const std::int64_t caso = casos.primeiro + r.escritos * casos.passo;
    std::size_t p = 0;
    esperado = std::to_string(caso);
    if (campo(linha, p) != esperado)
      recusar(numero, "o caso desta linha deveria ser " + esperado, linha);
    for (std::size_t e = 0; e < varredura.eixos.size(); ++e) {
      esperado.clear();
      anexar_valor(esperado, *varredura.eixos[e].campo, valor_no_eixo(varredura, caso, e));
      if (campo(linha, p) != esperado)
        recusar(numero,
                std::string(varredura.eixos[e].campo->nome) + " do caso " +
                    std::to_string(caso) + " deveria ser " + esperado,
                linha);
    }
    r.inicio_ultima = inicio;
    r.tamanho = fim + 1;
    ++r.escritos;
  }
  return r;
}
