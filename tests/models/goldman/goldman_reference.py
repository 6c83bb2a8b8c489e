#!/usr/bin/env python3
"""Expected Nernst and Goldman-Hodgkin-Katz potentials for GoldmanDataTest.cpp.

Written from the textbook equations, apart from the model's code:
  kT/e = (T + 273.16) * k/e,  k/e = 0.08617333261986357 mV/K
  E_ion = kT/e * ln(out / in) for cations, ln(in / out) for chloride
  Vm = kT/e * ln((PNa Na_o + PK K_o + PCl Cl_i) / (PNa Na_i + PK K_i + PCl Cl_o))
With passive chloride, Cl takes no part in Vm and Cl_i = Cl_o exp(Vm / (kT/e)).
Run: python3 tests/models/goldman/goldman_reference.py
"""
import math

K_OVER_E = 0.08617333261986357


def kt(t):
    return (t + 273.16) * K_OVER_E


def case(name, t=20.0, k=(140.0, 4.0), na=(10.0, 145.0), cl=(4.0, 110.0), p=(1.0, 0.04, 0.45),
         passive=False, show_cl=True, only_k=False):
    ki, ko = k
    nai, nao = na
    cli, clo = cl
    pk, pna, pcl = p
    v = kt(t)
    ek = v * math.log(ko / ki)
    if only_k:
        print(f"{name}: EK {ek:.12f} Vm {ek:.12f}")
        return
    ena = v * math.log(nao / nai)
    if passive:
        vm = v * math.log((nao * pna + ko * pk) / (nai * pna + ki * pk))
        ecl = vm
        cli = clo * math.exp(vm / v)
    else:
        ecl = v * math.log(cli / clo)
        pcl = pcl if show_cl else 0.0
        vm = v * math.log((nao * pna + ko * pk + cli * pcl) / (nai * pna + ki * pk + clo * pcl))
    print(f"{name}: EK {ek:.12f} ENa {ena:.12f} ECl {ecl:.12f} Vm {vm:.12f} ClIn {cli:.12f}")


case("defaults")
case("passive chloride", passive=True)
case("only K", only_k=True)
case("chloride hidden", show_cl=False)
case("at 0 C", t=0.0)
case("at 37 C", t=37.0)
case("at 37 C passive, K 20 out, PNa 0.5", t=37.0, k=(140.0, 20.0), p=(1.0, 0.5, 0.45), passive=True)
