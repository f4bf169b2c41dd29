"""The module as a builder's tool. Resultado.rocketpy(): the keyword
arguments of RocketPy's SolidMotor (whose 1.x signature stands in below:
RocketPy is no Debian package), their values by hand on shipped motors, the
propellant mass RocketPy computes from them equal to the report's, the
curve's impulse equal to the NFPA figure, and a motor RocketPy's
one-geometry grains cannot hold refused. motor_sim.Motor: from a motor
file, a .ric or keyword arguments, edited in place, checked, simulated to
the bits of simular(motor=) on the same motor, written back as a motor file
and as a .ric that read back to the same run. The signatures that inspect
and help() read, on every function and method, and the calls through them.

Run by CTest (python_construtor) with PYTHONPATH at the built module and
MOTOR_SIM_FONTE set.
"""

import ast
import inspect
import math
import os
import pathlib
import tempfile
import unittest

import numpy as np

import motor_sim

FONTE = pathlib.Path(os.environ["MOTOR_SIM_FONTE"])


def SolidMotor(thrust_source, dry_mass, dry_inertia, nozzle_radius, grain_number,
               grain_density, grain_outer_radius, grain_initial_inner_radius,
               grain_initial_height, grain_separation, grains_center_of_mass_position,
               center_of_dry_mass_position, nozzle_position=0, burn_time=None,
               throat_radius=0.01, reshape_thrust_curve=False, interpolation_method="linear",
               coordinate_system_orientation="nozzle_to_combustion_chamber"):
    """RocketPy 1.x's rocketpy.SolidMotor, its signature only."""


def massa_do_rocketpy(a):
    """The propellant mass RocketPy takes from the grains: n rho pi (R^2 - r^2) h."""
    return (a["grain_number"] * a["grain_density"] * math.pi *
            (a["grain_outer_radius"] ** 2 - a["grain_initial_inner_radius"] ** 2) *
            a["grain_initial_height"])


class RocketPyTest(unittest.TestCase):
    def verificar(self, r, esperados):
        a = r.rocketpy()
        inspect.signature(SolidMotor).bind(**a, dry_mass=0.25, dry_inertia=(0.001, 0.001, 0.0002),
                                           center_of_dry_mass_position=0.1)
        for chave, valor in esperados.items():
            self.assertAlmostEqual(a[chave], valor, places=15, msg=chave)
        self.assertEqual(a["coordinate_system_orientation"], "nozzle_to_combustion_chamber")
        self.assertEqual(a["nozzle_position"], 0)
        self.assertAlmostEqual(massa_do_rocketpy(a) / r.figuras["massa_embarcada"], 1, places=12)
        curva = np.asarray(a["thrust_source"])
        self.assertEqual(tuple(curva[0]), (0.0, 0.0))
        self.assertEqual(a["burn_time"], curva[-1, 0])
        impulso = float(np.sum((curva[1:, 0] - curva[:-1, 0]) * (curva[1:, 1] + curva[:-1, 1]) / 2))
        self.assertAlmostEqual(impulso / r.nfpa["impulso_total"], 1, places=9)
        return a

    def test_entrada_txt_de_um_tubo_e_de_um_cilindro(self):
        # knsu_tubular: grain 50/20/100 mm, rho_p 1750, throat 10 mm, no exit.
        r = motor_sim.simular(str(FONTE / "examples" / "knsu_tubular" / "entrada.txt"))
        self.verificar(r, {"grain_number": 1, "grain_density": 1750, "grain_outer_radius": 0.025,
                           "grain_initial_inner_radius": 0.010, "grain_initial_height": 0.100,
                           "grain_separation": 0, "grains_center_of_mass_position": 0.050,
                           "throat_radius": 0.005, "nozzle_radius": 0.005})
        # knsu_cigarro: a solid cylinder (grain type 1), no core.
        r = motor_sim.simular(str(FONTE / "examples" / "knsu_cigarro" / "entrada.txt"))
        self.verificar(r, {"grain_initial_inner_radius": 0, "grain_outer_radius": 0.025})

    def test_motor_descrito_de_tres_segmentos(self):
        # Three BATES segments of 54/20/90 mm, 1800 kg/m3, throat 11 mm, exit 30 mm.
        r = motor_sim.simular(motor=str(FONTE / "examples" / "motores" / "knsb_tres_segmentos" /
                                        "motor.txt"))
        self.verificar(r, {"grain_number": 3, "grain_density": 1800, "grain_outer_radius": 0.027,
                           "grain_initial_inner_radius": 0.010, "grain_initial_height": 0.090,
                           "grains_center_of_mass_position": 0.135, "throat_radius": 0.0055,
                           "nozzle_radius": 0.015})

    def test_segmentos_diferentes_recusados(self):
        with tempfile.TemporaryDirectory() as d:
            m = pathlib.Path(d) / "m.txt"
            m.write_text("[grain]\ntype = BATES\ndiameter = 50 mm\ncoreDiameter = 20 mm\n"
                         "length = 100 mm\n[grain]\ntype = BATES\ndiameter = 50 mm\n"
                         "coreDiameter = 25 mm\nlength = 100 mm\n[propellant]\n"
                         "name = KNSB Nakka\n[nozzle]\nthroat = 10 mm\nexit = 25 mm\n")
            r = motor_sim.simular(motor=str(m))
            with self.assertRaisesRegex(ValueError, "o segmento 2 difere do primeiro"):
                r.rocketpy()


