"""The Python module against the executable: every shipped example through
motor_sim.simular and through motor_sim --csv, the history compared value by
value as exact doubles (the CSV writes the shortest decimal that reads back
to the same double, and float() reads it so), the figures against those the
executable's sweep writes to the bit, the files of escrever against the
executable's byte for byte, and sweeps through motor_sim.varrer against the
executable's varredura.csv. Then the errors, the promise that nothing is
written unless asked, the released GIL and the install rule.

Run by CTest (python_modulo) with PYTHONPATH at the built module and
MOTOR_SIM_EXE, MOTOR_SIM_FONTE, MOTOR_SIM_BUILD and MOTOR_SIM_CMAKE set.
"""

import csv
import math
import os
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest

import numpy as np

import motor_sim

EXE = os.environ["MOTOR_SIM_EXE"]
FONTE = pathlib.Path(os.environ["MOTOR_SIM_FONTE"])
# examples/motores/ holds the described motors, run with --motor.
EXEMPLOS = sorted(p.name for p in (FONTE / "examples").iterdir()
                  if p.is_dir() and p.name != "motores")
# Each described motor: its folder and its one motor file or .ric.
MOTORES = sorted((p.name, next(f.name for f in p.iterdir() if f.is_file()))
                 for p in (FONTE / "examples" / "motores").iterdir() if p.is_dir())
VARREDURA = FONTE / "scripts" / "dados" / "varredura_comparacao.txt"
PREFIXO_AVISO = "motor_sim: aviso: "


def bits(x):
    """The bits of a double, every NaN alike (the CSV writes them all as nan)."""
    return "nan" if math.isnan(x) else struct.pack("<d", x)


def mesmos_reais(a, b):
    return len(a) == len(b) and all(bits(float(x)) == bits(float(y)) for x, y in zip(a, b))


def rodar(pasta, *argumentos):
    """The executable in `pasta`, with no plotter on PATH."""
    return subprocess.run([EXE, *argumentos], cwd=pasta, capture_output=True,
                          env={"PATH": "/nonexistent", "LC_ALL": "C"})


def avisos_do_programa(stderr):
    linhas = stderr.decode("latin-1").splitlines()
    return [l[len(PREFIXO_AVISO):] for l in linhas if l.startswith(PREFIXO_AVISO)]


def ler_csv(caminho):
    with open(caminho, newline="", encoding="ascii") as f:
        linhas = list(csv.reader(f))
    return linhas[0], linhas[1:]


def arquivos(pasta):
    """Every file below `pasta` by its relative path, with its bytes."""
    pasta = pathlib.Path(pasta)
    return {str(p.relative_to(pasta)): p.read_bytes() for p in sorted(pasta.rglob("*"))
            if p.is_file()}


class Pastas(unittest.TestCase):
    def setUp(self):
        self._raiz = tempfile.TemporaryDirectory()
        self.raiz = pathlib.Path(self._raiz.name)
        self._cwd = os.getcwd()

    def tearDown(self):
        os.chdir(self._cwd)
        self._raiz.cleanup()

    def exemplo(self, nome, lado, pastas=("output", "temp")):
        """A copy of examples/<nome>/ with the folders the program needs."""
        d = self.raiz / f"{nome}-{lado}"
        shutil.copytree(FONTE / "examples" / nome, d)
        for p in pastas:
            (d / p).mkdir()
        return d


