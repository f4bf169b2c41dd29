#!/usr/bin/python3
"""The peer's run of a .ric, timed: steps, the time of its runSimulation, and
the impulse, peak pressure and burn time, for the README's table of described
motors. Needs Debian's openmotor package (its motorlib and uilib).

Usage: /usr/bin/python3 bench/peer_motor_descrito.py MOTOR.ric [STEP_S]
(STEP_S replaces the file's own step, 0.03 s by default).
"""
import sys
import time
import warnings

import motorlib.motor
import uilib.fileIO


def main():
    caminho = sys.argv[1]
    passo = float(sys.argv[2]) if len(sys.argv) > 2 else None
    motor = motorlib.motor.Motor()
    motor.applyDict(uilib.fileIO.loadFile(caminho, uilib.fileIO.fileTypes.MOTOR))
    if passo is not None:
        motor.config.setProperty('timestep', passo)
    with warnings.catch_warnings():
        warnings.simplefilter('ignore')
        inicio = time.perf_counter()
        r = motor.runSimulation()
        fim = time.perf_counter()
    print(f"{caminho} passo={passo or motor.config.getProperty('timestep')} "
          f"passos={len(r.channels['time'].getData())} tempo_s={fim - inicio:.4f} "
          f"impulso_Ns={r.getImpulse()!r} p_max_Pa={r.getMaxPressure()!r} "
          f"tempo_queima_s={r.getBurnTime()!r} sucesso={r.success}")


if __name__ == '__main__':
    main()
