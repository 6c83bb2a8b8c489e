#!/usr/bin/env python3
"""Reference values of the Wilson-Cowan tests, worked out here apart from the program.

Each unit: tau dE/dt = -E + (ceilE - E) (S_E(xE) - offE), S(x) = 1 / (1 + exp(-a x)),
off = 1 / (1 + exp(a theta)), ceil = 1 - off, xE = wEE E - wIE I + P + sums - theta
(the I part alike with wEI E - wII I); classic fourth-order Runge-Kutta, step dt, the
drive held through the step. Prints the values the tests hold.
"""
import math

W = [16, 15, 12, 3, 20] + [1.0] * 20 + [0.0]


def unit(**kw):
    u = dict(kind=0, w=[0, 1, 2, 3], tau=[8.0, 8.0], a=[1.3, 2.0], th=[4.0, 3.7], P=[1.7, 0.0], init=[0.2, 0.2])
    u.update(kw)
    return u


def deriv(units, cxs, drive, x):
    n = len(units)
    exc = [[0.0, 0.0] for _ in range(n)]
    inh = [[0.0, 0.0] for _ in range(n)]
    for (s, t, sp, tp, wt) in cxs:
        w = W[wt]
        if sp == 0:
            exc[t][tp] += w * x[2 * s]
        else:
            inh[t][tp] += w * x[2 * s + 1]
    d = []
    for i, u in enumerate(units):
        E, I = x[2 * i], x[2 * i + 1]
        off = [1 / (1 + math.exp(u['a'][p] * u['th'][p])) for p in (0, 1)]
        dE = dI = 0.0
        if u['kind'] != 2:
            xe = W[u['w'][0]] * E - (W[u['w'][2]] * I if u['kind'] == 0 else 0)
            xe += drive[i][0] + exc[i][0] - inh[i][0] - u['th'][0]
            S = 1 / (1 + math.exp(-u['a'][0] * xe))
            dE = ((S - off[0]) * (1 - off[0] - E) - E) / u['tau'][0]
        if u['kind'] != 1:
            xi = (W[u['w'][1]] * E if u['kind'] == 0 else 0) - W[u['w'][3]] * I
            xi += drive[i][1] + exc[i][1] - inh[i][1] - u['th'][1]
            S = 1 / (1 + math.exp(-u['a'][1] * xi))
            dI = ((S - off[1]) * (1 - off[1] - I) - I) / u['tau'][1]
        d += [dE, dI]
    return d


def rk4(units, cxs, drive, x, dt):
    f = lambda y: deriv(units, cxs, drive, y)
    k1 = f(x)
    k2 = f([a + dt / 2 * b for a, b in zip(x, k1)])
    k3 = f([a + dt / 2 * b for a, b in zip(x, k2)])
    k4 = f([a + dt * b for a, b in zip(x, k3)])
    return [a + dt * (p / 6 + q / 3 + r / 3 + s / 6) for a, p, q, r, s in zip(x, k1, k2, k3, k4)]


def run(units, cxs, steps, dt, stim=lambda t, i, p: 0.0):
    x = sum(([u['init'][0], u['init'][1]] for u in units), [])
    t = 0.0
    for _ in range(steps):
        t += dt
        drive = [[u['P'][p] + stim(t, i, p) for p in (0, 1)] for i, u in enumerate(units)]
        x = rk4(units, cxs, drive, x, dt)
    return x


u = unit()
print("one step derivative", deriv([u], [], [[1.7, 0.0]], [0.2, 0.2]))
print("default unit 1 step dt 0.05", run([unit(init=[0.2, 0.11])], [], 1, 0.05))
print("default unit 200 ms dt 0.05", run([unit(init=[0.2, 0.11])], [], 4000, 0.05))
# Three units, every kind of connexion: E->E (a), E->I (b), I->E (c), I->I (d), and an
# E-only and an I-only unit joined in.
units = [unit(), unit(kind=1, init=[0.3, 0.5]), unit(kind=2, init=[0.4, 0.1], P=[0.0, 0.5])]
cxs = [(0, 1, 0, 0, 0), (1, 2, 0, 1, 1), (2, 0, 1, 0, 2), (2, 0, 1, 1, 3), (0, 2, 0, 1, 4)]
print("circuit 1 step dt 0.1", run(units, cxs, 1, 0.1))
print("circuit 50 steps dt 0.1", run(units, cxs, 50, 0.1))
# A single pulse of 2.5 into E of unit 1 from 1 ms for 2 ms: it starts at the first step
# whose time (after the step's advance) reaches 1 ms and lasts while less than 2 ms - 1e-7
# have passed since.
def pulse_at(delay, duration, amp):
    state = {}

    def f(t, i, p):
        if p != 0:
            return 0.0
        if 'start' not in state and t >= delay:
            state['start'] = t
        return amp if 'start' in state and t - state['start'] < duration - 1e-7 else 0.0
    return f


pulse = pulse_at(1.0, 2.0, 2.5)
print("pulse 40 steps dt 0.1", run([unit()], [], 40, 0.1, pulse))
# A sine of amplitude 1 and period 20 ms from 0, offset 0.5, into I of unit 1.
sine = lambda t, i, p: (math.sin(t * 2 * math.pi / 20) + 0.5) if p == 1 else 0.0
print("sine 100 steps dt 0.1", run([unit()], [], 100, 0.1, sine))
# The equation "t > 2 && t < 4 ? 1.5 : 0" into E.
eqn = lambda t, i, p: (1.5 if 2 < t < 4 else 0.0) if p == 0 else 0.0
print("equation 60 steps dt 0.1", run([unit()], [], 60, 0.1, eqn))
