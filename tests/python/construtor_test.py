"""The module as a builder's tool. Resultado.rocketpy(): the keyword
arguments of RocketPy's SolidMotor (whose 1.x signature stands in below:
RocketPy is no Debian package), their values by hand on shipped motors, the
propellant mass RocketPy computes from them equal to the report's, the
curve's impulse equal to the NFPA figure, and a motor RocketPy's
one-geometry grains cannot hold refused. The signatures that inspect and
help() read, on every function and method, and the calls through them.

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
        for classe in (n for n in arvore.body if isinstance(n, ast.ClassDef) and n.name == "Resultado"):
            for n in classe.body:
                if isinstance(n, ast.FunctionDef) and not n.decorator_list and \
                        not n.name.startswith("_"):
                    funcoes["Resultado." + n.name] = (n, motor_sim.Resultado)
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
                stub = [(x.arg, inspect.Parameter.POSITIONAL_OR_KEYWORD,
                         ast.literal_eval(a.defaults[i - sem]) if i >= sem else inspect.Parameter.empty)
                        for i, x in enumerate(a.args)]
                stub += [(x.arg, inspect.Parameter.KEYWORD_ONLY,
                          inspect.Parameter.empty if d is None else ast.literal_eval(d))
                         for x, d in zip(a.kwonlyargs, a.kw_defaults)]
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