class ExemplosTest(Pastas):
    """Every example: the same numbers, figures, warnings and files."""

    def test_historico_identico_ao_csv_do_programa(self):
        for nome in EXEMPLOS:
            for modelo in ("gas", "mistura"):
                with self.subTest(exemplo=nome, modelo=modelo):
                    self.historico_identico(nome, modelo)

    def historico_identico(self, nome, modelo):
        d = self.exemplo(nome, "exe" + modelo)
        self.assertEqual(rodar(d, "--csv", "--modelo", modelo).returncode, 0)
        r = motor_sim.simular(d / "entrada.txt", modelo=modelo)
        self.assertEqual(r.modelo, modelo)
        cabecalho, linhas = ler_csv(d / "output" / f"{r.titulo}.csv")
        self.assertEqual(tuple(cabecalho), motor_sim.COLUNAS)
        self.assertEqual(list(r.historico), cabecalho)
        self.assertEqual(r.passos, len(linhas))
        self.assertGreater(r.passos, 0)
        for k, coluna in enumerate(cabecalho):
            esperado = [l[k] for l in linhas]
            obtido = r.historico[coluna]
            if coluna in ("i", "iteracoes"):
                self.assertEqual(obtido.dtype, np.int64)
                self.assertEqual(obtido.tolist(), [int(v) for v in esperado], coluna)
            else:
                self.assertEqual(obtido.dtype, np.float64)
                self.assertTrue(mesmos_reais(obtido, [float(v) for v in esperado]),
                                coluna)
        quadro = r.dataframe()
        self.assertEqual(list(quadro.columns), cabecalho)
        self.assertTrue(mesmos_reais(quadro["F_N"], r["F_N"]))
        curva = r.curva_empuxo()
        self.assertEqual(curva.shape, (r.passos + 1, 2))
        self.assertEqual(curva[0].tolist(), [0.0, 0.0])
        self.assertTrue(mesmos_reais(curva[1:, 1], r["F_N"]))

    def test_figuras_identicas_as_da_varredura_do_programa(self):
        # A sweep file with no field line is the motor as it is, one case,
        # whose row holds the figures of the report to the bit.
        for nome, modelo in [(n, m) for n in EXEMPLOS for m in ("gas", "mistura")]:
            with self.subTest(exemplo=nome, modelo=modelo):
                d = self.exemplo(nome, "exe" + modelo)
                (d / "um.txt").write_text("# o motor como esta\n")
                saida = rodar(d, "--varrer", "um.txt", "--modelo", modelo)
                self.assertEqual(saida.returncode, 0)
                cabecalho, linhas = ler_csv(d / "output" / "varredura.csv")
                self.assertEqual(len(linhas), 1)
                caso = dict(zip(cabecalho, linhas[0]))
                r = motor_sim.simular(d / "entrada.txt", modelo=modelo)
                f, t, e = r.figuras, r.totais, r.nfpa
                pares = [
                    ("impulso_Ns", f["impulso_total"]), ("impulso_Ns", t["impulso_total"]),
                    ("empuxo_max_N", f["empuxo_maximo"]), ("p_max_Pa", t["pressao_maxima"]),
                    ("p_media_Pa", f["pressao_media_pa"]),
                    ("isp_gas_s", f["impulso_especifico"]),
                    ("isp_embarcado_s", f["impulso_especifico_real"]),
                    ("massa_propelente_kg", f["massa_embarcada"]),
                    ("tempo_queima_s", e["tempo_queima"]), ("empuxo_medio_N", e["empuxo_medio"]),
                ]
                for coluna, valor in pares:
                    self.assertEqual(bits(float(caso[coluna])), bits(valor), coluna)
                self.assertEqual(caso["designacao"], r.designacao)
                self.assertEqual(int(caso["passos"]), r.passos)
                self.assertEqual(caso["fim"], r.fim)
                self.assertEqual(int(caso["avisos"]), len(r.avisos))

    def test_figuras_sao_as_que_o_relatorio_imprime(self):
        # The report rounds: each figure of the dict, rounded as the report
        # prints it (4 digits in D form, the masses in 16), is its line. This
        # ties every name of the dict to its line of the report.
        resumo = ["tempo_queima", "tempo_despressurizacao", "empuxo_medio", "empuxo_maximo",
                  "impulso_total", "pressao_media", "pressao_maxima", "impulso_especifico",
                  "velocidade_ejecao", "impulso_especifico_real", "velocidade_ejecao_real"]

        def forma_d(v):
            if v == 0:
                return "0.0000D+00"
            m, x = f"{v:.3e}".split("e")
            return f"0.{m.replace('.', '').lstrip('-')}D{int(x) + 1:+03d}"

        for nome in EXEMPLOS:
            with self.subTest(exemplo=nome):
                d = self.exemplo(nome, "exe")
                self.assertEqual(rodar(d).returncode, 0)
                r = motor_sim.simular(d / "entrada.txt")
                texto = (d / "output" / f"{r.titulo}_resultados.txt").read_text("latin-1")
                linhas = texto.split("RESULTADOS")[1].splitlines()
                valores = [l.split("=")[-1].strip() for l in linhas if "=" in l]
                self.assertEqual(valores[-len(resumo):],
                                 [forma_d(r.figuras[k]) for k in resumo])
                massas = [l.split()[0] for l in linhas if "Massa" in l]
                if massas:
                    self.assertEqual(massas, [f"{r.figuras['massa_ejetada']:.15E}",
                                              f"{r.figuras['massa_embarcada']:.15E}"])
                self.assertIn(r.classe, texto)

    def test_escrever_da_os_arquivos_e_os_avisos_do_programa(self):
        # (model, options of escrever, the same options on the command line)
        casos = [
            ("gas", {}, []),
            ("gas", {"csv": True, "eng": True}, ["--csv", "--eng"]),
            ("gas", {"eng": True, "fabricante": "Oficina", "massa_vazia": 0.25,
                     "atrasos": "5-8", "pontos": 32, "diametro_motor": 54},
             ["--eng", "--fabricante", "Oficina", "--massa-vazia", "0.25", "--atrasos", "5-8",
              "--pontos", "32", "--diametro-motor", "54"]),
            ("mistura", {"csv": True, "eng": True}, ["--csv", "--eng", "--modelo", "mistura"]),
        ]
        for nome in EXEMPLOS:
            for k, (modelo, opcoes, argumentos) in enumerate(casos):
                with self.subTest(exemplo=nome, modelo=modelo, opcoes=opcoes):
                    exe = self.exemplo(nome, f"exe{k}")
                    modulo = self.exemplo(nome, f"mod{k}")
                    saida = rodar(exe, *argumentos)
                    self.assertEqual(saida.returncode, 0)
                    r = motor_sim.simular(modulo / "entrada.txt", modelo=modelo)
                    os.chdir(self.raiz)
                    avisos = r.escrever(modulo, **opcoes)
                    self.assertEqual(os.getcwd(), str(self.raiz))
                    self.assertEqual(avisos, avisos_do_programa(saida.stderr))
                    self.assertEqual(avisos[:len(r.avisos)], r.avisos)
                    self.assertEqual(arquivos(modulo), arquivos(exe))

    def test_motores_descritos_como_pelo_programa(self):
        # A motor file or a .ric through motor=: the history of --motor --csv
        # to the bit, and the files and warnings of escrever byte for byte.
        for pasta, arquivo in MOTORES:
            for modelo in ("gas", "mistura"):
                with self.subTest(motor=arquivo, modelo=modelo):
                    exe = self.raiz / f"{pasta}-exe-{modelo}"
                    modulo = self.raiz / f"{pasta}-mod-{modelo}"
                    for d in (exe, modulo):
                        shutil.copytree(FONTE / "examples" / "motores" / pasta, d)
                        (d / "output").mkdir()
                    saida = rodar(exe, "--motor", arquivo, "--csv", "--eng", "--modelo", modelo)
                    self.assertEqual(saida.returncode, 0, saida.stderr)
                    # The files name the motor file as it was given: from its folder.
                    os.chdir(modulo)
                    r = motor_sim.simular(motor=arquivo, modelo=modelo)
                    cabecalho, linhas = ler_csv(exe / "output" / f"{r.titulo}.csv")
                    self.assertEqual(list(r.historico), cabecalho)
                    self.assertEqual(r.passos, len(linhas))
                    for k, coluna in enumerate(cabecalho):
                        self.assertTrue(mesmos_reais(r.historico[coluna],
                                                     [float(l[k]) for l in linhas]), coluna)
                    avisos = r.escrever(modulo, csv=True, eng=True)
                    os.chdir(self.raiz)
                    self.assertEqual(avisos, avisos_do_programa(saida.stderr))
                    self.assertEqual(arquivos(modulo / "output"), arquivos(exe / "output"))
                    # Every total, a described motor's own included: the mass
                    # flux through its cores, which the port limits read.
                    self.assertGreater(r.totais["fluxo_massa_maximo"], 0)
                    self.assertEqual(r.totais["passos_fora_faixas"], 0)
                    self.assertEqual(r.totais["empuxo_ultima_linha"], r.historico["F_N"][-1])
        with self.assertRaises(ValueError):
            motor_sim.simular()
        with self.assertRaises(ValueError):
            motor_sim.simular(FONTE / "examples" / "knsu_tubular" / "entrada.txt",
                              motor=FONTE / "examples" / "motores")

    def test_dict_de_ler_entrada_da_a_mesma_corrida(self):
        for nome in EXEMPLOS:
            with self.subTest(exemplo=nome):
                d = FONTE / "examples" / nome
                r = motor_sim.simular(d / "entrada.txt")
                p = motor_sim.ler_entrada(str(d / "entrada.txt"))
                self.assertEqual(tuple(p), motor_sim.CAMPOS)
                self.assertEqual(r.parametros, p)
                tabela = None
                if p["tab_pq"] == 1:
                    tabela = d / "tabela_pq.txt"
                r2 = motor_sim.simular(p, tabela=tabela)
                for coluna in motor_sim.COLUNAS:
                    self.assertTrue(mesmos_reais(r2[coluna], r[coluna]), coluna)
                self.assertEqual(r2.figuras, r.figuras)


