/*
 * Exposes a motor description to Python through pybind11: segments, propellants, nozzle and the
 * whole motor become editable classes over the program's own structs. The helpers in the unnamed
 * namespace turn names, nested lists and paths into the program's types and raise Python
 * exceptions for what they cannot turn. registrar_motor then registers the classes from the parts
 * up to the motor, because later signatures use the earlier types. Field edits are stored without
 * a check, so simulating and writing first call verificar_motor. A segment refers to its
 * propellant by an index into the motor's list, with -1 for the motor's own.
 */
#include "motor_python.h"

#include <pybind11/stl.h>
#include <pybind11/stl_bind.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "corrida_python.h"
#include "export/arquivo_motor.h"
#include "export/motor_ric.h"
#include "input/descricao_motor.h"
#include "input/motor.h"
#include "input/propelentes_nomeados.h"
#include "text/saida.h"
#include "varredura_python.h"
#include "input/motor_arquivo.h"

// Without these, pybind11/stl.h would turn the vectors into a new Python list at each access, and
// motor.segmentos.append(...) would change only that copy. They have to come before any code here
// that converts these vector types, and they make the bind_vector calls below necessary.
PYBIND11_MAKE_OPAQUE(std::vector<Segmento>)
PYBIND11_MAKE_OPAQUE(std::vector<FaixaPropelente>)

namespace {

// The lookup reports success through its return value and fills t only then, so t is not read on
// failure. The constructor and the setter of tipo both come through here, so an unknown name is a
// ValueError in either and leaves the segment's type as it was.
TipoSegmento tipo_de(const std::string& nome) {
  TipoSegmento t;
  if (tipo_segmento_do_nome(nome, t)) return t;
  throw py::value_error("tipo de segmento desconhecido: \"" + nome +
                        "\" (os do arquivo de motor, BATES, queima_topo, finocyl, estrela, lua, "
                        "fenda_c, fenda_d, cruz, haste_tubo, conico, personalizado, ou os do "
                        "openMotor)");
}

/// A drawn port's polygons from [[(x, y), ...], ...], m.
std::vector<PoligonoSegmento> poligonos_de(const std::vector<std::vector<std::pair<double, double>>>& v) {
  // Each ring of points is split into two parallel lists: [[(0, 0), (1, 0), (1, 2)]] becomes one
  // polygon with x = {0, 1, 1} and y = {0, 0, 2}. Neither the number of points nor whether the
  // ring closes is looked at here, and an empty list gives no polygons.
  std::vector<PoligonoSegmento> r;
  for (const auto& pontos : v) {
    PoligonoSegmento q;
    for (const auto& [x, y] : pontos) {
      q.x.push_back(x);
      q.y.push_back(y);
    }
    r.push_back(std::move(q));
  }
  return r;
}

// The inverse of poligonos_de. It builds new lists, so appending to segmento.poligonos in Python
// does not reach the segment; the whole value has to be assigned back. The loop runs over the
// length of x and reads y at the same index, so both must have the same length, as poligonos_de
// leaves them.
std::vector<std::vector<std::pair<double, double>>> poligonos_em(const PortaSegmento& p) {
  std::vector<std::vector<std::pair<double, double>>> r;
  for (const PoligonoSegmento& q : p.poligonos) {
    r.emplace_back();
    for (std::size_t k = 0; k < q.x.size(); ++k) r.back().emplace_back(q.x[k], q.y[k]);
  }
  return r;
}

/// A shaped port's dimension as a property of the segment.
template <class T, T PortaSegmento::*campo>
void propriedade_da_porta(py::class_<Segmento>& c, const char* nome, const char* doc) {
  // def_readwrite takes a direct member of the bound class, while these dimensions sit one level
  // down in s.porta, so a getter and a setter go through the member pointer. With the pointer as a
  // template argument the lambdas need no capture.
  c.def_property(
      nome, [](const Segmento& s) { return s.porta.*campo; },
      [](Segmento& s, T v) { s.porta.*campo = v; }, doc);
}

// The row number is the enum value, so the rows must keep the order of FacesInibidas: "bocal" and
// "Bottom" both match row 2 and become the enumerator of value 2. A new enumerator needs its row
// in the same place and a higher loop bound. The match is exact, including case.
FacesInibidas faces_de(const std::string& nome) {
  const char* nomes[][2] = {{"nenhuma", "Neither"}, {"cabeca", "Top"}, {"bocal", "Bottom"},
                            {"ambas", "Both"}};
  for (int i = 0; i < 4; ++i)
    if (nome == nomes[i][0] || nome == nomes[i][1]) return static_cast<FacesInibidas>(i);
  throw py::value_error("faces inibidas desconhecidas: \"" + nome +
                        "\" (nenhuma, cabeca, bocal, ambas; ou Neither, Top, Bottom, Both)");
}

/// The propellant of the table by that name; another is a ValueError.
PropelenteMotor do_catalogo(const std::string& nome) {
  // The result is a separate PropelenteMotor, so editing it in Python leaves the table as it is.
  // Only name, density and pressure ranges come from the table; the remaining fields keep the
  // struct's defaults. The name stored is the one in the entry, which need not be the text that
  // was asked for.
  const PropelenteNomeado* p = propelente_nomeado(nome);
  if (p == nullptr)
    throw py::value_error("propelente \"" + nome +
                          "\" fora da tabela (motor_sim --propelentes)");
  PropelenteMotor r;
  r.nome = p->nome;
  r.rho = p->rho;
  r.faixas = p->faixas;
  return r;
}

// The starting point for a motor built from arguments: the numerical settings get their defaults
// here, and the constructor then overwrites those the caller gave.
DescricaoMotor motor_novo() {
  DescricaoMotor m;
  m.titulo = "motor";
  por_numericos_padrao(m);
  return m;
}

// Takes the finished text, so callers do everything that can fail on the motor's contents before
// the file is created.
void escrever_texto(const std::string& caminho, const std::string& texto) {
  Saida arquivo = Saida::criar(caminho);
  arquivo.buffer() += texto;
  arquivo.registro_concluido();
  arquivo.fechar();
}

// caminho_de signals an unsupported object by returning false, and this turns that into a
// TypeError in one place for reading and writing alike.
std::string caminho_texto(py::handle objeto) {
  std::string c;
  if (!caminho_de(objeto, c)) throw py::type_error("caminho: str, bytes ou os.PathLike");
  return c;
}

}  // namespace

