// import motor_sim: the program's simulation of one motor and its design
// sweeps, called from Python over the same library the program links. The
// numbers are the program's to the bit; the failures are the program's
// one-line messages, as exceptions; nothing reaches the disk unless asked.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "corrida_python.h"
#include "entrada_python.h"
#include "export/csv.h"
#include "assinaturas_python.h"
#include "motor_python.h"
#include "rocketpy_python.h"
#include "run/preparacao_corrida.h"
#include "sweep/csv.h"
#include "text/erro.h"
#include "text/versao.h"
#include "thermochemistry/desempenho.h"
#include "thermochemistry/especies.h"
#include "thermochemistry/ingredientes.h"
#include "varredura_python.h"

namespace {

// The exception classes, made once when the module is imported and kept
// for the life of the process, as the interpreter keeps the module.
PyObject* erro = nullptr;
PyObject* erro_entrada = nullptr;
PyObject* erro_saida = nullptr;
PyObject* erro_memoria = nullptr;

void lancar_erro(const ErroES& e) {
  PyObject* classe = e.tipo == ErroES::Tipo::entrada ? erro_entrada
                     : e.tipo == ErroES::Tipo::saida ? erro_saida
                                                     : erro_memoria;
  py::object excecao = py::reinterpret_borrow<py::object>(classe)(texto_python(e.what()));
  excecao.attr("arquivo") = texto_python(e.arquivo);
  excecao.attr("linha") = e.linha;
  excecao.attr("campo") = texto_python(e.campo);
  excecao.attr("motivo") = texto_python(e.motivo);
  excecao.attr("texto") = texto_python(e.texto);
  excecao.attr("codigo_saida") = e.codigo_saida();
  PyErr_SetObject(classe, excecao.ptr());
}

template <class T>
py::array_t<T> em_array(std::vector<T>&& valores) {
  // The array takes the vector's memory: a long history is not copied.
  auto* dono = new std::vector<T>(std::move(valores));
  py::capsule capsula(dono, [](void* p) { delete static_cast<std::vector<T>*>(p); });
  return py::array_t<T>(static_cast<py::ssize_t>(dono->size()), dono->data(), capsula);
}

py::str titulo_python(const Motor& p) {
  const std::string t = titulo_aparado(p);
  return py::reinterpret_steal<py::str>(
      PyUnicode_DecodeLatin1(t.data(), static_cast<Py_ssize_t>(t.size()), nullptr));
}

py::list lista(const std::vector<std::string>& linhas) {
  py::list l;
  for (const std::string& s : linhas) l.append(texto_python(s));
  return l;
}

/// What simular returns: the simulation in memory and its history as numpy
/// arrays, made once.
struct Resultado {
  CorridaPython corrida;
  py::dict historico;
};

Resultado* resultado_de(MotorLido motor, std::optional<TabelaPQ> t) {
  auto r = std::make_unique<Resultado>();
  {
    py::gil_scoped_release sem_gil;
    r->corrida = simular_em_memoria(std::move(motor), std::move(t));
  }
  ColunasHistorico& h = r->corrida.historico;
  std::size_t coluna = 0;
  const auto nome = [&] { return py::str(std::string(kColunasCsv[coluna++])); };
  r->historico[nome()] = em_array(std::move(h.i));
  for (std::vector<double>& reais : h.reais) r->historico[nome()] = em_array(std::move(reais));
  r->historico[nome()] = em_array(std::move(h.iteracoes));
  r->historico[nome()] = em_array(std::move(h.a));
  r->historico[nome()] = em_array(std::move(h.n));
  for (std::size_t k = 0; k < h.motor.size(); ++k)
    r->historico[py::str(h.nomes_motor[k].nome)] = em_array(std::move(h.motor[k]));
  return r.release();
}

Resultado* simular(py::handle parametros, py::handle tabela, const std::string& modelo,
                   py::handle arquivo_motor) {
  const ModeloCamara m = modelo_de_nome(modelo);
  if (parametros.is_none() == arquivo_motor.is_none())
    throw py::value_error("simular: os parametros de entrada.txt ou motor=, um dos dois");
  // Read and checked by the program's own preparation of a run.
  PedidoCorrida pedido;
  pedido.modelo = m;
  std::string caminho, pasta = ".";
  if (!arquivo_motor.is_none()) {
    if (!caminho_de(arquivo_motor, caminho))
      throw py::type_error("motor: o caminho de um arquivo de motor ou de um .ric");
    exigir_arquivo(caminho);
    pedido.arquivo_motor = caminho;
    pasta = pasta_de(caminho);
  } else if (PyDict_Check(parametros.ptr())) {
    pedido.parametros = ler_motor(parametros).parametros;
  } else if (caminho_de(parametros, caminho)) {
    exigir_arquivo(caminho);
    pedido.arquivo_parametros = caminho;
    pasta = pasta_de(caminho);
  } else {
    throw py::type_error(
        "parametros: um dict com os 22 campos de entrada.txt ou o caminho de um entrada.txt");
  }
  pedido.ler_tabela = [&](bool necessaria) { return ler_tabela_se(necessaria, pasta, tabela); };
  Avisos avisos;
  CorridaPreparada preparada = preparar_corrida(pedido, avisos);
  MotorLido motor;
  motor.motor = std::move(preparada.motor);
  motor.avisos = std::move(avisos);
  return resultado_de(std::move(motor), std::move(preparada.tabela));
}

/// A motor of motor_sim.Motor, simulated as simular simulates a motor file.
py::object simular_motor(MotorLido motor) {
  return py::cast(resultado_de(std::move(motor), std::nullopt),
                  py::return_value_policy::take_ownership);
}

py::dict figuras(const FigurasResultados& f) {
  py::dict d;
  d["massa_ejetada"] = f.massa_ejetada;
  d["massa_embarcada"] = f.massa_embarcada;
  d["tempo_queima"] = f.tempo_queima;
  d["tempo_despressurizacao"] = f.tempo_despressurizacao;
  d["empuxo_medio"] = f.empuxo_medio;
  d["empuxo_maximo"] = f.empuxo_maximo;
  d["impulso_total"] = f.impulso_total;
  d["pressao_media_pa"] = f.pressao_media_pa;
  d["pressao_media"] = f.pressao_media;
  d["pressao_maxima"] = f.pressao_maxima;
  d["impulso_especifico"] = f.impulso_especifico;
  d["velocidade_ejecao"] = f.velocidade_ejecao;
  d["impulso_especifico_real"] = f.impulso_especifico_real;
  d["velocidade_ejecao_real"] = f.velocidade_ejecao_real;
  return d;
}

py::dict totais(const TotaisSimulacao& t) {
  py::dict d;
  for (const CampoTotais& c : kCamposTotais) {
    const py::str nome(c.nome.data(), c.nome.size());
    if (c.real) {
      d[nome] = t.*c.real;
    } else {
      d[nome] = t.*c.inteiro;
    }
  }
  return d;
}

py::dict nfpa(const EstatisticasEmpuxo& e) {
  py::dict d;
  d["impulso_total"] = e.impulso_total;
  d["tempo_queima"] = e.tempo_queima;
  d["empuxo_medio"] = e.empuxo_medio;
  d["empuxo_maximo"] = e.empuxo_maximo;
  d["inicio_queima"] = e.inicio_queima;
  d["fim_queima"] = e.fim_queima;
  return d;
}

/// A value of escrever as the text of its command-line option: reals in
/// their shortest form that reads back to the same double.
std::string texto_da_opcao(const char* nome, py::handle valor, bool real) {
  if (PyUnicode_Check(valor.ptr())) return valor.cast<std::string>();
  if (PyBool_Check(valor.ptr()) || !(PyLong_Check(valor.ptr()) || PyFloat_Check(valor.ptr())))
    throw py::value_error(std::string(nome) + ": um numero ou um texto (" +
                          py::repr(valor).cast<std::string>() + ")");
  if (real)
    return py::repr(py::float_(py::reinterpret_borrow<py::object>(valor))).cast<std::string>();
  return py::str(valor).cast<std::string>();
}

py::list escrever(const Resultado& r, py::handle pasta, bool plotar, bool csv, bool eng,
                  py::handle fabricante, py::handle massa_vazia, py::handle atrasos,
                  py::handle diametro_motor, py::handle comprimento_motor, py::handle pontos) {
  std::string caminho;
  if (!caminho_de(pasta, caminho)) throw py::type_error("pasta: um caminho");
  // The exports as the command line asks for them, checked by its parser.
  // The model is the result's own, in its parameters.
  std::vector<std::string> argumentos;
  if (csv) argumentos.push_back("--csv");
  if (eng) argumentos.push_back("--eng");
  const struct {
    const char* opcao;
    py::handle valor;
    bool real;
  } opcoes[] = {{"--fabricante", fabricante, false},
                {"--massa-vazia", massa_vazia, true},
                {"--atrasos", atrasos, false},
                {"--diametro-motor", diametro_motor, true},
                {"--comprimento-motor", comprimento_motor, true},
                {"--pontos", pontos, false}};
  for (const auto& o : opcoes) {
    if (o.valor.is_none()) continue;
    argumentos.push_back(o.opcao);
    argumentos.push_back(texto_da_opcao(o.opcao, o.valor, o.real));
  }
  const OpcoesExportacao exportacao = opcoes_de_argumentos(argumentos);
  return lista(escrever_em_pasta(r.corrida, caminho, exportacao, plotar));
}

py::object dataframe(const Resultado& r) {
  py::list ordem;
  for (std::string_view c : kColunasCsv) ordem.append(py::str(std::string(c)));
  for (const ColunaMotor& c : r.corrida.historico.nomes_motor) ordem.append(py::str(c.nome));
  return py::module_::import("pandas").attr("DataFrame")(r.historico, py::arg("columns") = ordem);
}

py::array_t<double> curva_empuxo(const Resultado& r) {
  const py::array_t<double> t = r.historico["t_s"].cast<py::array_t<double>>();
  const py::array_t<double> F = r.historico["F_N"].cast<py::array_t<double>>();
  const py::ssize_t n = t.size();
  py::array_t<double> curva({n + 1, py::ssize_t{2}});
  auto c = curva.mutable_unchecked<2>();
  c(0, 0) = 0;
  c(0, 1) = 0;
  for (py::ssize_t k = 0; k < n; ++k) {
    c(k + 1, 0) = t.at(k);
    c(k + 1, 1) = F.at(k);
  }
  return curva;
}

std::string repr(const Resultado& r) {
  const CorridaPython& c = r.corrida;
  return "<motor_sim.Resultado " + py::repr(titulo_python(c.motor)).cast<std::string>() + ": " +
         std::to_string(py::len(r.historico["i"])) + " passos, " + c.designacao + ", " +
         texto_fim(c.fim) + ", " + std::to_string(c.avisos.size()) + " aviso(s)>";
}

py::dict estado_termo(const EstadoTermo& e) {
  py::dict d;
  d["T"] = e.T;
  d["p"] = e.p;
  d["M"] = e.M;
  d["M_gas"] = e.M_gas;
  d["fracao_condensada"] = e.fracao_condensada;
  d["gama"] = e.gama;
  d["gama_s"] = e.gama_s;
  d["cp"] = e.cp;
  d["a"] = e.a;
  d["h"] = e.h;
  d["s"] = e.s;
  d["rho"] = e.rho;
  return d;
}

/// The products with a mole fraction of 1e-6 or more, by name.
py::dict fracoes(const SistemaEquilibrio& s, const std::vector<double>& f) {
  py::dict d;
  const std::size_t ng = s.gas.size();
  for (std::size_t k = 0; k < f.size(); ++k)
    if (f[k] >= 1e-6) d[py::str(k < ng ? s.gas[k]->nome : s.cond[k - ng]->nome)] = f[k];
  return d;
}

py::dict equilibrio(const std::string& receita, double p, py::handle razao_areas,
                    py::handle pressao_saida) {
  if (!razao_areas.is_none() && !pressao_saida.is_none())
    throw py::value_error("equilibrio: razao_areas ou pressao_saida, nao os dois");
  Expansao x;
  if (!razao_areas.is_none()) x = {false, razao_areas.cast<double>()};
  if (!pressao_saida.is_none()) x = {true, pressao_saida.cast<double>()};
  if (!(p > 0) || !(p <= 1e8)) throw py::value_error("equilibrio: p em Pa, acima de 0 e ate 1e8");
  if (x.por_pressao ? !(x.valor > 0 && x.valor < p) : !(x.valor > 1 && x.valor <= 1e4))
    throw py::value_error(
        "equilibrio: razao_areas acima de 1 e ate 10000; pressao_saida abaixo de p");
  const Receita r = ler_receita(receita, "equilibrio", 0);
  SistemaEquilibrio s;
  preparar_sistema(s, especies_embutidas(), r.elementos);
  Desempenho d;
  const FalhaDesempenho f = calcular_desempenho(s, p, x, d);
  if (f != FalhaDesempenho::nenhuma)
    throw ErroES(ErroES::Tipo::entrada, "equilibrio", 0, "receita",
                 "sem equilibrio convergido", texto_receita(r));
  py::dict res;
  res["receita"] = texto_receita(r);
  res["densidade"] = r.densidade;
  res["camara"] = estado_termo(d.camara);
  res["garganta"] = estado_termo(d.garganta);
  res["saida"] = estado_termo(d.saida);
  res["c_estrela"] = d.c_estrela;
  res["razao_areas"] = d.razao_areas;
  res["Cf"] = d.Cf;
  res["Isp"] = d.velocidade_saida / 9.80665;
  res["Isp_vacuo"] = d.Isp_vacuo / 9.80665;
  res["fracoes_camara"] = fracoes(s, d.fracoes_camara);
  res["fracoes_saida"] = fracoes(s, d.fracoes_saida);
  return res;
}

}  // namespace