class VarreduraTest(Pastas):
    def comparar(self, quadro, caminho):
        cabecalho, linhas = ler_csv(caminho)
        self.assertEqual(list(quadro.columns), cabecalho)
        self.assertEqual(len(quadro), len(linhas))
        for k, coluna in enumerate(cabecalho):
            esperado = [l[k] for l in linhas]
            obtido = quadro[coluna].tolist()
            if quadro[coluna].dtype == np.float64:
                # An empty cell (a case with no figures) is missing: NaN.
                self.assertTrue(mesmos_reais(obtido, [float(v or "nan") for v in esperado]),
                                coluna)
            elif quadro[coluna].dtype == np.int64:
                self.assertEqual(obtido, [int(v) for v in esperado], coluna)
            else:
                self.assertEqual(obtido, esperado, coluna)
        # The alerts are text, counted as pandas counts a column by its name.
        self.assertEqual(quadro["alertas"].dtype, object)
        self.assertEqual(int(quadro.alertas.value_counts().sum()), len(linhas))

    def test_tabela_identica_ao_varredura_csv_do_programa(self):
        # 120 cases over each example's motor, NaN-prone corners included.
        for nome in EXEMPLOS:
            with self.subTest(exemplo=nome):
                d = self.exemplo(nome, "exe")
                self.assertEqual(rodar(d, "--varrer", str(VARREDURA)).returncode, 0)
                quadro = motor_sim.varrer(VARREDURA, entrada=d / "entrada.txt")
                self.comparar(quadro, d / "output" / "varredura.csv")
                self.assertEqual(quadro["d_garganta"].dtype, np.float64)
                self.assertEqual(quadro["prop"].dtype, np.int64)
                self.assertEqual(quadro.attrs["avisos"], [])

    def test_modelo_como_eixo_e_como_opcao(self):
        d = self.exemplo("knsu_tubular", "exe")
        (d / "v.txt").write_text("modelo = gas mistura\nd_garganta = 0.009 0.011\n")
        (d / "w.txt").write_text("prop = 0 2\n")
        for arquivo, argumentos, modelo in (("v.txt", [], "gas"),
                                            ("w.txt", ["--modelo", "mistura"], "mistura")):
            with self.subTest(arquivo=arquivo):
                self.assertEqual(rodar(d, "--varrer", arquivo, *argumentos).returncode, 0)
                os.chdir(d)
                quadro = motor_sim.varrer(arquivo, modelo=modelo)
                self.comparar(quadro, d / "output" / "varredura.csv")
        self.assertEqual(quadro.attrs["avisos"], [])
        with self.assertRaises(ValueError):
            motor_sim.varrer("w.txt", modelo="solido")

    def test_texto_base_na_pasta_e_numero_de_processos(self):
        d = self.exemplo("knsu_tabela_pq", "exe")
        texto = "alvo p_max = 4e6\ncomprimento = 0.08 0.1 0.12\ntab_pq = 0 1\n"
        (d / "v.txt").write_text(texto)
        self.assertEqual(rodar(d, "--varrer", "v.txt").returncode, 0)
        os.chdir(d)
        for processos in (None, 1, 3):
            with self.subTest(processos=processos):
                self.comparar(motor_sim.varrer(texto, processos),
                              d / "output" / "varredura.csv")

    def test_gil_solto_enquanto_os_casos_rodam(self):
        # On one thread the sweep takes well over a second: were the GIL
        # held, the main thread could not wake from its sleep until it ended.
        texto = "d_garganta = 0.008:0.012:40\ncomprimento = 0.08:0.12:10\n"
        entrada = FONTE / "examples" / "knsu_tubular" / "entrada.txt"
        resultado = {}
        t = threading.Thread(
            target=lambda: resultado.setdefault("q", motor_sim.varrer(texto, 1, entrada=entrada)))
        t.start()
        time.sleep(0.05)
        rodando = t.is_alive()
        t.join()
        self.assertTrue(rodando)
        self.assertEqual(len(resultado["q"]), 400)

    def test_erros_com_a_linha_do_programa(self):
        d = self.exemplo("knsu_tubular", "exe")
        casos = {"d_alma = 0.0x3\n": 2, "garganta = 1\n": 2, "n = 0.3\nn = 0.32\n": 2}
        for texto, codigo in casos.items():
            with self.subTest(texto=texto):
                (d / "v.txt").write_text(texto)
                saida = rodar(d, "--varrer", "v.txt")
                self.assertEqual(saida.returncode, codigo)
                os.chdir(d)
                with self.assertRaises(motor_sim.ErroEntrada) as e:
                    motor_sim.varrer("v.txt")
                self.assertEqual(str(e.exception), saida.stderr.decode().strip())
                self.assertEqual(e.exception.codigo_saida, codigo)
        with self.assertRaises(ValueError):
            motor_sim.varrer("n = 0.3\n", 0)

    def test_recusa_o_que_o_programa_recusa(self):
        # A field of described motors alone, and a target below p_atm: the
        # program refuses both before any case, and so does the module.
        d = self.exemplo("knsu_tubular", "exe")
        for texto in ("saida = 0.02 0.03\n", "alvo p_max = 5e4\n"):
            with self.subTest(texto=texto):
                (d / "v.txt").write_text(texto)
                saida = rodar(d, "--varrer", "v.txt")
                self.assertEqual(saida.returncode, 2)
                os.chdir(d)
                with self.assertRaises(motor_sim.ErroEntrada) as e:
                    motor_sim.varrer("v.txt", entrada="entrada.txt")
                self.assertEqual(str(e.exception), saida.stderr.decode().strip())

    def test_motor_descrito_como_o_programa(self):
        # The throat of a .ric, and a chamber that holds two of the three
        # segments: the rows, the refused ones and the warnings as the
        # program's, the empty figures of a refused row NaN.
        ric = self.exemplo("motores/composto_ric", "ric", pastas=("output",))
        txt = self.exemplo("motores/knsb_tres_segmentos", "txt", pastas=("output",))
        motor = (txt / "motor.txt").read_text(encoding="latin-1")
        motor = motor.replace("quantidade = 3", "quantidade = 2")
        (txt / "motor.txt").write_text(motor.replace("comprimento = 290 mm",
                                                     "comprimento = 190 mm"),
                                       encoding="latin-1")
        for d, arquivo, texto, codigo in (
                (ric, "composto_dois_graos.ric", "d_garganta = 0.01397 0.025\n", 0),
                (txt, "motor.txt", "segmentos = 1 2 3 4\n", 5)):
            with self.subTest(motor=arquivo):
                (d / "v.txt").write_text(texto)
                saida = rodar(d, "--motor", arquivo, "--varrer", "v.txt")
                self.assertEqual(saida.returncode, codigo, saida.stderr)
                os.chdir(d)
                quadro = motor_sim.varrer("v.txt", motor=arquivo)
                self.comparar(quadro, d / "output" / "varredura.csv")
                self.assertEqual(quadro.attrs["avisos"], avisos_do_programa(saida.stderr))
        self.assertEqual(list(quadro.fim), ["queimou", "queimou", "recusado", "recusado"])
        self.assertEqual(quadro["impulso_Ns"].dtype, np.float64)
        self.assertTrue(math.isnan(quadro["impulso_Ns"][2]))
        with self.assertRaises(ValueError):
            motor_sim.varrer(texto, entrada=txt / "motor.txt", motor=txt / "motor.txt")


