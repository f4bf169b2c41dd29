#include "entrada_python.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

#include "sweep/campos.h"
#include "text/erro.h"

namespace {

/// The name the messages give a motor passed as a dict.
constexpr const char* kNomeDict = "parametros";

[[noreturn]] void recusar(const std::string& campo, const std::string& motivo, py::handle valor) {
  throw py::value_error(std::string(kNomeDict) + "[\"" + campo + "\"]: " + motivo + " (" +
                        py::repr(valor).cast<std::string>() + ")");
}

double real_de(const std::string& campo, py::handle v) {
  // bool is an int to Python, but True is no dimension; a text is not read
  // as a number here, where the file's forms do not apply.
  if (PyBool_Check(v.ptr()) || PyUnicode_Check(v.ptr()) || PyBytes_Check(v.ptr()))
    recusar(campo, "um numero real", v);
  const double r = PyFloat_AsDouble(v.ptr());
  if (r == -1.0 && PyErr_Occurred()) {
    PyErr_Clear();
    recusar(campo, "um numero real de 64 bits", v);
  }
  // entrada.txt cannot hold NaN or an infinity: its reader refuses both.
  if (!std::isfinite(r)) recusar(campo, "um numero real finito", v);
  return r;
}

std::int32_t inteiro_de(const std::string& campo, py::handle v) {
  if (PyBool_Check(v.ptr()) || !(PyLong_Check(v.ptr()) || PyIndex_Check(v.ptr())))
    recusar(campo, "um inteiro", v);
  py::object indice = py::reinterpret_steal<py::object>(PyNumber_Index(v.ptr()));
  if (!indice) throw py::error_already_set();
  int estouro = 0;
  const long long n = PyLong_AsLongLongAndOverflow(indice.ptr(), &estouro);
  if (estouro != 0 || n < std::numeric_limits<std::int32_t>::min() ||
      n > std::numeric_limits<std::int32_t>::max())
    recusar(campo, "um inteiro de 32 bits", v);
  return static_cast<std::int32_t>(n);
}

std::string titulo_de(py::handle v) {
  if (PyBytes_Check(v.ptr())) return v.cast<std::string>();
  if (!PyUnicode_Check(v.ptr())) recusar("titulo", "um texto (str ou bytes)", v);
  // The files are ISO 8859-1: each character of the title is one byte.
  PyObject* bytes = PyUnicode_AsLatin1String(v.ptr());
  if (!bytes) {
    PyErr_Clear();
    recusar("titulo", "um texto de caracteres ISO 8859-1", v);
  }
  return py::reinterpret_steal<py::bytes>(bytes).cast<std::string>();
}

Parametros parametros_de_dict(py::dict d) {
  std::array<bool, kNumeroCampos> dado{};
  Parametros p;
  for (auto [chave, valor] : d) {
    if (!PyUnicode_Check(chave.ptr()))
      throw py::value_error(std::string(kNomeDict) +
                            ": chave que nao e texto: " + py::repr(chave).cast<std::string>());
    const std::string nome = chave.cast<std::string>();
    std::size_t campo = 0;
    while (campo < kNumeroCampos && kNomesCampos[campo] != nome) ++campo;
    if (campo == kNumeroCampos)
      throw py::value_error(std::string(kNomeDict) + ": campo desconhecido \"" + nome +
                            "\"; os campos sao os de entrada.txt (motor_sim.CAMPOS)");
    dado[campo] = true;
    if (campo == kCampoTitulo) {
      p.titulo = titulo_de(valor);
      continue;
    }
    // Every field but the title, each a real or an integer, as a sweep
    // varies them.
    const CampoVarredura& c = *campo_por_nome(nome);
    if (c.real) {
      p.*c.real = real_de(nome, valor);
    } else {
      p.*c.inteiro = inteiro_de(nome, valor);
    }
  }
  std::string faltam;
  for (std::size_t c = 0; c < kNumeroCampos; ++c) {
    if (dado[c]) continue;
    if (!faltam.empty()) faltam += ", ";
    faltam += kNomesCampos[c];
  }
  if (!faltam.empty())
    throw py::value_error(std::string(kNomeDict) + ": faltam os campos " + faltam);
  // As the reader keeps it: 128 characters, blank-padded, the rest cut.
  p.titulo.resize(kComprimentoTitulo, ' ');
  verificar_titulo(p.titulo, kNomeDict, 0);
  return p;
}

double real_da_linha(py::handle v, std::size_t linha, const char* nome) {
  if (PyBool_Check(v.ptr()) || PyUnicode_Check(v.ptr()) || PyBytes_Check(v.ptr()))
    throw py::value_error("tabela, linha " + std::to_string(linha) + " (" + nome +
                          "): um numero real");
  const double r = PyFloat_AsDouble(v.ptr());
  if (r == -1.0 && PyErr_Occurred()) {
    PyErr_Clear();
    throw py::value_error("tabela, linha " + std::to_string(linha) + " (" + nome +
                          "): um numero real");
  }
  if (!std::isfinite(r))
    throw py::value_error("tabela, linha " + std::to_string(linha) + " (" + nome +
                          "): um numero real finito");
  return r;
}

TabelaPQ tabela_de_linhas(py::handle objeto) {
  if (!PySequence_Check(objeto.ptr()))
    throw py::value_error("tabela: o caminho de um tabela_pq.txt ou uma lista de linhas (p, n, a)");
  const py::sequence linhas = py::reinterpret_borrow<py::sequence>(objeto);
  const std::size_t quantas = py::len(linhas);
  if (quantas == 0) throw py::value_error("tabela: nenhuma linha");
  if (quantas > static_cast<std::size_t>(kMaximoLinhasTabela))
    throw py::value_error("tabela: mais de " + std::to_string(kMaximoLinhasTabela) + " linhas");
  TabelaPQ t;
  for (std::size_t k = 0; k < quantas; ++k) {
    const py::object linha = linhas[k];
    if (!PySequence_Check(linha.ptr()) || PyUnicode_Check(linha.ptr()) || py::len(linha) != 3)
      throw py::value_error("tabela, linha " + std::to_string(k + 1) +
                            ": tres numeros (p em Pa, n, a)");
    const py::sequence s = py::reinterpret_borrow<py::sequence>(linha);
    t.p_tab.push_back(real_da_linha(s[0], k + 1, "p"));
    t.n_tab.push_back(real_da_linha(s[1], k + 1, "n"));
    t.a_tab.push_back(real_da_linha(s[2], k + 1, "a"));
  }
  t.n_linhas = static_cast<std::int32_t>(quantas);
  return t;
}

}  // namespace