PYBIND11_MODULE(motor_sim, m) {
  m.doc() =
      "A simulacao de um motor-foguete de propelente solido do motor_sim, e as suas "
      "varreduras de projeto, chamadas do Python sobre a mesma biblioteca do programa.";
  m.attr("__version__") = kVersaoPrograma;

  erro = PyErr_NewExceptionWithDoc(
      "motor_sim.Erro",
      "Falha de entrada ou de saida, com a mesma linha que o programa escreve (arquivo, "
      "linha, campo, valor); atributos arquivo, linha, campo, motivo, texto, codigo_saida.",
      PyExc_Exception, nullptr);
  erro_entrada = PyErr_NewExceptionWithDoc(
      "motor_sim.ErroEntrada", "Um arquivo de entrada nao pode ser lido (saida 2).", erro, nullptr);
  const py::tuple bases_saida = py::make_tuple(py::handle(erro), py::handle(PyExc_OSError));
  erro_saida = PyErr_NewExceptionWithDoc("motor_sim.ErroSaida",
                                         "Um arquivo de saida nao pode ser escrito (saida 3).",
                                         bases_saida.ptr(), nullptr);
  const py::tuple bases_memoria = py::make_tuple(py::handle(erro), py::handle(PyExc_MemoryError));
  erro_memoria = PyErr_NewExceptionWithDoc("motor_sim.ErroMemoria",
                                           "A memoria nao basta para a corrida (saida 4).",
                                           bases_memoria.ptr(), nullptr);
  if (!erro || !erro_entrada || !erro_saida || !erro_memoria) throw py::error_already_set();
  m.attr("Erro") = py::handle(erro);
  m.attr("ErroEntrada") = py::handle(erro_entrada);
  m.attr("ErroSaida") = py::handle(erro_saida);
  m.attr("ErroMemoria") = py::handle(erro_memoria);
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const ErroES& e) {
      lancar_erro(e);
    }
  });

  py::tuple campos(static_cast<std::size_t>(kNumeroCampos));
  for (std::size_t c = 0; c < kNumeroCampos; ++c) campos[c] = std::string(kNomesCampos[c]);
  m.attr("CAMPOS") = campos;
  py::tuple colunas(kColunasCsv.size());
  for (std::size_t c = 0; c < kColunasCsv.size(); ++c) colunas[c] = std::string(kColunasCsv[c]);
  m.attr("COLUNAS") = colunas;

  py::class_<Resultado>(m, "Resultado",
                        "Um motor simulado em memoria: o historico, as figuras do relatorio e "
                        "da curva de empuxo, os avisos.")
      .def_property_readonly("titulo",
                             [](const Resultado& r) { return titulo_python(r.corrida.motor); })
      .def_property_readonly("parametros",
                             [](const Resultado& r) { return dict_de_parametros(r.corrida.motor); })
      .def_property_readonly("modelo",
                             [](const Resultado& r) { return nome_modelo(r.corrida.motor.modelo); })
      .def_readonly("historico", &Resultado::historico,
                    "As colunas do --csv (mesmos nomes e unidades) como arrays numpy.")
      .def("__getitem__", [](const Resultado& r, py::handle nome) { return r.historico[nome]; })
      .def("dataframe", &dataframe, "O historico como pandas.DataFrame.")
      .def("curva_empuxo", &curva_empuxo,
           "(t, F) de cada linha em s e N, depois de (0, 0), como array de 2 colunas.")
      .def(
          "rocketpy",
          [](const Resultado& r) { return argumentos_rocketpy(r.corrida, curva_empuxo(r)); },
          "Os argumentos de rocketpy.SolidMotor para este motor (curva de empuxo, graos, "
          "massa especifica, raios, altura, separacao, bocal e garganta, tempo de queima, "
          "posicoes no sistema do RocketPy, bocal na origem): SolidMotor(**r.rocketpy(), "
          "dry_mass=..., dry_inertia=..., center_of_dry_mass_position=...).")
      .def_property_readonly("figuras",
                             [](const Resultado& r) { return figuras(r.corrida.figuras); })
      .def_property_readonly("totais", [](const Resultado& r) { return totais(r.corrida.totais); })
      .def_property_readonly("nfpa", [](const Resultado& r) { return nfpa(r.corrida.nfpa); })
      .def_property_readonly("designacao", [](const Resultado& r) { return r.corrida.designacao; })
      .def_property_readonly("classe",
                             [](const Resultado& r) {
                               return classe_impulso(r.corrida.figuras.impulso_total,
                                                     r.corrida.figuras.empuxo_medio);
                             })
      .def_property_readonly("fim", [](const Resultado& r) { return texto_fim(r.corrida.fim); })
      .def_property_readonly("passos", [](const Resultado& r) { return py::len(r.historico["i"]); })
      .def_property_readonly("avisos", [](const Resultado& r) { return lista(r.corrida.avisos); })
      .def("escrever", &escrever, py::arg("pasta") = ".", py::kw_only(), py::arg("plotar") = false,
           py::arg("csv") = false, py::arg("eng") = false, py::arg("fabricante") = py::none(),
           py::arg("massa_vazia") = py::none(), py::arg("atrasos") = py::none(),
           py::arg("diametro_motor") = py::none(), py::arg("comprimento_motor") = py::none(),
           py::arg("pontos") = py::none(),
           "Escreve em PASTA/output/ os arquivos que o programa escreveria.")
      .def("__repr__", &repr);

  m.def("simular", &simular, py::arg("parametros") = py::none(),
        py::arg("tabela") = py::none(), py::arg("modelo") = "gas", py::kw_only(),
        py::arg("motor") = py::none(), py::return_value_policy::take_ownership,
        "Simula um motor: dict dos 22 campos de entrada.txt, ou o caminho de um "
        "entrada.txt; ou, com motor=, o caminho de um arquivo de motor ou de um .ric.");
  m.def("varrer", &varrer, py::arg("texto_ou_caminho"), py::arg("processos") = py::none(),
        py::kw_only(), py::arg("entrada") = py::none(), py::arg("tabela") = py::none(),
        py::arg("modelo") = "gas", py::arg("motor") = py::none(),
        "Roda uma varredura e devolve a tabela de varredura.csv como pandas.DataFrame; "
        "com motor=, a de um arquivo de motor ou de um .ric.");
  m.def("equilibrio", &equilibrio, py::arg("receita"), py::arg("p") = 1000 * 6894.757293168361,
        py::kw_only(), py::arg("razao_areas") = py::none(), py::arg("pressao_saida") = py::none(),
        "O equilibrio quimico de uma receita (\"KNO3 65, sorbitol 35\") a pressao p (Pa) da "
        "camara, como motor_sim --equilibrio: dict com camara, garganta e saida (T em K, p em "
        "Pa, M e M_gas em g/mol, fracao_condensada, gama, gama_s, cp em J/(kg K), a em m/s, h "
        "em J/kg, s em J/(kg K), rho em kg/m3), c_estrela (m/s), razao_areas, Cf, Isp e "
        "Isp_vacuo (s) e as fracoes molares dos produtos. O bocal expande ate 1 atm, ou ate "
        "razao_areas ou pressao_saida (Pa).");
  m.def(
      "ler_entrada",
      [](py::handle caminho) {
        std::string c;
        if (!caminho_de(caminho, c)) throw py::type_error("caminho: o caminho de um entrada.txt");
        return dict_de_parametros(ler_motor(caminho).parametros);
      },
      py::arg("caminho"), "Os 22 valores de um entrada.txt como dict.");
  registrar_motor(m, &simular_motor);
  dar_assinaturas(m);
}
