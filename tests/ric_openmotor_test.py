"""The .ric files of --ric in the peer's own program: Debian's openmotor
package loads each with its motor-file loader (uilib.fileIO.loadFile, the one
its window's File > Open calls), headless, into its Motor, which must hold
the segments, the propellant's bands and the nozzle as written, and runs its
simulation, whose propellant mass (geometry alone) must be this program's
within 0.3 % and whose impulse within 3 % (its quasi-steady model has no
filling and no tail-off). Skipped with a message where the package is not
installed.

Usage: python3 ric_openmotor_test.py MOTOR_SIM SOURCE_DIR
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import warnings

try:
    from uilib.fileIO import loadFile, fileTypes
    from motorlib.motor import Motor
except ImportError as e:
    print("SKIPPED: openMotor (Debian package openmotor) is not installed: %s" % e)
    sys.exit(0)

exe, fonte = sys.argv[1], sys.argv[2]
motores = [os.path.join(fonte, "tests", "dados", "motores", f)
           for f in ("simples.txt", "tabular_par.txt", "queima_topo.txt", "simples.ric")]
motores.append(os.path.join(fonte, "examples", "motores", "knsb_tres_segmentos", "motor.txt"))

falhas = []


def falha(texto):
    falhas.append(texto)
    print("FALHA: " + texto)


def massa_embarcada(relatorio):
    with open(relatorio, encoding="latin-1") as f:
        for linha in f:
            if "Massa total embarcada" in linha:
                return float(linha.split("=")[0].replace("D", "E"))
    raise ValueError("sem a massa embarcada em " + relatorio)


def impulso(relatorio):
    with open(relatorio, encoding="latin-1") as f:
        for linha in f:
            m = re.match(r"\s*Impulso total \(N\.s\)\s*=\s*(\S+)", linha)
            if m:
                return float(m.group(1).replace("D", "E"))
    raise ValueError("sem o impulso em " + relatorio)


for caminho in motores:
    nome = os.path.basename(caminho)
    titulo = os.path.splitext(nome)[0]
    with tempfile.TemporaryDirectory() as d:
        shutil.copy(caminho, d)
        os.mkdir(os.path.join(d, "output"))
        r = subprocess.run([exe, "--motor", nome, "--ric"], cwd=d, capture_output=True,
                           env=dict(os.environ, PATH="/nonexistent"))
        if r.returncode != 0:
            falha("%s: motor_sim terminou com %d: %s" % (nome, r.returncode, r.stderr))
            continue
        ric = os.path.join(d, "output", titulo + ".ric")
        relatorio = os.path.join(d, "output", titulo + "_resultados.txt")
        try:
            dados = loadFile(ric, fileTypes.MOTOR)
        except Exception as e:
            falha("%s: o openMotor nao carrega %s: %r" % (nome, os.path.basename(ric), e))
            continue
        motor = Motor()
        motor.applyDict(dados)
        # What the peer holds is what the file says, value by value.
        lido = motor.getDict()
        for chave in ("throat", "exit", "divAngle", "efficiency", "throatLength"):
            if lido["nozzle"][chave] != dados["nozzle"][chave]:
                falha("%s: nozzle.%s %r no openMotor, %r no arquivo" %
                      (nome, chave, lido["nozzle"][chave], dados["nozzle"][chave]))
        if len(lido["grains"]) != len(dados["grains"]):
            falha("%s: %d graos no openMotor" % (nome, len(lido["grains"])))
        if lido["propellant"]["tabs"] != dados["propellant"]["tabs"]:
            falha("%s: as faixas do openMotor diferem das do arquivo" % nome)
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")  # its exit-pressure solve warns at ignition
            resultado = motor.runSimulation()
        if not resultado.success:
            falha("%s: a simulacao do openMotor falhou: %s" %
                  (nome, [a.description for a in resultado.alerts]))
            continue
        massa_par, massa = resultado.getPropellantMass(), massa_embarcada(relatorio)
        impulso_par, impulso_aqui = resultado.getImpulse(), impulso(relatorio)
        print("%s: massa %.6g kg (openMotor %.6g), impulso %.6g N s (openMotor %.6g)" %
              (nome, massa, massa_par, impulso_aqui, impulso_par))
        if not abs(massa_par - massa) <= 0.003 * massa:
            falha("%s: massa de propelente %.6g kg no openMotor, %.6g aqui" % (nome, massa_par, massa))
        if not abs(impulso_par - impulso_aqui) <= 0.03 * impulso_aqui:
            falha("%s: impulso %.6g N s no openMotor, %.6g aqui" % (nome, impulso_par, impulso_aqui))

sys.exit(1 if falhas else 0)
