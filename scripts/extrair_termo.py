#!/usr/bin/env python3
"""Writes src/thermochemistry/dados_termo.cpp: the product records of NASA
Glenn's thermodynamic data (thermo.inp, as Debian's rocketcea package ships
it) whose elements are all among those the ingredient table uses, ions left
out. Run again when the source file changes:

    python3 scripts/extrair_termo.py /usr/lib/python3/dist-packages/rocketcea/thermo.inp
"""
import sys

ELEMENTOS = {"C", "H", "O", "N", "K", "NA", "CL", "AL", "S", "FE", "MG", "CU"}


def registros(linhas):
    i = 0
    while not linhas[i].startswith("thermo"):
        i += 1
    cabecalho = linhas[i:i + 2]
    i += 2
    while not linhas[i].startswith("END PRODUCTS"):
        nome = linhas[i]
        dados = linhas[i + 1]
        n_int = int(dados[0:2])
        n = 2 + (3 * n_int if n_int > 0 else 1)
        yield cabecalho, linhas[i:i + n]
        i += n


def elementos(linha):
    simbolos = []
    for k in range(5):
        campo = linha[10 + 8 * k:18 + 8 * k]
        simbolo = campo[0:2].strip().upper()
        if simbolo and float(campo[2:8]) != 0.0:
            simbolos.append(simbolo)
    return simbolos


def main():
    origem = sys.argv[1]
    with open(origem, encoding="latin-1") as f:
        linhas = f.read().splitlines()
    guardados = []
    cabecalho = None
    for cab, reg in registros(linhas):
        cabecalho = cab
        nome = reg[0][:18].strip()
        simbolos = elementos(reg[1])
        if "+" in nome or nome.endswith("-") or "E" in simbolos:
            continue
        if all(s in ELEMENTOS for s in simbolos):
            guardados.extend(l.rstrip() for l in reg)
    texto = "\n".join([l.rstrip() for l in cabecalho] + guardados + ["END PRODUCTS"])
    with open("src/thermochemistry/dados_termo.cpp", "w", encoding="ascii") as f:
        f.write("// The product records of NASA Glenn's thermodynamic data (McBride, Zehe and\n"
                "// Gordon, NASA TP-2002-211556), taken unchanged from the thermo.inp that\n"
                "// Debian's rocketcea package installs: every record whose elements are\n"
                "// among C, H, O, N, K, Na, Cl, Al, S, Fe, Mg and Cu, ions left out. Each\n"
                "// record's own first line names its source (Gurvich, the NIST-JANAF\n"
                "// tables, Glenn's own fits). Written by scripts/extrair_termo.py; do not\n"
                "// edit by hand.\n"
                "#include \"thermochemistry/dados_termo.h\"\n\n"
                "namespace {\n"
                "constexpr char kDados[] = R\"termo(" + texto + "\n)termo\";\n"
                "}  // namespace\n\n"
                "std::string_view dados_termo_embutidos() { return {kDados, sizeof kDados - 1}; }\n")
    print(len(guardados), "linhas")


main()