class ErrosTest(Pastas):
    def base(self):
        return motor_sim.ler_entrada(FONTE / "examples" / "knsu_tubular" / "entrada.txt")

    def test_arquivo_ilegivel_da_a_linha_do_programa(self):
        original = (FONTE / "examples" / "knsu_tubular" / "entrada.txt").read_bytes().split(b"\n")
        # (line index, its new text); None: the file ends after five lines.
        trocas = [(13, b"2e4 :: max_passos"), (1, b"0.0x1"), (0, b"'sem fim"), (9, b"NaN"),
                  (5, None)]
        for linha, valor in trocas:
            with self.subTest(linha=linha, valor=valor):
                d = self.raiz / f"e{linha}"
                d.mkdir()
                (d / "output").mkdir()
                linhas = list(original)
                if valor is None:
                    linhas = linhas[:linha]
                else:
                    linhas[linha] = valor
                (d / "entrada.txt").write_bytes(b"\n".join(linhas))
                saida = rodar(d)
                self.assertEqual(saida.returncode, 2)
                os.chdir(d)
                with self.assertRaises(motor_sim.ErroEntrada) as e:
                    motor_sim.simular("entrada.txt")
                self.assertIsInstance(e.exception, motor_sim.Erro)
                self.assertEqual(str(e.exception), saida.stderr.decode("latin-1").strip())
                self.assertEqual(e.exception.arquivo, "entrada.txt")
                self.assertEqual(e.exception.codigo_saida, 2)

    def test_caminho_que_nao_existe_nao_e_criado(self):
        os.chdir(self.raiz)
        with self.assertRaises(motor_sim.ErroEntrada) as e:
            motor_sim.simular("entrada.txt")
        self.assertIn("entrada.txt", str(e.exception))
        p = self.base()
        p["tab_pq"] = 1
        with self.assertRaises(motor_sim.ErroEntrada):
            motor_sim.simular(p)
        with self.assertRaises(motor_sim.ErroEntrada):
            motor_sim.varrer("n = 0.3\n")
        self.assertEqual(os.listdir(self.raiz), [])

    def test_dict_com_campo_ou_valor_errado(self):
        casos = [
            ("campo desconhecido", lambda p: p.update(garganta=0.01)),
            ("campo em falta", lambda p: p.pop("Cd")),
            ("texto num real", lambda p: p.update(d_garganta="0.01")),
            ("bool num real", lambda p: p.update(Cd=True)),
            ("real num inteiro", lambda p: p.update(grao=2.0)),
            ("inteiro alem de 32 bits", lambda p: p.update(max_passos=2**31)),
            ("nan", lambda p: p.update(dt=float("nan"))),
            ("infinito", lambda p: p.update(rho_p=float("inf"))),
            ("titulo que nao e texto", lambda p: p.update(titulo=3)),
            ("titulo fora de ISO 8859-1", lambda p: p.update(titulo="motor \u2603")),
        ]
        for nome, mudar in casos:
            with self.subTest(nome):
                p = self.base()
                mudar(p)
                with self.assertRaises(ValueError):
                    motor_sim.simular(p)
        with self.assertRaises(TypeError):
            motor_sim.simular(42)

    def test_dict_aceita_inteiros_numpy_e_titulo_iso_8859_1(self):
        p = self.base()
        referencia = motor_sim.simular(p)
        p.update(grao=np.int32(2), d_garganta=np.float64(0.01), p_atm=101325,
                 titulo="motor a\u00e7\u00facar")
        r = motor_sim.simular(p)
        self.assertEqual(r.titulo, "motor a\u00e7\u00facar")
        self.assertEqual(r.parametros["titulo"], "motor a\u00e7\u00facar")
        self.assertTrue(mesmos_reais(r["p_bar"], referencia["p_bar"]))

    def test_titulo_que_nao_nomeia_arquivo(self):
        p = self.base()
        p["titulo"] = "../entrada"
        with self.assertRaises(motor_sim.ErroEntrada) as e:
            motor_sim.simular(p)
        self.assertTrue(str(e.exception).startswith("motor_sim: parametros (titulo): "))

    def test_modelo_desconhecido(self):
        with self.assertRaises(ValueError) as e:
            motor_sim.simular(self.base(), modelo="solido")
        self.assertIn("--modelo", str(e.exception))

    def test_tabela_em_linhas_igual_ao_arquivo(self):
        d = FONTE / "examples" / "knsu_tabela_pq"
        r = motor_sim.simular(d / "entrada.txt")
        texto = (d / "tabela_pq.txt").read_text().splitlines()[1:]
        linhas = [tuple(float(v) for v in l.replace(",", " ").split()) for l in texto if l.strip()]
        r2 = motor_sim.simular(d / "entrada.txt", tabela=linhas)
        r3 = motor_sim.simular(d / "entrada.txt", tabela=np.array(linhas))
        for coluna in ("p_bar", "a", "n"):
            self.assertTrue(mesmos_reais(r2[coluna], r[coluna]))
            self.assertTrue(mesmos_reais(r3[coluna], r[coluna]))
        for ruim in ([], [(1e6, 0.3)], [(1e6, 0.3, "a")], [(float("nan"), 0.3, 1e-4)], 5):
            with self.subTest(tabela=ruim):
                with self.assertRaises(ValueError):
                    motor_sim.simular(d / "entrada.txt", tabela=ruim)

    def test_escrever_em_pasta_sem_output(self):
        # escrever creates the folder's output/ (and temp/ for grain type 4)
        # and writes the program's files there, the working directory left
        # where it is; a folder that does not exist is an error.
        for nome in ("knsu_tubular", "knsu_frente_ativacao"):
            with self.subTest(exemplo=nome):
                exe = self.exemplo(nome, "exe")
                self.assertEqual(rodar(exe).returncode, 0)
                d = self.exemplo(nome, "mod", pastas=())
                r = motor_sim.simular(d / "entrada.txt")
                os.chdir(self.raiz)
                r.escrever(d)
                self.assertEqual(os.getcwd(), str(self.raiz))
                self.assertEqual(arquivos(d / "output"), arquivos(exe / "output"))
                self.assertEqual(arquivos(d / "temp"), arquivos(exe / "temp"))
        with self.assertRaises(motor_sim.ErroSaida) as e:
            r.escrever(self.raiz / "nao_existe")
        self.assertIsInstance(e.exception, OSError)
        self.assertEqual(e.exception.codigo_saida, 3)

    def test_escrever_com_opcao_ruim(self):
        r = motor_sim.simular(self.base())
        for opcoes in ({"eng": True, "massa_vazia": -1}, {"fabricante": "Oficina"},
                       {"eng": True, "pontos": 2}, {"eng": True, "fabricante": "duas palavras"}):
            with self.subTest(opcoes=opcoes):
                with self.assertRaises(ValueError) as e:
                    r.escrever(self.raiz, **opcoes)
                self.assertIn("--", str(e.exception))
        self.assertEqual(os.listdir(self.raiz), [])


