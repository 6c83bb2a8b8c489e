#!/usr/bin/env python3
"""Reference values for the Hodgkin-Huxley tests (HHRunTest.cpp), worked out apart
from the program's code.

It follows the model's own integration scheme step by step: gates by the exact
solution over one step at the rates of the previous potential, currents at the
previous potential, forward Euler for the membrane potential in current clamp.
Next to it, a fourth-order Runge-Kutta integration of the same equations at a
step 100 times smaller gives the size of the scheme's own error.

Run: python3 tests/models/hh/hh_reference.py
"""
import math

DT = 0.01
SAMPLES = 1001  # 10 ms sweep
RT_F = (6.0 + 273.16) * 0.08618366500829187
E_NA_INT = RT_F * math.log(64 / 418) - 70
E_K_INT = RT_F * math.log(302 / 10) - 70
E_L = RT_F * math.log((10 + 0.037634339 * 418) / (302 + 0.037634339 * 64))
G_NA, G_K, G_L, C = 120.0, 36.0, 0.3, 1.0


def nearest(x):
    return int(x + 0.5) if x >= 0 else int(x - 0.5)


def rates(u):
    um = -25.01 if u == -25 else u
    un = -10.01 if u == -10 else u
    return (0.1 * (um + 25) / (math.exp((um + 25) / 10) - 1), 4 * math.exp(u / 18),
            0.07 * math.exp(u / 20), 1 / (math.exp((u + 30) / 10) + 1),
            0.01 * (un + 10) / (math.exp((un + 10) / 10) - 1), 0.125 * math.exp(u / 80))


def currents(u, m, h, n):
    gk = G_K * n ** 4
    gna = G_NA * m ** 3 * h
    ik = -gk * (u - E_K_INT)
    ina = -gna * (u - E_NA_INT)
    il = -G_L * (u + 70 + E_L)
    return gna, gk, ina, ik, il


def relax(x, a, b, dt):
    e = math.exp(-(a + b) * dt)
    return e * x + (1 - e) * a / (a + b)


# Windows in samples.
STIM = [(nearest(0.5 / DT), nearest(0.75 / DT)), (nearest(7.5 / DT), nearest(7.75 / DT))]
CLAMP = (nearest(0.5 / DT), nearest(3.0 / DT), nearest(5.5 / DT))  # clamp 1 start, clamp 2 start, end


def stimulus(k, amps=(50.0, 50.0)):
    return sum(a for (lo, hi), a in zip(STIM, amps) if lo <= k < hi)


def clamp_vm(k):
    return 0.0 if CLAMP[0] <= k < CLAMP[2] else -70.0


def scheme(voltage_clamp, amps=(50.0, 50.0)):
    """Samples 0..SAMPLES-1 of (Vm, iNa, iK, iLeak, iCap, gNa, gK, m, h, n)."""
    u = 0.0 if not voltage_clamp else -(clamp_vm(0) + 70)
    a = rates(u)
    m, h, n = a[0] / (a[0] + a[1]), a[2] / (a[2] + a[3]), a[4] / (a[4] + a[5])
    gna, gk, ina, ik, il = currents(u, m, h, n)
    ion = ina + ik + il
    out = [(-(u + 70), ina, ik, il, ion if voltage_clamp else -ion, gna, gk, m, h, n)]
    t = DT
    for k in range(1, SAMPLES):
        a = rates(u)
        n = relax(n, a[4], a[5], DT)
        m = relax(m, a[0], a[1], DT)
        h = relax(h, a[2], a[3], DT)
        gna, gk, ina, ik, il = currents(u, m, h, n)
        ion = ina + ik + il
        if voltage_clamp:
            u = -(clamp_vm(k) + 70)
            icap = ion
        else:
            i = stimulus(k, amps)
            u -= DT * (i - ion) / C
            icap = i - ion
        out.append((-(u + 70), ina, ik, il, icap, gna, gk, m, h, n))
        t += DT
    return out