// simular arrives as a function pointer and is copied into the lambda of Motor.simular, which
// outlives this call. The order of the registrations matters: a default argument is converted to a
// Python object when its def runs, so its type must already be registered.
void registrar_motor(py::module_& m, py::object (*simular)(MotorLido)) {
  py::class_<Segmento> segmento(m, "Segmento", "Um segmento de grao, da cabeca ao bocal; SI (m).");
  segmento
      .def(py::init([](const std::string& tipo, double d_externo, double d_alma,
                       double comprimento, const std::string& inibidas, std::int32_t aletas,
                       double largura_aleta, double comprimento_aleta, bool aletas_invertidas,
                       std::int32_t pontas, double comprimento_ponta, double largura_ponta,
                       double deslocamento_alma, double largura_fenda, double deslocamento_fenda,
                       double comprimento_fenda, double d_haste, double d_suporte,
                       double d_alma_cabeca, double d_alma_bocal,
                       const std::vector<std::vector<std::pair<double, double>>>& poligonos) {
             // The two names are checked here, while the numbers are stored as given and wait for
             // verificar_motor. Dimensions of every port type are accepted whatever the type is,
             // and the ones not given stay at zero. The segment's own propellant is not an
             // argument; it is set through the motor, whose list the index refers to.
             Segmento s;
             s.tipo = tipo_de(tipo);
             s.d_externo = d_externo;
             s.d_alma = d_alma;
             s.comprimento = comprimento;
             s.inibidas = faces_de(inibidas);
             // A reference, so the assignments below write into s itself; a copy would lose them.
             PortaSegmento& p = s.porta;
             p.aletas = aletas;
             p.largura_aleta = largura_aleta;
             p.comprimento_aleta = comprimento_aleta;
             p.aletas_invertidas = aletas_invertidas;
             p.pontas = pontas;
             p.comprimento_ponta = comprimento_ponta;
             p.largura_ponta = largura_ponta;
             p.deslocamento_alma = deslocamento_alma;
             p.largura_fenda = largura_fenda;
             p.deslocamento_fenda = deslocamento_fenda;
             p.comprimento_fenda = comprimento_fenda;
             p.d_haste = d_haste;
             p.d_suporte = d_suporte;
             p.d_alma_cabeca = d_alma_cabeca;
             p.d_alma_bocal = d_alma_bocal;
             p.poligonos = poligonos_de(poligonos);
             return s;
           }),
           py::kw_only(), py::arg("tipo") = "BATES", py::arg("d_externo"), py::arg("d_alma") = 0.0,
           py::arg("comprimento"), py::arg("inibidas") = "nenhuma", py::arg("aletas") = 0,
           py::arg("largura_aleta") = 0.0, py::arg("comprimento_aleta") = 0.0,
           py::arg("aletas_invertidas") = false, py::arg("pontas") = 0,
           py::arg("comprimento_ponta") = 0.0, py::arg("largura_ponta") = 0.0,
           py::arg("deslocamento_alma") = 0.0, py::arg("largura_fenda") = 0.0,
           py::arg("deslocamento_fenda") = 0.0, py::arg("comprimento_fenda") = 0.0,
           py::arg("d_haste") = 0.0, py::arg("d_suporte") = 0.0, py::arg("d_alma_cabeca") = 0.0,
           py::arg("d_alma_bocal") = 0.0,
           py::arg("poligonos") = std::vector<std::vector<std::pair<double, double>>>{},
           "tipo como no arquivo de motor (BATES, queima_topo, finocyl, estrela, lua, fenda_c, "
           "fenda_d, cruz, haste_tubo, conico, personalizado) ou no openMotor (Finocyl, ...); "
           "d_externo, d_alma e comprimento em m; inibidas nenhuma, cabeca, bocal ou ambas; as "
           "dimensoes da porta com as chaves do arquivo de motor, em m; poligonos de um "
           "personalizado: [[(x, y), ...], ...] em m.")
      .def_property(
          "tipo", [](const Segmento& s) { return std::string(nome_tipo_segmento(s.tipo)); },
          [](Segmento& s, const std::string& t) { s.tipo = tipo_de(t); })
      .def_readwrite("d_externo", &Segmento::d_externo, "m")
      .def_readwrite("d_alma", &Segmento::d_alma, "m")
      .def_readwrite("comprimento", &Segmento::comprimento, "m")
      .def_property(
          "inibidas", [](const Segmento& s) { return std::string(nome_faces_inibidas(s.inibidas)); },
          [](Segmento& s, const std::string& f) { s.inibidas = faces_de(f); })
      .def_property(
          "poligonos", [](const Segmento& s) { return poligonos_em(s.porta); },
          [](Segmento& s, const std::vector<std::vector<std::pair<double, double>>>& v) {
            s.porta.poligonos = poligonos_de(v);
          },
          "[[(x, y), ...], ...], m")
      .def("__repr__", [](const Segmento& s) {
        // Going through Python's repr gives quoted, escaped strings and floats that read back to
        // the same value: 0.1 prints as 0.1, where std::to_string would give 0.100000. The port's
        // dimensions are left out.
        return "Segmento(tipo=" + py::repr(py::str(nome_tipo_segmento(s.tipo))).cast<std::string>() +
               ", d_externo=" + py::repr(py::float_(s.d_externo)).cast<std::string>() +
               ", d_alma=" + py::repr(py::float_(s.d_alma)).cast<std::string>() +
               ", comprimento=" + py::repr(py::float_(s.comprimento)).cast<std::string>() +
               ", inibidas=" + py::repr(py::str(nome_faces_inibidas(s.inibidas))).cast<std::string>() +
               ")";
      });
  // The first template argument fixes the type the setter accepts, so for a std::int32_t field
  // pybind11 refuses a Python float such as 2.5 with a TypeError instead of cutting it to 2.
  propriedade_da_porta<std::int32_t, &PortaSegmento::aletas>(segmento, "aletas", "finocyl");
  propriedade_da_porta<double, &PortaSegmento::largura_aleta>(segmento, "largura_aleta", "m");
  propriedade_da_porta<double, &PortaSegmento::comprimento_aleta>(segmento, "comprimento_aleta", "m");
  propriedade_da_porta<bool, &PortaSegmento::aletas_invertidas>(segmento, "aletas_invertidas",
                                                                "finocyl");
  propriedade_da_porta<std::int32_t, &PortaSegmento::pontas>(segmento, "pontas", "estrela");
  propriedade_da_porta<double, &PortaSegmento::comprimento_ponta>(segmento, "comprimento_ponta", "m");
  propriedade_da_porta<double, &PortaSegmento::largura_ponta>(segmento, "largura_ponta", "m");
  propriedade_da_porta<double, &PortaSegmento::deslocamento_alma>(segmento, "deslocamento_alma", "m");
  propriedade_da_porta<double, &PortaSegmento::largura_fenda>(segmento, "largura_fenda", "m");
  propriedade_da_porta<double, &PortaSegmento::deslocamento_fenda>(segmento, "deslocamento_fenda",
                                                                   "m");
  propriedade_da_porta<double, &PortaSegmento::comprimento_fenda>(segmento, "comprimento_fenda", "m");
  propriedade_da_porta<double, &PortaSegmento::d_haste>(segmento, "d_haste", "m");
  propriedade_da_porta<double, &PortaSegmento::d_suporte>(segmento, "d_suporte", "m");
  propriedade_da_porta<double, &PortaSegmento::d_alma_cabeca>(segmento, "d_alma_cabeca", "m");
  propriedade_da_porta<double, &PortaSegmento::d_alma_bocal>(segmento, "d_alma_bocal", "m");
  // Gives the opaque vector a list-like Python class. Indexing it returns a reference to the
  // element, so motor.segmentos[0].d_alma = 0.02 changes the motor itself.
  py::bind_vector<std::vector<Segmento>>(m, "Segmentos");
  // An opaque vector no longer accepts a plain list or tuple. These two conversions build a
  // Segmentos from one, which is what lets Motor(segmentos=[...]) work.
  py::implicitly_convertible<py::list, std::vector<Segmento>>();
  py::implicitly_convertible<py::tuple, std::vector<Segmento>>();

  // The constructor fills the struct by position, so the field order of FaixaPropelente must stay
  // p_min, p_max, a, n, k, M, T; a swap would still compile, as they are passed as plain doubles.
  // Keyword-only arguments keep callers from the same mistake. As an example of the units, a =
  // 5e-6 and n = 0.5 at 4e6 Pa give 5e-6 * 2000 = 0.01 m/s.
  py::class_<FaixaPropelente>(m, "Faixa",
                              "Uma faixa de pressao de um propelente: r = a P^n (m/s, Pa), k, M "
                              "(kg/kmol, com a fase condensada), T (K).")
      .def(py::init([](double p_min, double p_max, double a, double n, double k, double M,
                       double T) { return FaixaPropelente{p_min, p_max, a, n, k, M, T}; }),
           py::kw_only(), py::arg("p_min"), py::arg("p_max"), py::arg("a"), py::arg("n"),
           py::arg("k"), py::arg("M"), py::arg("T"))
      .def_readwrite("p_min", &FaixaPropelente::p_min, "Pa")
      .def_readwrite("p_max", &FaixaPropelente::p_max, "Pa")
      .def_readwrite("a", &FaixaPropelente::a, "m/(s Pa^n)")
      .def_readwrite("n", &FaixaPropelente::n)
      .def_readwrite("k", &FaixaPropelente::k)
      .def_readwrite("M", &FaixaPropelente::M, "kg/kmol")
      .def_readwrite("T", &FaixaPropelente::T, "K");
  // Must run before the Propelente class below, whose constructor has an empty vector of this type
  // as a default argument; with the type still unregistered, importing the module would fail.
  py::bind_vector<std::vector<FaixaPropelente>>(m, "Faixas");
  py::implicitly_convertible<py::list, std::vector<FaixaPropelente>>();
  py::implicitly_convertible<py::tuple, std::vector<FaixaPropelente>>();

  py::class_<PropelenteMotor>(m, "Propelente",
                              "O propelente: do usuario (faixas), embutido (0 a 3, com a, n e Et) "
                              "ou da tabela (Propelente.da_tabela(nome)).")
      .def(py::init([](const std::string& nome, double massa_especifica,
                       std::vector<FaixaPropelente> faixas, int embutido, double a, double n,
                       double Et) {
             // The fields are stored without deciding which of the three forms was meant. With
             // embutido left at -1 no built-in propellant is selected, and whether ranges are then
             // present is not checked at this point.
             PropelenteMotor p;
             p.nome = nome;
             p.rho = massa_especifica;
             p.faixas = std::move(faixas);
             p.embutido = embutido;
             p.a = a;
             p.n = n;
             p.Et = Et;
             return p;
           }),
           py::kw_only(), py::arg("nome") = "", py::arg("massa_especifica"),
           py::arg("faixas") = std::vector<FaixaPropelente>{}, py::arg("embutido") = -1,
           py::arg("a") = 0.0, py::arg("n") = 0.0, py::arg("Et") = 1.0)
      .def_static("da_tabela", &do_catalogo, py::arg("nome"),
                  "O propelente da tabela (motor_sim --propelentes) por qualquer dos seus nomes.")
      .def_readwrite("nome", &PropelenteMotor::nome)
      .def_readwrite("massa_especifica", &PropelenteMotor::rho, "kg/m3")
      .def_readwrite("embutido", &PropelenteMotor::embutido)
      .def_readwrite("a", &PropelenteMotor::a)
      .def_readwrite("n", &PropelenteMotor::n)
      .def_readwrite("Et", &PropelenteMotor::Et)
      .def_readwrite("faixas", &PropelenteMotor::faixas);

  // The setters of saida, semiangulo, comprimento_garganta and eficiencia turn the losses on
  // whatever the value, so even bocal.eficiencia = 1 sets com_perdas. Setting garganta or Cd
  // leaves it alone. It is read-only in Python and no setter clears it, so going back to a nozzle
  // without losses takes a new Bocal.
  py::class_<BocalMotor>(m, "Bocal",
                         "O bocal, SI (m, graus). Dar a saida ou outro campo da geometria liga "
                         "as perdas, como no arquivo de motor.")
      .def(py::init([](double garganta, double saida, double semiangulo,
                       double comprimento_garganta, double eficiencia, double Cd) {
             BocalMotor b;
             b.d_garganta = garganta;
             b.d_saida = saida;
             b.semiangulo = semiangulo;
             b.comprimento_garganta = comprimento_garganta;
             b.eficiencia = eficiencia;
             b.Cd = Cd;
             // The constructor cannot tell an omitted argument from one given its default, so it
             // compares values: garganta=0.02 alone gives false, adding saida=0.05 gives true, and
             // an explicit eficiencia=1 still gives false. Cd takes no part. A new geometry field
             // with a default needs its comparison here and a setter that sets the flag.
             b.com_perdas = saida != 0 || semiangulo != 0 || comprimento_garganta != 0 ||
                            eficiencia != 1;
             return b;
           }),
           py::kw_only(), py::arg("garganta"), py::arg("saida") = 0.0, py::arg("semiangulo") = 0.0,
           py::arg("comprimento_garganta") = 0.0, py::arg("eficiencia") = 1.0, py::arg("Cd") = 1.0)
      .def_readwrite("garganta", &BocalMotor::d_garganta, "m")
      .def_property(
          "saida", [](const BocalMotor& b) { return b.d_saida; },
          [](BocalMotor& b, double v) { b.d_saida = v, b.com_perdas = true; }, "m")
      .def_property(
          "semiangulo", [](const BocalMotor& b) { return b.semiangulo; },
          [](BocalMotor& b, double v) { b.semiangulo = v, b.com_perdas = true; }, "graus")
      .def_property(
          "comprimento_garganta", [](const BocalMotor& b) { return b.comprimento_garganta; },
          [](BocalMotor& b, double v) { b.comprimento_garganta = v, b.com_perdas = true; }, "m")
      .def_property(
          "eficiencia", [](const BocalMotor& b) { return b.eficiencia; },
          [](BocalMotor& b, double v) { b.eficiencia = v, b.com_perdas = true; })
      .def_readwrite("Cd", &BocalMotor::Cd)
      .def_readonly("com_perdas", &BocalMotor::com_perdas);

  // Reading segmentos, propelente or bocal gives a reference into the motor, so changes to their
  // fields act on the motor directly. The numerical fields are plain members, and a value out of
  // range is stored until the next verification.
  py::class_<DescricaoMotor>(m, "Motor",
                             "Um motor descrito: de um arquivo de motor ou .ric (caminho), ou dos "
                             "argumentos; editavel; verificado pelas verificacoes do programa ao "
                             "simular e ao escrever.")
      .def(py::init([](py::handle caminho, std::optional<std::vector<Segmento>> segmentos,
                       py::handle propelente, std::optional<BocalMotor> bocal,
                       std::optional<double> dt, std::optional<double> p_atm) {
             // The two ways of building a motor exclude each other, so an argument beside a path
             // is refused rather than silently ignored. Presence is judged by None: passing
             // dt=None is the same as leaving it out.
             if (!caminho.is_none()) {
               if (segmentos || !propelente.is_none() || bocal || dt || p_atm)
                 throw py::value_error("Motor: um caminho ou os argumentos, nao os dois");
               const std::string c = caminho_texto(caminho);
               exigir_arquivo(c);
               return ler_descricao_motor(c);
             }
             if (!segmentos || propelente.is_none() || !bocal)
               throw py::value_error("Motor: segmentos, propelente e bocal (ou um caminho)");
             // Defaults go in first, so that dt and p_atm replace them only when given.
             DescricaoMotor d = motor_novo();
             d.segmentos = std::move(*segmentos);
             // The argument is an untyped handle because it may be two things: a string is looked
             // up in the table, with a ValueError if absent, and anything else must be a
             // Propelente, or the cast throws.
             d.propelente = py::isinstance<py::str>(propelente)
                                ? do_catalogo(propelente.cast<std::string>())
                                : propelente.cast<PropelenteMotor>();
             d.bocal = *bocal;
             if (dt) d.dt = *dt;
             if (p_atm) d.p_atm = *p_atm;
             // A motor built from arguments is verified at once, so a bad value is reported by the
             // constructor and no Motor object results.
             verificar_motor(d);
             return d;
           }),
           py::arg("caminho") = py::none(), py::kw_only(), py::arg("segmentos") = py::none(),
           py::arg("propelente") = py::none(), py::arg("bocal") = py::none(),
           py::arg("dt") = py::none(), py::arg("p_atm") = py::none(),
           "Motor(\"motor.txt\" ou \"x.ric\"), ou Motor(segmentos=[Segmento(...)], "
           "propelente=Propelente(...) ou \"KNSB Nakka\", bocal=Bocal(...), dt=..., p_atm=...).")
      .def_readwrite("titulo", &DescricaoMotor::titulo, "O nome dos arquivos de uma escrita.")
      .def_readwrite("segmentos", &DescricaoMotor::segmentos, "Da cabeca ao bocal.")
      .def_readwrite("propelente", &DescricaoMotor::propelente)
      .def_readwrite("bocal", &DescricaoMotor::bocal)
      .def_readwrite("dt", &DescricaoMotor::dt, "s")
      .def_readwrite("tol_passo", &DescricaoMotor::tol_passo,
                     "A tolerancia relativa do passo pelo erro local; 0: todo passo dt.")
      .def_readwrite("max_passos", &DescricaoMotor::max_passos)
      .def_readwrite("max_iter", &DescricaoMotor::max_iter)
      .def_readwrite("tol", &DescricaoMotor::tol, "Pa")
      .def_readwrite("relax", &DescricaoMotor::relax)
      .def_readwrite("ho", &DescricaoMotor::ho, "Pa")
      .def_readwrite("p_atm", &DescricaoMotor::p_atm, "Pa")
      .def(
          "propelente_do_segmento",
          [](const DescricaoMotor& d, std::size_t indice) {
            // The index is unsigned, so pybind11 refuses a negative one before this runs and
            // Python's counting from the end is not available. An index equal to the number of
            // segments is already out of range.
            if (indice >= d.segmentos.size()) throw py::index_error("segmento fora do motor");
            return propelente_do_segmento(d, d.segmentos[indice]);
          },
          py::arg("indice"), "O propelente que o segmento (de 0, da cabeca) queima: o seu ou o do motor.")
      .def(
          "dar_propelente_ao_segmento",
          [](DescricaoMotor& d, std::size_t indice, py::handle propelente) {
            if (indice >= d.segmentos.size()) throw py::index_error("segmento fora do motor");
            // The reference stays valid through the whole function because only d.propelentes may
            // grow below, never d.segmentos.
            Segmento& s = d.segmentos[indice];
            if (propelente.is_none()) {
              // Back to the motor's own propellant. The entry the segment used stays in
              // d.propelentes even if no other segment uses it, so its name can still be given
              // later, and the indices held by other segments do not shift.
              s.propelente = -1;
              return;
            }
            PropelenteMotor p;
            if (py::isinstance<py::str>(propelente)) {
              const std::string nome = propelente.cast<std::string>();
              // A name the motor already has: that propellant.
              if (nome == d.propelente.nome) {
                s.propelente = -1;
                return;
              }
              // The motor's own list is searched before the table, so an entry edited in this
              // motor wins over a table entry of the same name. With the motor on "A" and the list
              // holding "B", giving "A" stores -1, "B" stores 0, and a table name "C" goes on to
              // be appended as 1.
              for (std::size_t j = 0; j < d.propelentes.size(); ++j)
                if (d.propelentes[j].nome == nome) {
                  s.propelente = static_cast<std::int32_t>(j);
                  return;
                }
              // The copy carries the entry's own name, which may differ from the text given. That
              // is why the list is searched again below by p.nome: the first search may have
              // missed an entry already there.
              p = do_catalogo(nome);
            } else {
              p = propelente.cast<PropelenteMotor>();
            }
            // The motor file names a segment's own propellant.
            if (p.nome.empty())
              throw py::value_error("o propelente de um segmento precisa de um nome");
            for (std::size_t j = 0; j < d.propelentes.size(); ++j)
              if (d.propelentes[j].nome == p.nome) {
                // Overwriting in place keeps index j, so other segments holding j burn the new
                // propellant too. p is moved from here, so its name must not be read afterwards.
                d.propelentes[j] = std::move(p);
                s.propelente = static_cast<std::int32_t>(j);
                return;
              }
            // Segments find their propellant by name, and the motor's own is compared first, so a
            // second one of the same name could never be reached by name. It is refused instead of
            // replacing the motor's, which is done by assigning motor.propelente.
            if (p.nome == d.propelente.nome)
              throw py::value_error("o propelente do motor tem o nome \"" + p.nome +
                                    "\": de outro nome ao do segmento");
            // The index is taken before the push: with two entries in the list the new one lands
            // at 2. Reading the size afterwards would give 3, one past the end.
            s.propelente = static_cast<std::int32_t>(d.propelentes.size());
            d.propelentes.push_back(std::move(p));
          },
          py::arg("indice"), py::arg("propelente"),
          "O segmento (de 0, da cabeca) passa a queimar o propelente: um Propelente com nome, "
          "o nome de um da tabela ou de um do motor, ou None (o do motor). Um Propelente de nome "
          "que o motor ja tem o substitui para todos os segmentos que o nomeiam.")
      .def("verificar", [](const DescricaoMotor& d) { verificar_motor(d); },
           "As verificacoes do programa; um valor que nenhum motor tem e um ErroEntrada.")
      .def(
          "simular",
          [simular](const DescricaoMotor& d, const std::string& modelo) {
            // Repeated on each run because the fields may have been edited since the constructor
            // verified them.
            verificar_motor(d);
            MotorLido lido;
            // The description is copied into the run, which therefore works on its own motor and
            // not on the Python object. Designated initializers must follow the declaration order
            // of Motor, and the fields not named keep their defaults.
            lido.motor = Motor{.tipo = d, .modelo = modelo_de_nome(modelo)};
            return simular(std::move(lido));
          },
          py::arg("modelo") = "gas", "Simula o motor como simular(motor=...) um arquivo de motor.")
      .def(
          "varrer",
          [](const DescricaoMotor& d, py::handle texto_ou_caminho, py::handle processos,
             const std::string& modelo) {
            // Unlike simular, this does not call verificar_motor itself. It hands varrer the motor
            // as a Python object in the last argument, with None for the two parameters this
            // method does not offer.
            return varrer(texto_ou_caminho, processos, py::none(), py::none(), modelo,
                          py::cast(d));
          },
          py::arg("texto_ou_caminho"), py::arg("processos") = py::none(), py::kw_only(),
          py::arg("modelo") = "gas",
          "Varre o motor como varrer(..., motor=...) um arquivo de motor: cada caso uma copia "
          "editada, verificada como uma corrida.")
      .def(
          "escrever_motor",
          [](const DescricaoMotor& d, py::handle caminho) {
            // Verification and rendering both come before the path is converted and the file
            // created, so a motor that cannot be written raises without touching a file already at
            // that path.
            verificar_motor(d);
            std::string texto;
            try {
              texto = texto_arquivo_motor(d);
            } catch (const std::invalid_argument& e) {
              throw py::value_error(e.what());
            }
            escrever_texto(caminho_texto(caminho), texto);
          },
          py::arg("caminho"), "Escreve o motor como arquivo de motor (SI, com as unidades).")
      .def(
          "escrever_ric",
          [](const DescricaoMotor& d, py::handle caminho) {
            verificar_motor(d);
            const MotorRic r = motor_ric(d);
            // motor_ric reports a motor it cannot express by an empty text with the reason in
            // motivo, not by an exception. Without this test an empty file would be written.
            if (r.texto.empty()) throw py::value_error("escrever_ric: " + r.motivo);
            escrever_texto(caminho_texto(caminho), r.texto);
            // The file is written even when something had to be left out, so this return value is
            // how the caller learns what the .ric lacks.
            return r.deixados;
          },
          py::arg("caminho"),
          "Escreve o motor como .ric do openMotor; devolve o que o .ric deixa de fora.")
      .def("__repr__", [](const DescricaoMotor& d) {
        // Shows the motor's own propellant only; segments that burn another are not told apart. A
        // new motor with two segments and propellant "A" prints as <motor_sim.Motor motor: 2
        // segmento(s), A>.
        return "<motor_sim.Motor " + d.titulo + ": " + std::to_string(d.segmentos.size()) +
               " segmento(s), " + d.propelente.nome + ">";
      });
}
