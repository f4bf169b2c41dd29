#include "varredura_python.h"

#include <pybind11/numpy.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corrida_python.h"
#include "entrada_python.h"
#include "platform/processador.h"
#include "sweep/arquivo_varredura.h"
#include "sweep/campos.h"
#include "sweep/varredura.h"
#include "text/saida.h"

namespace {

enum class Tipo { inteiro, real, texto };

/// The type of a column of the sweep's table, by its name: the case number
/// and the counts are integers, a varying field is as entrada.txt has it
/// (the model by its name), the designation, the end and the alerts are
/// text, every other figure a real. A column this does not know is a real if
/// every value reads as one, else text.
Tipo tipo_da_coluna(std::string_view nome) {
  if (nome == "caso" || nome == "passos" || nome == "avisos") return Tipo::inteiro;
  if (nome == "designacao" || nome == "fim" || nome == "alertas") return Tipo::texto;
  if (const CampoVarredura* c = campo_por_nome(nome)) {
    if (c->modelo) return Tipo::texto;
    return c->real ? Tipo::real : Tipo::inteiro;
  }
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
  const Tipo tipo = tipo_da_coluna(nome);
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
                  py::handle tabela, const std::string& modelo) {
  // Read everything, as the program does, before any case runs.
  std::string texto, caminho;
  Varredura varredura;
  if (e_texto_da_varredura(texto_ou_caminho, texto)) {
    varredura = ler_varredura("varredura", texto);
  } else if (caminho_de(texto_ou_caminho, caminho)) {
    varredura = ler_varredura(caminho);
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

  const ModeloCamara m = modelo_de_nome(modelo);
  MotorLido base = ler_motor(entrada.is_none() ? py::str(kArquivoParametros)
                                               : py::reinterpret_borrow<py::object>(entrada));
  base.parametros.modelo = m;
  // The table when the base motor or any case burns by it.
  bool usa_tabela = base.parametros.tab_pq == 1;
  for (const EixoVarredura& e : varredura.eixos)
    if (e.campo->nome == "tab_pq")
      for (double v : e.valores) usa_tabela = usa_tabela || v == 1;
  const std::optional<TabelaPQ> t = ler_tabela_se(usa_tabela, base.pasta, tabela);

  // The program's budget: no more threads than the address space has room
  // for. A thread that glibc cannot give its thread-local data ends the
  // whole interpreter, so they are not left to fail.
  const CasosDaParte casos = casos_da_parte(varredura.casos, 1, 1);
  threads = static_cast<int>(threads_da_varredura(threads, casos.quantos, base.avisos));
  Saida csv = Saida::memoria();
  ResumoVarredura resumo;
  {
    py::gil_scoped_release sem_gil;
    resumo = rodar_varredura(base.parametros, t ? &*t : nullptr, varredura, casos, threads, csv,
                             EscritaVarredura{});
  }
  if (resumo.sem_memoria > 0)
    avisar(base.avisos, aviso_sem_memoria(caminho.empty() ? std::string("varredura") : caminho,
                                          base.parametros, varredura, resumo));
  py::object q = quadro(csv.buffer());
  py::list avisos;
  for (const std::string& a : base.avisos.linhas) avisos.append(texto_python(a));
  q.attr("attrs")["avisos"] = avisos;
  q.attr("attrs")["sem_memoria"] = resumo.sem_memoria;
  q.attr("attrs")["sozinhos"] = resumo.sozinhos;
  return q;
}
