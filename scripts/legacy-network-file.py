#!/usr/bin/env python3
"""Writes a network parameter file of the older layout (.kvt), put together by hand row by
row from that layout: the file's envelope (one-byte banner "Axonetta v 4.2", version 3,
model 3), then the network block of 27 rows without class versions, the closing string
and the notes. Two neurons (stored at x 400 and 300 pixels, so 263 and 163 once read), one
spiking connexion 1 -> 2 of type b, old traces 1 and 2 on neurons 2 and 1, and one
annotation in each of the two add-in lists, so that the position notice shows.

    legacy-network-file.py OUT.kvt
    legacy-network-file.py --block OUT     (the network block alone, a fuzzing seed)
"""
import struct
import sys


def i32(*values):
    return b"".join(struct.pack("<i", v) for v in values)


def u16(v):
    return struct.pack("<H", v)


def f32(v):
    return struct.pack("<f", v)


def f64(*values):
    return b"".join(struct.pack("<d", v) for v in values)


def narrow(text):
    data = text.encode("latin-1")
    return bytes([len(data)]) + data


def new_class(name):
    return u16(0xFFFF) + u16(1) + u16(len(name)) + name.encode("ascii")


def old_neuron(x, name, colour):
    # The add-in's old part (x, y in dialog units, a word), the marker, zapped, 26 per-type
    # pairs, the neuron's values, its name, colour and the closing word.
    b = f32(x) + f32(80) + i32(1234) + narrow("Network Neuron") + i32(0)
    for _ in range(26):
        b += f64(0) + i32(0)
    b += f64(0, 0, -65, 4.0, 2.0, -45, 0.2, 8, 0.3, 4)
    b += f64(0, -30, 0.25, 6, -50, -5, 20)
    return b + narrow(name) + i32(colour, 1234)


def old_connexion():
    # Marker, the add-in's old part, source, target, kind, type, delay, an ignored word.
    return narrow("Network Connexion") + f32(250) + f32(90) + i32(1234) + i32(0, 1, 0, 1) + f64(2.5) + i32(0)


def old_annotation(x, text):
    return (f32(x) + f32(20) + i32(1234) + narrow("Annotation") + i32(0x0000FF) + narrow(text) +
            i32(-12, 0, 0, 0, 400) + bytes(8) + b"Arial" + bytes(27) + i32(1234))


def old_types(t):
    head = narrow("Network Synapse") + narrow("") + i32(0x00FF00, t)
    b = (head + narrow("Network Spiking Synapse") + f64(-20, 0.3, 4, 2, 50) + i32(0) + f64(4, -25, -60) + i32(0) +
         f64(2, 0.5, 30) + i32(0) + f64(500, 2))
    b += head + narrow("Network Non-Spiking Synapses") + f64(-70, 0.7, -50, -30)
    b += head + narrow("Network Electrical Synapse") + f64(0.002, 0.02, 5, 25)
    return b


def old_scope():
    # The model data with its add-in list (one annotation), then the scope's fields with
    # the annotation list, whose class refers back to the one read before (map index 6:
    # the neuron class 1, two neurons, the connexion class 4, one connexion, this class).
    first = u16(1) + new_class("CAnnotation") + old_annotation(30, "Old note")
    b = i32(0) + i32(0) + first + i32(1234) + i32(1234)
    b += i32(1234) + i32(1) + f64(30.0) + f64(0.05) + i32(0) + i32(0) + i32(0)
    for i in range(14):
        b += i32(i)
    b += u16(1) + u16(0x8006) + old_annotation(50, "Trace note") + i32(1234)
    b += u16(0) + i32(1234) + u16(0) + i32(1234)
    return b + i32(1234)


def network_block():
    b = i32(1234)                                   # 1 block marker
    b += i32(0, 1, 40, 1)                           # 2 snap, grid, spacing, drawing
    b += f64(-35, -75, 5, -2)                       # 3 colour map, connexion shading
    b += i32(0)                                     # 4 no layout bitmap (so no row 5)
    b += i32(1, 0, 0, 0, 0, 9, 9, 9)                # 6 old traces 1 and 2: neurons 2, 1
    b += i32(1, 0, 0)                               # 7 drugs section, TTX, Cd
    b += i32(0, 0, 0, 0)                            # 8 drugs 1-4 applied now
    for d in range(4):                              # 9 drugs 1-4
        b += narrow("old drug" if d == 0 else "") + narrow("ab") + narrow("") + narrow("c")
    b += i32(0, 5, 6, 7, 8)                         # 10 display words
    b += i32(2)                                     # 11 scroll mode
    b += i32(4)                                     # 12 results display word
    for a in range(20):                             # 13 axes: 0 and 1 shown
        b += f64(50.0, -100.0) + i32(1 if a < 2 else 0, 3)
    b += f64(10, -10)
    b += i32(0)                                     # 14 retain Hebb memory
    for i in range(42):                             # 15 palettes
        b += i32(0x010101 * i)
    b += i32(1)                                     # 16 descriptions as text
    b += f64(3, 25, 7, -85, 110) + bytes(14 * 4)    # 17
    b += i32(1, 1, 1, 1, 1, 1, 1, 1, 1)             # 18 puzzle settings
    b += i32(0) + f64(100, 900)                     # 19 critical period
    b += f64(-3, 6)                                 # 20
    b += i32(0, 0)                                  # 21
    b += i32(1234)                                  # 22 block marker
    for t in range(26):                             # 23 types a-z
        b += old_types(t)
    b += (u16(2) + new_class("CNetworkNeuron") + old_neuron(200, "first", 0x0000FF) + u16(0x8001) +
          old_neuron(150, "second", 0xFF0000) + i32(1234))  # 24 neurons
    b += u16(1) + new_class("CNetworkConnexion") + old_connexion() + i32(1234)  # 24 connexions
    b += i32(1234)                                  # 25 block marker
    b += old_scope()                                # 26 scope part
    return b + i32(1234)                            # 27 block marker


def legacy_file():
    envelope = narrow("Axonetta v 4.2") + i32(3, 3, 0, 0, 1234, 0, 1234)
    return envelope + network_block() + narrow("end") + b"{\\rtf1 An older network file.}"


if __name__ == "__main__":
    block = sys.argv[1] == "--block"
    with open(sys.argv[-1], "wb") as out:
        out.write(network_block() if block else legacy_file())
