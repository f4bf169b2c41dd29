#!/usr/bin/env python3
"""Time of one rocketcea call on the recipes of equilibrio_bench.cpp, in the
same process (no program started): the chamber temperature alone (CEA's
chamber solve) and the full performance at an area ratio of 8, at 1000 psi.
Beside bench/equilibrio_bench's figures on the same machine."""
import time

from rocketcea.cea_obj import CEA_Obj, add_new_fuel, add_new_oxidizer

add_new_oxidizer("BKNO3", "oxid KNO3 K 1 N 1 O 3 wt%=100 h,kj=-494.63 t(k)=298.15")
add_new_oxidizer("BAP", "oxid AP N 1 H 4 CL 1 O 4 wt%=100 h,kj=-295.767 t(k)=298.15")
add_new_fuel("BSORB", "fuel SORB C 6 H 14 O 6 wt%=100 h,kj=-1353.7 t(k)=298.15")
add_new_fuel("BPOLV", "fuel CARV C 1 wt%=60 h,kj=0 t(k)=298.15\n"
             "fuel ENXO S 1 wt%=40 h,kj=0 t(k)=298.15")
add_new_fuel("BHTAL", "fuel HTPB C 7.3165 H 10.3360 O 0.1063 wt%=43.75 h,kj=5.0208 t(k)=298.15\n"
             "fuel AL AL 1 wt%=56.25 h,kj=0 t(k)=298.15")
CASOS = [("KNO3 65, sorbitol 35", "BKNO3", "BSORB", 65 / 35),
         ("KNO3 75, carvao 15, enxofre 10", "BKNO3", "BPOLV", 3.0),
         ("AP 68, HTPB 14, Al 18", "BAP", "BHTAL", 68 / 32)]
for nome, ox, fu, mr in CASOS:
    c = CEA_Obj(oxName=ox, fuelName=fu)
    for rotulo, chamada in (("camara", lambda p: c.get_Tcomb(Pc=p, MR=mr)),
                            ("desempenho", lambda p: c.get_Isp(Pc=p, MR=mr, eps=8.0))):
        n = 200
        t0 = time.perf_counter()
        for i in range(n):
            chamada(1000.0 + 1e-6 * i)  # a new pressure each call: rocketcea caches
        t = (time.perf_counter() - t0) / n
        print("%-32s %-10s %8.1f us" % (nome, rotulo, t * 1e6))