# Run in a child interpreter under an address-space limit set above what it
# holds once the modules are loaded; prints the table's dtypes and attrs.
SOB_LIMITE = r"""
import json, resource, sys
import numpy, pandas, motor_sim
vm = next(int(l.split()[1]) for l in open("/proc/self/status") if l.startswith("VmSize:"))
limite = (vm << 10) + (int(sys.argv[1]) << 20)
resource.setrlimit(resource.RLIMIT_AS, (limite, limite))
q = motor_sim.varrer(sys.argv[2], processos=int(sys.argv[3]), entrada=sys.argv[4])
print(json.dumps({"linhas": len(q), "tipos": {c: str(q[c].dtype) for c in q.columns},
                  "fim": list(q["fim"]), "vazias": int(q["impulso_Ns"].isna().sum()),
                  "attrs": q.attrs}))
"""


class MemoriaTest(Pastas):
    """The module within the program's budget of threads and memory."""

    def sob_limite(self, mib, texto, processos, entrada):
        r = subprocess.run([sys.executable, "-c", SOB_LIMITE, str(mib), texto, str(processos),
                            str(entrada)], capture_output=True, timeout=600,
                           env={**os.environ, "LC_ALL": "C"})
        self.assertEqual(r.returncode, 0, r.stderr.decode("latin-1")[-2000:])
        import json
        return json.loads(r.stdout)

    def test_threads_que_nao_cabem_sao_menos_threads(self):
        # 200 threads of 8 MiB stacks and 64 MiB arenas do not fit in some
        # hundreds of MiB: the interpreter was ended (exit 127) by a thread
        # that glibc could not give its thread-local data.
        texto = "d_garganta = 0.008:0.012:40\ncomprimento = 0.08:0.12:10\n"
        entrada = FONTE / "examples" / "knsu_tubular" / "entrada.txt"
        for mib in (500, 750, 900):
            with self.subTest(mib=mib):
                q = self.sob_limite(mib, texto, 200, entrada)
                self.assertEqual(q["linhas"], 400)
                self.assertEqual(q["tipos"]["impulso_Ns"], "float64")
                self.assertEqual(q["tipos"]["passos"], "int64")
                self.assertNotIn("sem_memoria", q["fim"])
                self.assertEqual(q["attrs"]["sem_memoria"], 0)
                self.assertEqual(len(q["attrs"]["avisos"]), 1)
                self.assertIn("thread(s) em vez de 200: o espaco de enderecos do processo",
                              q["attrs"]["avisos"][0])

    def test_caso_sem_memoria_conta_e_colunas_numericas(self):
        # A front of 1e8 cells (763 MiB) does not fit in 1 GiB even alone:
        # its row is sem_memoria, its figures NaN, the columns still numbers.
        d = self.exemplo("knsu_frente_ativacao", "py")
        texto = "taxa_ativacao = 3.3e-6 1e-6 3.3e-6\nmax_passos = 5\n"
        q = self.sob_limite(1024, texto, 2, d / "entrada.txt")
        self.assertEqual(q["fim"], ["limite_passos", "sem_memoria", "limite_passos"])
        self.assertEqual(q["vazias"], 1)
        self.assertEqual(q["tipos"]["impulso_Ns"], "float64")
        self.assertEqual(q["tipos"]["passos"], "float64")  # as pandas.read_csv reads it
        self.assertEqual(q["tipos"]["fim"], "object")
        self.assertEqual(q["attrs"]["sem_memoria"], 1)
        self.assertTrue(any("1 caso(s) sem memoria para a frente de ativacao" in a
                            for a in q["attrs"]["avisos"]), q["attrs"]["avisos"])

    def test_caso_que_falha_ao_lado_dos_outros_roda_sozinho(self):
        # A front the budget admits (half the limit) that the free address
        # space of the interpreter cannot hold: its allocation fails, the
        # case runs again alone, fails again, and only then is sem_memoria.
        d = self.exemplo("knsu_frente_ativacao", "py")
        script = SOB_LIMITE.replace(
            "limite = (vm << 10) + (int(sys.argv[1]) << 20)",
            "livre = min(int(sys.argv[1]) << 20, (vm << 10) // 2)\nlimite = (vm << 10) + livre\n"
            "taxa = 1e-6 * 1e8 * 8 / ((livre + limite // 2) // 2)\n"
            "sys.argv[2] = sys.argv[2].replace('TAXA', repr(taxa))")
        r = subprocess.run([sys.executable, "-c", script, "100",
                            "taxa_ativacao = 1e-4 TAXA 1e-4\nmax_passos = 5\n", "2",
                            str(d / "entrada.txt")], capture_output=True, timeout=600)
        self.assertEqual(r.returncode, 0, r.stderr.decode("latin-1")[-2000:])
        import json
        q = json.loads(r.stdout)
        self.assertEqual(q["fim"], ["limite_passos", "sem_memoria", "limite_passos"])
        self.assertEqual(q["attrs"]["sem_memoria"], 1)
        self.assertGreaterEqual(q["attrs"]["sozinhos"], 1)
        self.assertTrue(any("que o espaco de enderecos livre do processo nao comportou" in a
                            for a in q["attrs"]["avisos"]), q["attrs"]["avisos"])