std::string pasta_de(const std::string& caminho) {
  const std::size_t barra = caminho.rfind('/');
  if (barra == std::string::npos) return ".";
  return barra == 0 ? "/" : caminho.substr(0, barra);
}

bool caminho_de(py::handle objeto, std::string& caminho) {
  if (!(PyUnicode_Check(objeto.ptr()) || PyBytes_Check(objeto.ptr()) ||
        py::hasattr(objeto, "__fspath__")))
    return false;
  caminho = py::module_::import("os").attr("fsencode")(objeto).cast<std::string>();
  return true;
}

py::str texto_python(const std::string& linha) {
  const Py_ssize_t n = static_cast<Py_ssize_t>(linha.size());
  PyObject* s = PyUnicode_DecodeUTF8(linha.data(), n, nullptr);
  if (!s) {
    PyErr_Clear();
    s = PyUnicode_DecodeLatin1(linha.data(), n, nullptr);
  }
  return py::reinterpret_steal<py::str>(s);
}

void exigir_arquivo(const std::string& caminho) {
  struct stat info;
  // lstat: a dangling symbolic link is left to the reader, which refuses it
  // in its own words and creates nothing.
  if (::lstat(caminho.c_str(), &info) != 0 && errno == ENOENT)
    throw ErroES(ErroES::Tipo::entrada, caminho, 0, "",
                 std::string("nao foi possivel abrir o arquivo: ") + std::strerror(ENOENT));
}

EntradaLida ler_motor(py::handle objeto) {
  EntradaLida m;
  std::string caminho;
  if (PyDict_Check(objeto.ptr())) {
    m.parametros = parametros_de_dict(py::reinterpret_borrow<py::dict>(objeto));
    m.pasta = ".";
  } else if (caminho_de(objeto, caminho)) {
    exigir_arquivo(caminho);
    m.parametros = ler_parametros(caminho, m.avisos);
    m.pasta = pasta_de(caminho);
  } else {
    throw py::type_error(
        "parametros: um dict com os 22 campos de entrada.txt ou o caminho de um entrada.txt");
  }
  return m;
}

std::optional<TabelaPQ> ler_tabela_se(bool necessaria, const std::string& pasta,
                                      py::handle tabela) {
  std::string caminho;
  if (tabela.is_none()) {
    if (!necessaria) return std::nullopt;
    caminho = pasta == "." ? std::string(kArquivoTabela) : pasta + "/" + kArquivoTabela;
  } else if (!caminho_de(tabela, caminho)) {
    // Rows are checked whether or not they are used, as a file would be read.
    TabelaPQ t = tabela_de_linhas(tabela);
    if (!necessaria) return std::nullopt;
    return t;
  }
  exigir_arquivo(caminho);
  TabelaPQ t = ler_tabela_pq(caminho);
  if (!necessaria) return std::nullopt;
  return t;
}

py::dict dict_de_parametros(const Motor& motor) {
  return conforme_motor(
      motor, [](const MotorEspecificado& m) { return dict_de_parametros(m); },
      [&](const DescricaoMotor& m) {
        ValoresEntrada v;
        v.titulo = m.titulo;
        v.d_garganta = m.bocal.d_garganta;
        v.d_externo = d_externo_do_motor(motor);
        v.d_alma = m.segmentos.empty() ? 0 : m.segmentos.front().d_alma;
        v.comprimento = comprimento_do_motor(motor);
        v.rho_p = m.propelente.rho;
        v.a = m.propelente.a;
        v.n = m.propelente.n;
        v.p_atm = m.p_atm;
        v.dt = m.dt;
        v.max_passos = m.max_passos;
        v.max_iter = m.max_iter;
        v.tol = m.tol;
        v.relax = m.relax;
        v.ho = m.ho;
        v.Cd = m.bocal.Cd;
        v.Et = m.propelente.embutido >= 0 ? m.propelente.Et : 1;
        v.prop = m.propelente.embutido;
        return dict_de_parametros(v);
      });
}

py::dict dict_de_parametros(const ValoresEntrada& p) {
  py::dict d;
  std::string titulo = p.titulo;
  titulo.erase(titulo.find_last_not_of(' ') + 1);
  d["titulo"] = py::reinterpret_steal<py::str>(
      PyUnicode_DecodeLatin1(titulo.data(), static_cast<Py_ssize_t>(titulo.size()), nullptr));
  for (std::size_t campo = kCampoTitulo + 1; campo < kNumeroCampos; ++campo) {
    const CampoVarredura& c = *campo_por_nome(kNomesCampos[campo]);
    if (c.real) {
      d[py::str(std::string(c.nome))] = p.*c.real;
    } else {
      d[py::str(std::string(c.nome))] = p.*c.inteiro;
    }
  }
  return d;
}
