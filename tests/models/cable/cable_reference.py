#!/usr/bin/env python3
"""Reference values for the passive cable tests (CableDataTest.cpp), worked out from the
textbook forms of the cable equations with Python's math.erfc, apart from the program's
code. Run it and compare its output with the tables in the test.

Units: diameter um, Ri kOhm cm, Rm kOhm cm^2, Cm uF/cm^2, x mm, t ms, I nA, V mV.
"""
import math


def constants(diameter, Ri, Rm, Cm):
    """Time constant (ms), space constant (mm), input resistance (MOhm) of an infinite cable."""
    d = diameter * 1e-4  # cm
    Ri_ohm = Ri * 1e3  # Ohm cm
    Rm_ohm = Rm * 1e3  # Ohm cm^2
    tau = Rm_ohm * Cm * 1e-6 * 1e3  # s -> ms
    lam_cm = math.sqrt(Rm_ohm * d / (4.0 * Ri_ohm))
    r_axial = Ri_ohm / (math.pi * (d / 2) ** 2)  # Ohm/cm
    # Current injected mid-cable flows both ways: two half-infinite cables in parallel.
    r_in = r_axial * lam_cm / 2.0
    return tau, lam_cm * 10.0, r_in / 1e6, r_axial, lam_cm


def unit_response(params, x, t):
    """V (mV) at x mm, t ms for a 1 nA step at x = 0, t = 0 (Hodgkin and Rushton)."""
    tau, lam_mm, _, r_axial, lam_cm = constants(*params)
    if t <= 0:
        return 0.0
    X = abs(x) / lam_mm
    T = t / tau
    s = math.sqrt(T)
    a = math.exp(-X) * math.erfc(X / (2 * s) - s)
    b = math.exp(X) * math.erfc(X / (2 * s) + s)
    return r_axial * lam_cm * 1e-9 * 1e3 * (a - b) / 4.0


def nearest(v):
    return int(math.floor(abs(v) + 0.5)) * (1 if v >= 0 else -1)


def pulse_response(params, x, dt, pulses, n):
    """Sample n of a sweep: each pulse (amp, delay, duration) is a step on minus a step off."""
    v = 0.0
    for amp, delay, duration in pulses:
        on = nearest(delay / dt)
        off = on + nearest(duration / dt)
        if n >= on:
            v += amp * unit_response(params, x, (n - on) * dt)
        if n >= off:
            v -= amp * unit_response(params, x, (n - off) * dt)
    return v


DEFAULT = (20.0, 0.1, 10.0, 1.0)
OTHER = (5.0, 0.2, 20.0, 2.0)
THIN = (0.5, 4.0, 50.0, 0.5)

print("// constants: diameter, Ri, Rm, Cm -> tau (ms), lambda (mm), input resistance (MOhm)")
for p in (DEFAULT, OTHER, THIN, (1000.0, 0.01, 0.01, 100.0)):
    tau, lam, rin, _, _ = constants(*p)
    print("{%r, %r, %r, %r, %.17g, %.17g, %.17g}," % (p + (tau, lam, rin)))

print("// unit response: params, x (mm), t (ms) -> u (mV)")
for p in (DEFAULT, OTHER):
    for x in (0.0, 0.5, 1.0, 2.5, 4.0):
        for t in (0.1, 0.5, 1.0, 10.0, 100.0):
            print("{%s, %r, %r, %.17g}," % ("kDefault" if p is DEFAULT else "kOther", x, t, unit_response(p, x, t)))
print("// x = 0, tiny t")
for t in (1e-6, 1e-3):
    print("{kDefault, 0.0, %r, %.17g}," % (t, unit_response(DEFAULT, 0.0, t)))
print("// large t at x = 0 tends to the input resistance:", unit_response(DEFAULT, 0.0, 1e4))

print("// default sweep, electrode x, step n -> V (mV)")
pulses = [(1.0, 5.0, 50.0), (1.0, 80.0, 5.0)]
for x in (0.0, 1.0, 4.0):
    for n in (1, 50, 51, 100, 550, 551, 700, 850, 900, 1000):
        print("{%r, %d, %.17g}," % (x, n, pulse_response(DEFAULT, x, 0.1, pulses, n)))

print("// overlapping pulses (2 nA at 10 for 40, -0.5 nA at 30 for 30), x 1 mm")
over = [(2.0, 10.0, 40.0), (-0.5, 30.0, 30.0)]
for n in (150, 300, 350, 450, 600, 700):
    print("{%d, %.17g}," % (n, pulse_response(DEFAULT, 1.0, 0.1, over, n)))

print("// distance mode profile after 9 steps of 0.1 ms, length 5 mm, point k at k*5/50 mm")
short = [(1.0, 0.0, 50.0)]
for k in (0, 1, 10, 49):
    print("{%d, %.17g}," % (k, pulse_response(DEFAULT, k * 5.0 / 50, 0.1, short, 9)))
