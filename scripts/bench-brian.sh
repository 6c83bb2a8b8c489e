#!/usr/bin/env bash
# The network benchmark's yardstick from outside: Brian 2 (Debian's python3-brian) in its
# C++ standalone mode on the networks of bench/bench_network_run.cpp (integrate-and-fire
# with AHP, accommodation and a refractory period, or HH's Na and K with the program's standard
# gates (membrane/ChanGate.h), silent or firing;
# 10 connexions a neuron to random targets, 1 ms delay, facilitating conductances,
# event-driven as Brian users write them, the rates' 0 / 0 at -45 and -60 mV through exprel;
# dt 0.05 ms), compiled once with Brian's
# default flags (-O3 -ffast-math -march=native ...) and once with plain -O3. Prints ns
# per neuron-step of the run itself (Brian's own timing of the run, without code
# generation, compiling or start-up; the least of five runs) and the mean firing rate.
#   bench-brian.sh [neurons...]   (default 1000)
# BRIAN_FLAGS="default" (or "O3") builds only that one; both by default.
# Installs python3-brian first when it is missing (only this benchmark needs it).
set -euo pipefail
if ! /usr/bin/python3 -c 'import brian2' 2>/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y python3-brian >/dev/null
fi
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for n in "${sizes[@]}"; do
  for kind in if hh-silent hh-active; do
    for flags in ${BRIAN_FLAGS:-default O3}; do
      /usr/bin/python3 - "$n" "$kind" "$flags" "$work/$kind-$flags-$n" 2>/dev/null <<'EOF'
import sys, warnings
warnings.filterwarnings('ignore')
import numpy as np
from brian2 import *

n, kind, flags, where = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
set_device('cpp_standalone', directory=where)
if flags == 'O3':
    prefs.codegen.cpp.extra_compile_args_gcc = ['-w', '-O3', '-std=c++11']
prefs.devices.cpp_standalone.openmp_threads = 0
defaultclock.dt = 0.05 * ms
hh = kind != 'if'
duration = 500 * ms

area = np.pi * 50 * 50 * 1e-8 * 1000      # the neurons' area factor (µS per mS/cm²)
gL, C = 0.2 * area * usiemens, 1.0 * area * nfarad
EL, Esyn, Eahp = -60 * mV, -10 * mV, -70 * mV
tau_syn, tau_ahp, tau_acc, tau_f = 3 * ms, 3 * ms, 10 * ms, 100 * ms
w, rel = 0.1 * area * usiemens, 1.5
i = np.arange(n)
if kind == 'if':
    tonic = (0.25 + 0.02 * (i % 10)) * nA
elif kind == 'hh-silent':
    tonic = (0.02 + 0.002 * (i % 10)) * nA
else:
    tonic = (0.6 + 0.05 * (i % 10)) * nA

if hh:
    gNa, gK, ENa, EK = 120 * area * usiemens, 36 * area * usiemens, 45 * mV, -77 * mV
    eqs = '''
    dv/dt = (gL*(EL-v) + gNa*m**3*h*(ENa-v) + gK*nk**4*(EK-v) + g*(Esyn-v) + I)/C : volt
    dm/dt = am*(1-m) - bm*m : 1
    dh/dt = ah*(1-h) - bh*h : 1
    dnk/dt = an*(1-nk) - bn*nk : 1
    am = 0.1/mV*10*mV/exprel(-(v+45*mV)/(10*mV))/ms : Hz
    bm = 4*exp(-(v+70*mV)/(18*mV))/ms : Hz
    ah = 0.07*exp(-(v+70*mV)/(20*mV))/ms : Hz
    bh = 1/(1+exp(-(v+40*mV)/(10*mV)))/ms : Hz
    an = 0.01/mV*10*mV/exprel(-(v+60*mV)/(10*mV))/ms : Hz
    bn = 0.125*exp(-(v+70*mV)/(80*mV))/ms : Hz
    dg/dt = -g/tau_syn : siemens
    I : amp
    '''
    G = NeuronGroup(n, eqs, threshold='v > 0*mV', refractory='v > 0*mV', method='exponential_euler')
    G.v, G.m, G.h, G.nk = -60 * mV, 0.05, 0.6, 0.32
else:
    eqs = '''
    dv/dt = (gL*(EL-v) + g*(Esyn-v) + gahp*(Eahp-v) + I)/C : volt
    dg/dt = -g/tau_syn : siemens
    dgahp/dt = -gahp/tau_ahp : siemens
    dtheta/dt = (-40*mV + 0.3*(v-EL) - theta)/tau_acc : volt
    I : amp
    '''
    G = NeuronGroup(n, eqs, threshold='v > theta', reset='gahp += 0.4*area*usiemens', refractory=2 * ms,
                    method='exponential_euler')
    G.v, G.theta = -60 * mV, -40 * mV
G.I = tonic
S = Synapses(G, G, 'dfac/dt = (w - fac)/tau_f : siemens (event-driven)',
             on_pre='g_post += fac\nfac += w*(rel-1)', delay=1 * ms, method='exact')
rng = np.random.default_rng(7)
S.connect(i=np.repeat(i, 10), j=rng.integers(0, n, n * 10))
S.fac = w
spikes = SpikeMonitor(G, record=False)
run(duration)
# The least of five runs of the built program: the others lost time to other work.
best = device._last_run_time
for _ in range(4):
    device.run(where, with_output=False, run_args=[])
    best = min(best, device._last_run_time)
steps = int(round(duration / defaultclock.dt))
print(f'{kind:10s} {flags:8s} {n:6d} neurons {1e9 * best / (n * steps):8.1f} ns per neuron-step'
      f'  ({spikes.num_spikes / n / float(duration):.1f} spikes/s per neuron)')
EOF
    done
  done
done
