#include "varredura_python.h"

#include <pybind11/numpy.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corrida_python.h"
#include "entrada_python.h"
#include "input/motor.h"
#include "platform/processador.h"
#include "sweep/arquivo_varredura.h"
#include "sweep/campos.h"
#include "sweep/csv.h"
#include "sweep/preparacao.h"
#include "sweep/varredura.h"
#include "text/saida.h"

namespace {

using Tipo = TipoColuna;

/// The type of a column of the sweep's table, by its name: the case number
/// is an integer, a varying field is as entrada.txt has it (the model by its
/// name), every other column as the CSV's list of columns says. A column
/// this does not know is a real if every value reads as one, else text.
Tipo tipo_da_coluna(std::string_view nome) {
  if (nome == "caso") return Tipo::inteiro;
  if (const CampoVarredura* c = campo_por_nome(nome)) {
    if (c->modelo) return Tipo::texto;
    return campo_real(*c) ? Tipo::real : Tipo::inteiro;
  }
  for (const ColunaVarredura& c : kColunasVarredura)
    if (c.nome == nome) return c.tipo;
  return Tipo::real;
}

std::vector<std::string_view> separar(std::string_view linha) {
  std::vector<std::string_view> campos;
  for (;;) {
    const std::size_t virgula = linha.find(',');
    campos.push_back(linha.substr(0, virgula));
    if (virgula == std::string_view::npos) return campos;
    linha.remove_prefix(virgula + 1);
  }
}

template <class T>
bool ler_numero(std::string_view texto, T& valor) {
  const char* fim = texto.data() + texto.size();
  const std::from_chars_result r = std::from_chars(texto.data(), fim, valor);
  return r.ec == std::errc() && r.ptr == fim;
}

/// One column of values as text, made into a numpy array of its type, or a
/// list of str. An empty cell (the figures of a case without memory) is NaN,
/// as pandas.read_csv reads it, and an integer column holding one becomes
/// float64, as it does there.
py::object coluna(std::string_view nome, const std::vector<std::string_view>& textos) {
  Tipo tipo = tipo_da_coluna(nome);
  const std::size_t n = textos.size();
  bool com_vazias = false;
  for (std::string_view t : textos) com_vazias = com_vazias || t.empty();
  if (tipo == Tipo::inteiro && !com_vazias) {
    py::array_t<std::int64_t> a(static_cast<py::ssize_t>(n));
    std::int64_t* d = a.mutable_data();
    bool todos = true;
    for (std::size_t k = 0; k < n && todos; ++k) todos = ler_numero(textos[k], d[k]);
    if (todos) return a;
  } else if (tipo != Tipo::texto) {
    // The table's reals are the shortest decimals that read back to the
    // same doubles, and from_chars reads them so ("nan", "inf" and "-inf"
    // included).
    py::array_t<double> a(static_cast<py::ssize_t>(n));
    double* d = a.mutable_data();
    bool todos = true;
    for (std::size_t k = 0; k < n && todos; ++k)
      todos = textos[k].empty() ? (d[k] = std::nan(""), true) : ler_numero(textos[k], d[k]);
    if (todos) return a;
  }
  py::list l(n);
  for (std::size_t k = 0; k < n; ++k) l[k] = py::str(textos[k].data(), textos[k].size());
  return l;
}

/// The table's CSV text (UTF-8, LF, a header line) as a DataFrame with its
/// columns in order.
py::object quadro(const std::string& csv) {
  std::vector<std::string_view> linhas;
  std::string_view resto = csv;
  while (!resto.empty()) {
    const std::size_t lf = resto.find('\n');
    linhas.push_back(resto.substr(0, lf));
    if (lf == std::string_view::npos) break;
    resto.remove_prefix(lf + 1);
  }
  const std::vector<std::string_view> nomes = separar(linhas.at(0));
  std::vector<std::vector<std::string_view>> valores(nomes.size());
  for (std::size_t k = 1; k < linhas.size(); ++k) {
    const std::vector<std::string_view> campos = separar(linhas[k]);
    if (campos.size() != nomes.size())
      throw std::runtime_error("motor_sim: linha " + std::to_string(k + 1) +
                               " da tabela da varredura com colunas a mais ou a menos");
    for (std::size_t c = 0; c < nomes.size(); ++c) valores[c].push_back(campos[c]);
  }
  py::dict dados;
  py::list ordem;
  for (std::size_t c = 0; c < nomes.size(); ++c) {
    const py::str nome(nomes[c].data(), nomes[c].size());
    dados[nome] = coluna(nomes[c], valores[c]);
    ordem.append(nome);
  }
  return py::module_::import("pandas").attr("DataFrame")(dados, py::arg("columns") = ordem);
}

bool e_texto_da_varredura(py::handle objeto, std::string& texto) {
  if (!PyUnicode_Check(objeto.ptr())) return false;
  texto = objeto.cast<std::string>();
  return texto.find_first_of("\n\r=") != std::string::npos;
}

}  // namespace