def derivatives(state, i_stim, vm_clamp=None):
    vm, m, h, n = state
    u = -(vm + 70) if vm_clamp is None else -(vm_clamp + 70)
    a = rates(u)
    dm = a[0] * (1 - m) - a[1] * m
    dh = a[2] * (1 - h) - a[3] * h
    dn = a[4] * (1 - n) - a[5] * n
    if vm_clamp is not None:
        return (0.0, dm, dh, dn)
    _, _, ina, ik, il = currents(u, m, h, n)
    return ((i_stim - (ina + ik + il)) / C, dm, dh, dn)


def rk4(voltage_clamp, substeps=100):
    """Vm (current clamp) or ionic current (voltage clamp) at the sample times. The
    stimulus and the clamp act over the same stretches of time as in the scheme:
    sample k's value over the step that ends at sample k."""
    a = rates(0.0)
    state = (-70.0, a[0] / (a[0] + a[1]), a[2] / (a[2] + a[3]), a[4] / (a[4] + a[5]))
    h = DT / substeps
    out = [state[0]] if not voltage_clamp else [None]
    for k in range(1, SAMPLES):
        i = 0.0 if voltage_clamp else stimulus(k)
        vc = clamp_vm(k - 1) if voltage_clamp else None
        for _ in range(substeps):
            k1 = derivatives(state, i, vc)
            k2 = derivatives(tuple(s + h / 2 * d for s, d in zip(state, k1)), i, vc)
            k3 = derivatives(tuple(s + h / 2 * d for s, d in zip(state, k2)), i, vc)
            k4 = derivatives(tuple(s + h * d for s, d in zip(state, k3)), i, vc)
            state = tuple(s + h / 6 * (d1 + 2 * d2 + 2 * d3 + d4)
                          for s, d1, d2, d3, d4 in zip(state, k1, k2, k3, k4))
        if voltage_clamp:
            _, _, ina, ik, il = currents(-(vc + 70), *state[1:])
            out.append(ina + ik + il)
        else:
            out.append(state[0])
    return out


def main():
    a = rates(0.0)
    print("// Run preparation at the defaults")
    print(f"E_Na {-70 - E_NA_INT:.9g}  E_K {-70 - E_K_INT:.9g}  E_L {E_L:.9g}")
    print(f"m {a[0] / (a[0] + a[1]):.9g}  h {a[2] / (a[2] + a[3]):.9g}  n {a[4] / (a[4] + a[5]):.9g}")
    print("rates at rest " + " ".join(f"{r:.9g}" for r in a))
    print(f"phi(6.6) {3 ** ((6.6 - 6.3) / 10):.12g}")

    cc = scheme(False)
    vc = scheme(True)
    print("\n// Current clamp, every 20th sample: k, Vm, iNa, iK, gNa, gK, m, h, n")
    for k in range(0, SAMPLES, 20):
        s = cc[k]
        print(f"    {{{k}, {s[0]:.9g}, {s[1]:.9g}, {s[2]:.9g}, {s[5]:.9g}, {s[6]:.9g}, "
              f"{s[7]:.9g}, {s[8]:.9g}, {s[9]:.9g}}},")
    print("\n// Voltage clamp, every 20th sample: k, Vm, iNa, iK, iLeak, iTotal, gNa, gK")
    for k in range(0, SAMPLES, 20):
        s = vc[k]
        print(f"    {{{k}, {s[0]:.9g}, {s[1]:.9g}, {s[2]:.9g}, {s[3]:.9g}, {s[4]:.9g}, "
              f"{s[5]:.9g}, {s[6]:.9g}}},")

    rest = scheme(False, (0.0, 0.0))
    print(f"\n// zero stimulus: largest |Vm + 70| {max(abs(s[0] + 70) for s in rest):.3g} mV")
    peak = max(range(SAMPLES), key=lambda k: cc[k][0])
    print(f"// current clamp peak: sample {peak}, {cc[peak][0]:.6f} mV")

    ref = rk4(False)
    err = max(abs(s[0] - r) for s, r in zip(cc, ref))
    print(f"// RK4 (step {DT / 100} ms) against the scheme, current clamp: largest |dVm| {err:.3g} mV")
    refv = rk4(True)
    errv = max(abs(s[4] - r) for s, r in zip(vc[1:], refv[1:]))
    print(f"// RK4 against the scheme, voltage clamp: largest |dI| {errv:.3g} uA/cm2")


if __name__ == "__main__":
    main()
