"""Case rate of a 10 000-case sweep through motor_sim.varrer against the
executable's motor_sim --varrer, on every core, in interleaved rounds: the
grid of varredura_bench (throat, length and burn-rate exponent) over the
shipped tubular example. Each side is timed whole: the process from start to
exit for the executable (reading, cases, varredura.csv), the call for the
module (reading, cases, the DataFrame). Beside it, 500 of those cases on one
thread each way, which a machine busy with other work disturbs less. Prints
each round, the medians and the module/executable ratio of the rates.

Usage, after the 64-bit build with the module (Debian's python3):
    /usr/bin/python3 bench/varredura_python.py [BUILD] [ROUNDS]
BUILD defaults to build/x64, ROUNDS to 5.
"""

import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

FONTE = pathlib.Path(__file__).resolve().parent.parent
BUILD = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else FONTE / "build" / "x64").resolve()
RODADAS = int(sys.argv[2]) if len(sys.argv) > 2 else 5
sys.path.insert(0, str(BUILD / "python"))
import motor_sim  # noqa: E402

GRADE = ("d_garganta = 0.008:0.012:25\n"
         "comprimento = 0.08:0.12:20\n"
         "n = 0.30:0.34:20\n")
# The same throats and exponents at the shipped length.
GRADE_UM_NUCLEO = ("d_garganta = 0.008:0.012:25\n"
                   "n = 0.30:0.34:20\n")


def rodadas(exe, arquivo, threads):
    """Rates of each side, interleaved round by round."""
    taxas_exe, taxas_mod = [], []
    opcao = ["--threads", str(threads)] if threads else []
    for rodada in range(1, RODADAS + 1):
        inicio = time.perf_counter()
        subprocess.run([exe, "--varrer", arquivo, *opcao], check=True)
        s_exe = time.perf_counter() - inicio

        inicio = time.perf_counter()
        quadro = motor_sim.varrer(arquivo, threads or None)
        s_mod = time.perf_counter() - inicio

        casos = len(quadro)
        taxas_exe.append(casos / s_exe)
        taxas_mod.append(casos / s_mod)
        print(f"  rodada {rodada}: executavel {taxas_exe[-1]:.0f} casos/s, "
              f"modulo {taxas_mod[-1]:.0f} casos/s, "
              f"razao {taxas_mod[-1] / taxas_exe[-1]:.3f}")
    exe_med, mod_med = statistics.median(taxas_exe), statistics.median(taxas_mod)
    print(f"  {casos} casos, {threads or os.cpu_count()} thread(s); medianas: executavel "
          f"{exe_med:.0f} casos/s, modulo {mod_med:.0f} casos/s; razao modulo/executavel "
          f"{mod_med / exe_med:.3f}")


def main():
    with tempfile.TemporaryDirectory() as raiz:
        pasta = pathlib.Path(raiz)
        shutil.copy(FONTE / "examples" / "knsu_tubular" / "entrada.txt", pasta)
        (pasta / "output").mkdir()
        (pasta / "grade.txt").write_text(GRADE)
        os.chdir(pasta)
        (pasta / "grade_um.txt").write_text(GRADE_UM_NUCLEO)
        exe = str(BUILD / "motor_sim")
        print("todos os nucleos:")
        rodadas(exe, "grade.txt", 0)
        print("um thread:")
        rodadas(exe, "grade_um.txt", 1)


if __name__ == "__main__":
    main()