py::object varrer(py::handle texto_ou_caminho, py::handle processos, py::handle entrada,
                  py::handle tabela, const std::string& modelo, py::handle motor) {
  // Everything read and checked as the program does it, before any case runs.
  PedidoVarredura pedido;
  std::string texto, caminho;
  if (e_texto_da_varredura(texto_ou_caminho, texto)) {
    pedido.arquivo = "varredura";
    pedido.texto = std::move(texto);
  } else if (caminho_de(texto_ou_caminho, caminho)) {
    pedido.arquivo = caminho;
  } else {
    throw py::type_error("varrer: o texto de uma varredura ou o caminho do seu arquivo");
  }

  int threads = 0;
  if (!processos.is_none()) {
    if (PyBool_Check(processos.ptr()) || !PyLong_Check(processos.ptr()))
      throw py::value_error("processos: um inteiro, 1 ou mais");
    const long long n = processos.cast<long long>();
    if (n < 1 || n > 1 << 20) throw py::value_error("processos: um inteiro, 1 ou mais");
    threads = static_cast<int>(n);
  }

  pedido.modelo = modelo_de_nome(modelo);
  if (!entrada.is_none() && !motor.is_none())
    throw py::value_error("varrer: entrada= ou motor=, um dos dois");
  // Where tabela_pq.txt is read from when a case needs it and no table is
  // given: beside the file read, or the working directory for a dict.
  std::string pasta = ".";
  if (!motor.is_none() && py::isinstance<DescricaoMotor>(motor)) {
    // A Motor of the module: swept as the file it would be written as.
    pedido.descricao = motor.cast<DescricaoMotor>();
  } else if (!motor.is_none()) {
    if (!caminho_de(motor, caminho))
      throw py::type_error(
          "motor: o caminho de um arquivo de motor ou de um .ric, ou um motor_sim.Motor");
    exigir_arquivo(caminho);
    pedido.arquivo_motor = caminho;
    pasta = pasta_de(caminho);
  } else if (!entrada.is_none() && PyDict_Check(entrada.ptr())) {
    pedido.parametros = ler_motor(entrada).parametros;
  } else {
    const py::object e = entrada.is_none() ? py::str(kArquivoParametros)
                                           : py::reinterpret_borrow<py::object>(entrada);
    if (!caminho_de(e, caminho))
      throw py::type_error(
          "entrada: um dict com os 22 campos de entrada.txt ou o caminho de um entrada.txt");
    exigir_arquivo(caminho);
    pedido.arquivo_parametros = caminho;
    pasta = pasta_de(caminho);
  }
  pedido.ler_tabela = [&](bool necessaria) { return ler_tabela_se(necessaria, pasta, tabela); };
  Avisos avisos;
  const VarreduraPreparada v = preparar_varredura(pedido, avisos);

  // The program's budget: no more threads than the address space has room
  // for. A thread that glibc cannot give its thread-local data ends the
  // whole interpreter, so they are not left to fail.
  const CasosDaParte casos = casos_da_parte(v.varredura.casos, 1, 1);
  threads = static_cast<int>(threads_da_varredura(threads, casos.quantos, avisos));
  Saida csv = Saida::memoria();
  ResumoVarredura resumo;
  {
    py::gil_scoped_release sem_gil;
    resumo = rodar_varredura(v.base, v.tabela ? &*v.tabela : nullptr, v.varredura, casos,
                             threads, csv, EscritaVarredura{});
  }
  avisos_do_resumo(resumo, v.base, v.varredura, pedido.arquivo, avisos);
  py::object q = quadro(csv.buffer());
  py::list lista;
  for (const std::string& a : avisos.linhas) lista.append(texto_python(a));
  q.attr("attrs")["avisos"] = lista;
  q.attr("attrs")["sem_memoria"] = resumo.sem_memoria;
  q.attr("attrs")["sozinhos"] = resumo.sozinhos;
  return q;
}
