#!/usr/bin/env python3
"""motor_sim --equilibrio against Debian's rocketcea, an independent
implementation of the NASA equilibrium method, on a table of recipes and
pressures: the chamber's temperature, molar mass (mass over gas moles),
isentropic exponent, condensed mass fraction and c*, and the specific
impulse at the exit of a stated area ratio (equilibrium expansion).

    equilibrio_rocketcea.py MOTOR_SIM [--tabela]

--tabela prints the comparison as a Markdown table. Exits 77 (skipped)
with a message when rocketcea cannot be imported.
"""
import csv
import io
import subprocess
import sys

try:
    from rocketcea.cea_obj import CEA_Obj, add_new_fuel, add_new_oxidizer
except ImportError as e:  # pragma: no cover
    print("rocketcea nao importavel (%s): apt-get install rocketcea; teste pulado" % e)
    sys.exit(77)

# The ingredients as CEA reactant cards: formula, kJ/mol at 298.15 K. The
# values are the published ones the program's table carries.
CARTOES = {
    "KNO3": ("oxid", "K 1 N 1 O 3", -494.63),
    "AP": ("oxid", "N 1 H 4 CL 1 O 4", -295.767),
    "sacarose": ("fuel", "C 12 H 22 O 11", -2226.1),
    "sorbitol": ("fuel", "C 6 H 14 O 6", -1353.7),
    "dextrose": ("fuel", "C 6 H 12 O 6", -1273.3),
    "eritritol": ("fuel", "C 4 H 10 O 4", -900.29),
    "HTPB": ("fuel", "C 7.3165 H 10.3360 O 0.1063", 1.2 * 4.184),
    "Al": ("fuel", "AL 1", 0.0),
    "Mg": ("fuel", "MG 1", 0.0),
    "Fe2O3": ("fuel", "FE 2 O 3", -824.2),
    "enxofre": ("fuel", "S 1", 0.0),
    "carvao": ("fuel", "C 1", 0.0),
}

# Recipe, chamber pressure (bar), area ratio.
CASOS = [
    ("KNSU", {"KNO3": 65, "sacarose": 35}, 20.0, 5.0),
    ("KNSU", {"KNO3": 65, "sacarose": 35}, 68.9476, 8.0),
    ("KNSB", {"KNO3": 65, "sorbitol": 35}, 68.9476, 8.0),
    ("KNSB", {"KNO3": 65, "sorbitol": 35}, 20.0, 5.0),
    ("KNDX", {"KNO3": 65, "dextrose": 35}, 68.9476, 8.0),
    ("KNER", {"KNO3": 65, "eritritol": 35}, 40.0, 6.0),
    ("KNO3/sacarose 70/30", {"KNO3": 70, "sacarose": 30}, 50.0, 8.0),
    ("polvora negra", {"KNO3": 75, "carvao": 15, "enxofre": 10}, 50.0, 8.0),
    ("KNSB + Fe2O3", {"KNO3": 65, "sorbitol": 34, "Fe2O3": 1}, 68.9476, 8.0),
    ("AP/Al 80/20", {"AP": 80, "Al": 20}, 50.0, 10.0),
    ("AP/HTPB/Al 68/14/18", {"AP": 68, "HTPB": 14, "Al": 18}, 68.9476, 10.0),
    ("AP/HTPB/Mg 70/15/15", {"AP": 70, "HTPB": 15, "Mg": 15}, 50.0, 10.0),
    # Exits that end just past a melting plateau (K2CO3 at 1173 K, Al2O3
    # at 2327 K), where the area ratio's slope jumps.
    ("KNO3/sorbitol 75/25", {"KNO3": 75, "sorbitol": 25}, 3.65126838, 40.0),
    ("AP/Al 80/20", {"AP": 80, "Al": 20}, 13.8666803, 40.0),
]

TOLERANCIAS = {"T": 0.003, "M": 0.003, "gama": 0.003, "X": 0.005, "cstar": 0.003, "Isp": 0.005}

_contador = [0]