MOTORES = [FONTE / "tests" / "dados" / "motores" / f for f in
           ("simples.ric", "tabular.ric", "queima_topo.ric", "simples.txt", "tabular_par.txt")]
MOTORES.append(FONTE / "examples" / "motores" / "knsb_tres_segmentos" / "motor.txt")
MOTORES.append(FONTE / "examples" / "motores" / "duplo_empuxo" / "motor.txt")


def mesmos_bits(teste, a, b):
    teste.assertEqual(a.figuras, b.figuras)
    teste.assertEqual(a.passos, b.passos)
    teste.assertTrue(np.array_equal(a["F_N"], b["F_N"]))
    teste.assertTrue(np.array_equal(a["p_bar"], b["p_bar"]))


class MotorTest(unittest.TestCase):
    def test_de_um_arquivo_como_simular(self):
        for caminho in MOTORES:
            with self.subTest(caminho.name):
                mesmos_bits(self, motor_sim.Motor(str(caminho)).simular(),
                            motor_sim.simular(motor=str(caminho)))

    def test_escrito_como_arquivo_de_motor_e_ric_lido_de_volta(self):
        with tempfile.TemporaryDirectory() as d:
            for caminho in MOTORES:
                with self.subTest(caminho.name):
                    m = motor_sim.Motor(str(caminho))
                    txt = os.path.join(d, caminho.stem + "_escrito.txt")
                    m.escrever_motor(txt)
                    mesmos_bits(self, motor_sim.Motor(txt).simular(), m.simular())
                    if caminho.name == "motor.txt":
                        continue  # its chamber, which a .ric has no place for
                    ric = os.path.join(d, caminho.stem + "_escrito.ric")
                    self.assertEqual(m.escrever_ric(ric), [])
                    mesmos_bits(self, motor_sim.Motor(ric).simular(), m.simular())

    def test_editado_e_dos_argumentos(self):
        exemplo = FONTE / "examples" / "motores" / "knsb_tres_segmentos" / "motor.txt"
        m = motor_sim.Motor(str(exemplo))
        m.segmentos[0].comprimento = 0.08
        m.bocal.garganta = 0.012
        self.assertEqual(m.segmentos[0].comprimento, 0.08)
        texto = exemplo.read_text(encoding="latin-1")
        texto = texto.replace("quantidade = 3", "quantidade = 1", 1)
        inicio = texto.index("[grao]")
        fim = texto.index("[propelente]")
        graos = ("[grao]\ntipo = BATES\nd_externo = 54 mm\nd_alma = 20 mm\ncomprimento = %s\n"
                 "inibidas = nenhuma\n")
        texto = (texto[:inicio] + graos % "0.08 m" + graos % "90 mm" + graos % "90 mm" +
                 texto[fim:]).replace("garganta = 11 mm", "garganta = 0.012 m")
        with tempfile.TemporaryDirectory() as d:
            editado = os.path.join(d, "motor.txt")
            with open(editado, "w", encoding="latin-1") as f:
                f.write(texto)
            mesmos_bits(self, m.simular(), motor_sim.simular(motor=editado))

            # The same motor from keyword arguments, KNSB of the table.
            n = motor_sim.Motor(
                segmentos=[motor_sim.Segmento(d_externo=0.054, d_alma=0.02, comprimento=0.09)] * 3,
                propelente="KNSB Nakka", bocal=motor_sim.Bocal(garganta=0.011, saida=0.03))
            self.assertEqual(len(n.segmentos), 3)
            self.assertEqual(n.propelente.massa_especifica, 1750)
            arquivo = os.path.join(d, "n.txt")
            with open(arquivo, "w") as f:
                f.write("[grain]\ntype = BATES\ndiameter = 0.054\ncoreDiameter = 0.02\nlength = 0.09\n"
                        "quantidade = 3\n[propellant]\nname = KNSB Nakka\n"
                        "[nozzle]\nthroat = 0.011\nexit = 0.03\n")
            mesmos_bits(self, n.simular(), motor_sim.simular(motor=arquivo))
            mesmos_bits(self, n.simular(modelo="mistura"),
                        motor_sim.simular(motor=arquivo, modelo="mistura"))

    def test_propelente_de_um_segmento(self):
        # The dual-thrust example built from keyword arguments: its head
        # segments given KNSU of the table, the others left on the motor's.
        exemplo = FONTE / "examples" / "motores" / "duplo_empuxo" / "motor.txt"
        lido = motor_sim.Motor(str(exemplo))
        self.assertEqual(lido.propelente_do_segmento(0).nome, "KNSU Nakka")
        self.assertEqual(lido.propelente_do_segmento(3).nome, "KNSB Nakka")
        cabeca = motor_sim.Segmento(d_externo=0.054, d_alma=0.018, comprimento=0.08)
        bocal = motor_sim.Segmento(d_externo=0.054, d_alma=0.024, comprimento=0.09)
        m = motor_sim.Motor(segmentos=[cabeca, cabeca, bocal, bocal], propelente="KNSB Nakka",
                            bocal=motor_sim.Bocal(garganta=0.012))
        m.dar_propelente_ao_segmento(0, "KNSU Nakka")
        m.dar_propelente_ao_segmento(1, m.propelente_do_segmento(0))
        m.dar_propelente_ao_segmento(2, "KNSB Nakka")
        self.assertEqual(m.propelente_do_segmento(1).massa_especifica, 1800)
        with tempfile.TemporaryDirectory() as d:
            arquivo = os.path.join(d, "motor.txt")
            graos = ("[grao]\ntipo = BATES\nd_externo = 0.054\nd_alma = %s\ncomprimento = %s\n"
                     "quantidade = 2\n%s")
            with open(arquivo, "w") as f:
                f.write(graos % ("0.018", "0.08", "propelente = KNSU Nakka\n") +
                        graos % ("0.024", "0.09", "") +
                        "[propelente]\nnome = KNSB Nakka\n[bocal]\ngarganta = 0.012\n"
                        "saida = 0.03\nsemiangulo = 12\ncomprimento_garganta = 0.002\n"
                        "eficiencia = 0.95\n")
            m.bocal = motor_sim.Bocal(garganta=0.012, saida=0.03, semiangulo=12,
                                      comprimento_garganta=0.002, eficiencia=0.95)
            mesmos_bits(self, m.simular(), motor_sim.simular(motor=arquivo))
        # None: back to the motor's; the whole stack then burns KNSB.
        for i in (0, 1):
            m.dar_propelente_ao_segmento(i, None)
        self.assertEqual(m.propelente_do_segmento(0).nome, "KNSB Nakka")
        self.assertLess(m.simular().figuras["impulso_total"],
                        lido.simular().figuras["impulso_total"])
        with self.assertRaisesRegex(ValueError, "fora da tabela"):
            m.dar_propelente_ao_segmento(0, "Zeta")
        with self.assertRaises(IndexError):
            m.dar_propelente_ao_segmento(4, None)
        iguais = motor_sim.Motor(segmentos=[cabeca, cabeca], propelente="KNSB Nakka",
                                 bocal=motor_sim.Bocal(garganta=0.01, saida=0.03))
        iguais.dar_propelente_ao_segmento(0, "KNSU Nakka")
        with self.assertRaisesRegex(ValueError, "propelentes diferentes"):
            iguais.simular().rocketpy()

    def test_varrido_como_o_arquivo(self):
        # The Motor swept gives the table of its file swept; an edit that a
        # single run refuses refuses the sweep as the file would.
        exemplo = FONTE / "examples" / "motores" / "knsb_tres_segmentos" / "motor.txt"
        m = motor_sim.Motor(str(exemplo))
        varredura = "d_garganta = 0.010 0.012\nsegmentos = 1 2\n"
        a = m.varrer(varredura, 2)
        b = motor_sim.varrer(varredura, 2, motor=str(exemplo))
        self.assertTrue(a.equals(b))
        self.assertEqual(len(a), 4)
        m.segmentos[0].d_alma = m.segmentos[0].d_externo
        with self.assertRaises(motor_sim.ErroEntrada) as e:
            m.varrer(varredura, 1)
        self.assertIn("alma", str(e.exception))

    def test_verificado_e_erros(self):
        m = motor_sim.Motor(str(MOTORES[0]))
        m.segmentos[0].d_alma = m.segmentos[0].d_externo
        for chamada in (m.verificar, m.simular, lambda: m.escrever_motor("/nonexistent/x.txt")):
            with self.assertRaises(motor_sim.ErroEntrada) as e:
                chamada()
            self.assertEqual(e.exception.codigo_saida, 2)
            self.assertIn("alma", str(e.exception))
        with self.assertRaises(motor_sim.ErroEntrada):
            motor_sim.Motor("/nonexistent/motor.txt")
        with self.assertRaisesRegex(ValueError, "fora da tabela"):
            motor_sim.Motor(segmentos=[motor_sim.Segmento(d_externo=0.05, comprimento=0.1,
                                                          d_alma=0.02)],
                            propelente="KNSB", bocal=motor_sim.Bocal(garganta=0.01))
        with self.assertRaisesRegex(ValueError, "nao os dois"):
            motor_sim.Motor(str(MOTORES[0]), dt=0.001)
        with self.assertRaisesRegex(ValueError, "tipo de segmento desconhecido"):
            motor_sim.Segmento(tipo="Finocyl", d_externo=0.05, comprimento=0.1)
        sem_saida = motor_sim.Motor(
            segmentos=[motor_sim.Segmento(d_externo=0.05, d_alma=0.02, comprimento=0.1)],
            propelente=motor_sim.Propelente.da_tabela("Nakka - KNSU"),
            bocal=motor_sim.Bocal(garganta=0.01))
        with tempfile.TemporaryDirectory() as d:
            with self.assertRaisesRegex(ValueError, "o bocal nao tem saida"):
                sem_saida.escrever_ric(os.path.join(d, "x.ric"))
            self.assertEqual(os.listdir(d), [])