class NadaEscritoTest(Pastas):
    def test_simular_nao_escreve_nada(self):
        # The activation front with frames every 40 steps: the program writes
        # frame files into ./temp/ as it burns; the module writes none.
        d = self.exemplo("knsu_frente_ativacao", "mod")
        antes = arquivos(d)
        os.chdir(d)
        r = motor_sim.simular("entrada.txt")
        self.assertGreater(r.passos, 0)
        motor_sim.varrer("n = 0.3 0.32\n")
        self.assertEqual(arquivos(d), antes)


class EquilibrioTest(unittest.TestCase):
    """motor_sim.equilibrio against the executable's --equilibrio --csv (the
    same solve, each number written so that it reads back to its bits), and
    its errors."""

    def test_mesmo_que_o_programa(self):
        for receita, p, eps in (("KNO3 65, sorbitol 35", 20e5, 5.0),
                                ("AP 68, HTPB 14, Al 18", 68.9476e5, 10.0)):
            with self.subTest(receita=receita):
                saida = subprocess.run(
                    [EXE, "--equilibrio", receita, "--pressao", repr(p) + "Pa",
                     "--razao-areas", "%g" % eps, "--csv"],
                    check=True, capture_output=True, text=True).stdout
                linha = next(csv.DictReader(saida.splitlines()))
                r = motor_sim.equilibrio(receita, p, razao_areas=eps)
                pares = [(r["camara"]["T"], "T_camara_K"), (r["camara"]["M"], "M_camara_g_mol"),
                         (r["camara"]["gama_s"], "gama_s_camara"),
                         (r["camara"]["fracao_condensada"], "fracao_condensada_camara"),
                         (r["c_estrela"], "c_estrela_m_s"), (r["Isp"], "Isp_s"),
                         (r["razao_areas"], "razao_areas"), (r["Cf"], "Cf")]
                for valor, coluna in pares:
                    self.assertEqual(bits(valor), bits(float(linha[coluna])), coluna)
                soma = sum(r["fracoes_camara"].values())
                self.assertAlmostEqual(soma, 1.0, delta=1e-4)

    def test_erros(self):
        with self.assertRaises(motor_sim.ErroEntrada) as e:
            motor_sim.equilibrio("KNO3 65, unobtainium 35", 20e5)
        self.assertEqual(e.exception.motivo, "ingrediente desconhecido")
        self.assertEqual(e.exception.texto, "unobtainium")
        with self.assertRaises(motor_sim.ErroEntrada):
            motor_sim.equilibrio("KNO3 100", 20e5)
        for kw in ({"razao_areas": 1.0}, {"pressao_saida": 30e5},
                   {"razao_areas": 5.0, "pressao_saida": 1e5}):
            with self.subTest(**kw), self.assertRaises(ValueError):
                motor_sim.equilibrio("KNO3 65, sorbitol 35", 20e5, **kw)