def oraculo(receita, p_bar, eps):
    """rocketcea's chamber and exit for the recipe: oxidisers in one card,
    fuels in the other, the mixture ratio their masses' ratio."""
    _contador[0] += 1
    linhas = {"oxid": [], "fuel": []}
    massa = {"oxid": 0.0, "fuel": 0.0}
    for nome, parte in receita.items():
        tipo, formula, h = CARTOES[nome]
        massa[tipo] += parte
    for nome, parte in receita.items():
        tipo, formula, h = CARTOES[nome]
        linhas[tipo].append("%s I%s %s wt%%=%.6f h,kj=%.6f t(k)=298.15"
                            % (tipo, nome[:6], formula, 100.0 * parte / massa[tipo], h))
    ox = "OX%d" % _contador[0]
    fu = "FU%d" % _contador[0]
    add_new_oxidizer(ox, "\n".join(linhas["oxid"]))
    add_new_fuel(fu, "\n".join(linhas["fuel"]))
    c = CEA_Obj(oxName=ox, fuelName=fu)
    mr = massa["oxid"] / massa["fuel"]
    pc = p_bar * 14.503773773  # psia
    T = c.get_Tcomb(Pc=pc, MR=mr) / 1.8
    M, gama = c.get_Chamber_MolWt_gamma(Pc=pc, MR=mr, eps=eps)
    cstar = c.get_Cstar(Pc=pc, MR=mr) * 0.3048
    # get_Isp is the vacuum value; the table's Isp is the one at the exit
    # pressure: u_e / g0, from the sound speed and the Mach number.
    son = c.get_SonicVelocities(Pc=pc, MR=mr, eps=eps)[2] * 0.3048
    mach = c.get_MachNumber(Pc=pc, MR=mr, eps=eps)
    isp = son * mach / 9.80665
    # Condensed mass fraction in the chamber, from the mass fractions.
    _, fracoes = c.get_SpeciesMassFractions(Pc=pc, MR=mr, eps=eps, min_fraction=1e-9)
    X = 0.0
    for nome, valores in fracoes.items():
        n = nome.lstrip("*")
        if "(" in n and n.rsplit("(", 1)[1].rstrip(")") in (
                "L", "a", "b", "c", "cr", "gr", "I", "II", "III", "IV"):
            X += valores[1]
    return {"T": T, "M": M, "gama": gama, "X": X, "cstar": cstar, "Isp": isp}


def programa(exe, receita, p_bar, eps):
    texto = ", ".join("%s %g" % (n, v) for n, v in receita.items())
    r = subprocess.run([exe, "--equilibrio", texto, "--pressao", "%.6fbar" % p_bar,
                        "--razao-areas", "%g" % eps, "--csv"],
                       capture_output=True, text=True)
    if r.returncode != 0:
        raise RuntimeError("motor_sim falhou em %s: %s" % (texto, r.stderr))
    linha = next(csv.DictReader(io.StringIO(r.stdout)))
    return {"T": float(linha["T_camara_K"]), "M": float(linha["M_camara_g_mol"]),
            "gama": float(linha["gama_s_camara"]),
            "X": float(linha["fracao_condensada_camara"]),
            "cstar": float(linha["c_estrela_m_s"]), "Isp": float(linha["Isp_s"])}


def main():
    exe = sys.argv[1]
    tabela = "--tabela" in sys.argv
    falhas = []
    if tabela:
        print("| receita | p (bar) | Ae/At | T (K) | M (g/mol) | gama_s | X | c* (m/s) | Isp (s) |")
        print("|---|---|---|---|---|---|---|---|---|")
    for nome, receita, p, eps in CASOS:
        o = oraculo(receita, p, eps)
        m = programa(exe, receita, p, eps)
        for k, tol in TOLERANCIAS.items():
            if k in ("gama", "X"):
                desvio = abs(m[k] - o[k])
            else:
                desvio = abs(m[k] - o[k]) / o[k]
            if desvio > tol:
                falhas.append("%s a %g bar: %s %.6g, rocketcea %.6g" % (nome, p, k, m[k], o[k]))
        if tabela:
            print("| %s | %g | %g | %.1f / %.1f | %.3f / %.3f | %.4f / %.4f | %.4f / %.4f "
                  "| %.1f / %.1f | %.2f / %.2f |"
                  % (nome, round(p, 2), eps, m["T"], o["T"], m["M"], o["M"], m["gama"],
                     o["gama"], m["X"], o["X"], m["cstar"], o["cstar"], m["Isp"], o["Isp"]))
    for f in falhas:
        print("FORA DA TOLERANCIA:", f)
    sys.exit(1 if falhas else 0)


main()