class AssinaturasTest(unittest.TestCase):
    def test_inspect_le_cada_funcao_e_metodo(self):
        P = inspect.Parameter
        casos = [
            (motor_sim.simular, [("parametros", P.POSITIONAL_OR_KEYWORD, None),
                                 ("tabela", P.POSITIONAL_OR_KEYWORD, None),
                                 ("modelo", P.POSITIONAL_OR_KEYWORD, "gas"),
                                 ("motor", P.KEYWORD_ONLY, None)]),
            (motor_sim.ler_entrada, [("caminho", P.POSITIONAL_OR_KEYWORD, P.empty)]),
            (motor_sim.Resultado.rocketpy, [("self", P.POSITIONAL_OR_KEYWORD, P.empty)]),
        ]
        for f, esperados in casos:
            with self.subTest(f.__name__):
                ps = list(inspect.signature(f).parameters.values())
                self.assertEqual([(p.name, p.kind, p.default) for p in ps], esperados)
                self.assertTrue(f.__doc__.strip())
                self.assertEqual(f.__module__, "motor_sim")
        # Every public function and method has one, the keywords of escrever
        # keyword-only.
        for nome in dir(motor_sim):
            f = getattr(motor_sim, nome)
            if callable(f) and not nome.startswith("_") and not isinstance(f, type):
                inspect.signature(f)
        for nome in ("dataframe", "curva_empuxo", "escrever", "rocketpy"):
            inspect.signature(getattr(motor_sim.Resultado, nome))
        escrever = inspect.signature(motor_sim.Resultado.escrever).parameters
        self.assertEqual(escrever["pasta"].default, ".")
        self.assertEqual(escrever["plotar"].kind, inspect.Parameter.KEYWORD_ONLY)

    def test_stubs_iguais_as_assinaturas(self):
        # python/motor_sim.pyi, parameter by parameter: names, kinds, defaults.
        arvore = ast.parse((FONTE / "python" / "motor_sim.pyi").read_text())
        funcoes = {n.name: (n, motor_sim) for n in arvore.body if isinstance(n, ast.FunctionDef)}
        for classe in (n for n in arvore.body if isinstance(n, ast.ClassDef)):
            for n in classe.body:
                if isinstance(n, ast.FunctionDef) and not n.decorator_list and \
                        (not n.name.startswith("_") or n.name == "__init__"):
                    funcoes[classe.name + "." + n.name] = (n, getattr(motor_sim, classe.name))
        self.assertEqual(sorted(k for k in funcoes if "." not in k),
                         sorted(n for n in dir(motor_sim) if not n.startswith("_") and
                                callable(getattr(motor_sim, n)) and
                                not isinstance(getattr(motor_sim, n), type)))
        for nome, (no, dono) in funcoes.items():
            with self.subTest(nome):
                f = getattr(dono, nome.split(".")[-1])
                real = [(p.name, p.kind, p.default) for p in inspect.signature(f).parameters.values()]
                a = no.args
                sem = len(a.args) - len(a.defaults)
                padrao = lambda d: ast.unparse(d) if isinstance(d, ast.Constant) and \
                    d.value is Ellipsis else repr(ast.literal_eval(d))  # "..." as the module shows it
                stub = [(x.arg, inspect.Parameter.POSITIONAL_OR_KEYWORD,
                         padrao(a.defaults[i - sem]) if i >= sem else inspect.Parameter.empty)
                        for i, x in enumerate(a.args)]
                stub += [(x.arg, inspect.Parameter.KEYWORD_ONLY,
                          inspect.Parameter.empty if d is None else padrao(d))
                         for x, d in zip(a.kwonlyargs, a.kw_defaults)]
                real = [(n, k, d if d is inspect.Parameter.empty else repr(d)) for n, k, d in real]
                self.assertEqual(stub, real)

    def test_chamadas_pelas_assinaturas(self):
        r = motor_sim.simular(str(FONTE / "examples" / "knsu_tubular" / "entrada.txt"), modelo="gas")
        self.assertEqual(r.designacao, "H127")
        self.assertEqual(len(r.curva_empuxo()), r.passos + 1)
        with tempfile.TemporaryDirectory() as d:
            with self.assertRaises(motor_sim.ErroEntrada) as e:
                motor_sim.simular(motor=os.path.join(d, "nao_existe.txt"))
            self.assertEqual(e.exception.codigo_saida, 2)
        with self.assertRaises(TypeError):
            motor_sim.simular(modelo="gas", nao_existe=1)


if __name__ == "__main__":
    unittest.main()