class InstalacaoTest(unittest.TestCase):
    def test_install_poe_o_modulo_onde_o_python3_do_debian_o_acha(self):
        build = os.environ.get("MOTOR_SIM_BUILD")
        if not build:
            self.skipTest("MOTOR_SIM_BUILD not set")
        with tempfile.TemporaryDirectory() as raiz:
            cmake = os.environ.get("MOTOR_SIM_CMAKE", "cmake")
            subprocess.run([cmake, "--install", build, "--component", "python",
                            "--prefix", "/usr"], check=True, capture_output=True,
                           env=dict(os.environ, DESTDIR=raiz))
            pasta = "/usr/lib/python3/dist-packages"
            # The module and its type stubs beside it.
            instalados = sorted(os.listdir(raiz + pasta))
            self.assertEqual(len(instalados), 2)
            self.assertTrue(instalados[0].startswith("motor_sim.cpython-"))
            self.assertEqual(instalados[1], "motor_sim.pyi")
            caminho = subprocess.run(
                ["/usr/bin/python3", "-I", "-c", "import sys; print('\\n'.join(sys.path))"],
                check=True, capture_output=True, text=True).stdout.split()
            self.assertIn(pasta, caminho)
            codigo = ("import motor_sim; print(motor_sim.__file__); "
                      "print(motor_sim.simular(sys.argv[1]).designacao)")
            saida = subprocess.run(
                ["/usr/bin/python3", "-c", "import sys; " + codigo,
                 str(FONTE / "examples" / "knsu_tubular" / "entrada.txt")],
                check=True, capture_output=True, text=True,
                env={"PYTHONPATH": raiz + pasta, "PATH": "/usr/bin:/bin"}).stdout.split("\n")
            self.assertEqual(saida[0], raiz + pasta + "/" + instalados[0])
            self.assertEqual(saida[1], motor_sim.simular(
                FONTE / "examples" / "knsu_tubular" / "entrada.txt").designacao)


if __name__ == "__main__":
    unittest.main()
