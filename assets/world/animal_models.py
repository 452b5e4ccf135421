#!/usr/bin/env python3
"""Adds each animal's look and gait to its template.

A look is a body plan in metres (legs, torso, neck and head, tail) drawn with
primitives, then the marks of the animal (horns, ears, trunk, mane). The torso
is the animal's own ModelRenderer; each leg, the neck with the head, and the tail
are child objects pivoted where they join the body, so the Gait can swing them.
The hit zones Body and Head are set to cover the torso and the head. Strides
follow from leg length and swing: a foot down for a duty share of the cycle while
its leg sweeps through twice its swing keeps pace with the ground when the stride
is 2 * leg * sin(swing) / duty, so it never slides.

Run before animal_behaviour.py (the dead bodies copy this look) and again after a
body plan changes; it replaces only what it writes.
"""
import json
import math
import pathlib

TEMPLATES = pathlib.Path(__file__).resolve().parents[1] / "templates"
LOOK_PARTS = {"Neck", "Tail", "LegFL", "LegFR", "LegBL", "LegBR"}
WALK_SWING, RUN_SWING = 20.0, 32.0
WALK_DUTY, RUN_DUTY = 0.6, 0.3  # shares of a cycle a foot is down
# A fallen animal's limbs, degrees about the hip: the legs stretched fore and aft,
# the head dropped. The dead bodies lie the same way.
FALLEN = {"LegFL": -25, "LegFR": -35, "LegBL": 30, "LegBR": 20, "Neck": 25, "Tail": 0}


def v(*a):
    return [round(x, 3) for x in a]


class Look:
    """Parts in the animal's frame, grouped by the object that carries them."""

    def __init__(self):
        self.groups = {"": ((0, 0, 0), [])}

    def group(self, name, pivot):
        self.groups[name] = (tuple(pivot), [])

    def add(self, g, shape, pos, scale, color, rot=(0, 0, 0), taper=1.0, near=False):
        pivot, parts = self.groups[g]
        p = {"shape": shape, "position": v(*(pos[i] - pivot[i] for i in range(3))),
             "rotation": v(*rot), "scale": v(*scale), "color": color}
        if taper != 1:
            p["taper"] = round(taper, 3)
        if near:  # too small to tell apart far away
            p["nearOnly"] = True
        parts.append(p)

    def blob(self, g, pos, size, color, rot=(0, 0, 0), near=False):
        self.add(g, "Sphere", pos, size, color, rot, near=near)

    def bone(self, g, a, b, r0, r1, color):
        """A tapered cylinder from a (radius r0) to b (radius r1)."""
        d = [b[i] - a[i] for i in range(3)]
        length = math.sqrt(sum(x * x for x in d)) or 1e-3
        d = [x / length for x in d]
        pitch = math.degrees(math.acos(max(-1, min(1, d[1]))))
        yaw = math.degrees(math.atan2(d[0], d[2])) if abs(d[1]) < 0.9999 else 0
        mid = [(a[i] + b[i]) / 2 for i in range(3)]
        self.add(g, "Cylinder", mid, (2 * r0, length, 2 * r0), color, (pitch, yaw, 0),
                 r1 / r0 if r0 > 0 else 1)


def along(a, b, s=1.0):
    return tuple(a[i] + b[i] * s for i in range(3))


def direction(up_degrees, side=0.0):
    r = math.radians(up_degrees)
    return (side, math.sin(r), math.cos(r))


# Body plans, metres. leg: front and hind pivot heights; L, D, W: torso length,
# depth, width; neck: length, degrees above level; head: length, height, width,
# degrees below level; snout: length, radius; tail: length, radius, degrees below
# level (0: none); legr: thigh radius.
PLANS = {
    "Elephant": dict(leg=(1.75, 1.7), L=3.2, D=1.9, W=1.8, legr=0.32, foot=0.95,
                     neck=(0.35, 20), head=(1.0, 1.15, 1.0, 10), snout=(0, 0),
                     tail=(1.0, 0.05, 75), main="#8d8a86", belly="#8d8a86",
                     extras=["trunk", "fan_ears", "tusks"], hump=0, pillar=True),
    "Rhino": dict(leg=(0.8, 0.8), L=2.8, D=1.15, W=1.3, legr=0.2, foot=0.8,
                  neck=(0.35, 10), head=(0.85, 0.6, 0.55, 25), snout=(0.3, 0.2),
                  tail=(0.45, 0.04, 75), main="#7d7a76", belly="#8a8782",
                  extras=["rhino_horns", "ears_small"], hump=0.15),
    "Buffelo": dict(leg=(0.85, 0.8), L=2.4, D=1.05, W=1.1, legr=0.15, foot=0.6,
                    neck=(0.35, 15), head=(0.6, 0.5, 0.5, 35), snout=(0.2, 0.16),
                    tail=(0.75, 0.04, 80), main="#2f2a26", belly="#3a332d",
                    extras=["boss_horns", "ears_side"], hump=0.3),
    "Bear": dict(leg=(0.6, 0.6), L=1.7, D=0.85, W=0.9, legr=0.16, foot=0.85,
                 neck=(0.3, 15), head=(0.5, 0.42, 0.42, 15), snout=(0.2, 0.11),
                 tail=(0.12, 0.06, 40), main="#5a3b22", belly="#4e331d",
                 extras=["ears_round"], hump=0.22, paws=True),
    "Stag": dict(leg=(0.85, 0.85), L=1.35, D=0.6, W=0.45, legr=0.08, foot=0.5,
                 neck=(0.6, 55), head=(0.42, 0.24, 0.22, 40), snout=(0.12, 0.07),
                 tail=(0.15, 0.05, 50), main="#8a5a32", belly="#e8dcc8",
                 extras=["antlers", "ears_long"], hump=0),
    "Lion": dict(leg=(0.62, 0.6), L=1.6, D=0.62, W=0.55, legr=0.1, foot=0.75,
                 neck=(0.3, 30), head=(0.4, 0.36, 0.34, 10), snout=(0.14, 0.1),
                 tail=(0.9, 0.03, 55), main="#c8a050", belly="#d8b874",
                 extras=["mane", "ears_round", "tuft"], hump=0, paws=True),
    "Tiger": dict(leg=(0.55, 0.58), L=1.8, D=0.6, W=0.55, legr=0.1, foot=0.75,
                  neck=(0.28, 20), head=(0.38, 0.34, 0.34, 10), snout=(0.12, 0.1),
                  tail=(0.95, 0.035, 50), main="#e07b22", belly="#f0e2c8",
                  extras=["stripes", "ears_round"], hump=0, paws=True),
    "Gazelle": dict(leg=(0.65, 0.68), L=0.95, D=0.42, W=0.3, legr=0.05, foot=0.5,
                    neck=(0.42, 55), head=(0.3, 0.16, 0.15, 35), snout=(0.08, 0.05),
                    tail=(0.15, 0.03, 50), main="#c49a62", belly="#f4efe6",
                    extras=["horns_thin", "ears_long"], hump=0),
    "Cheetah": dict(leg=(0.58, 0.6), L=1.15, D=0.4, W=0.3, legr=0.06, foot=0.6,
                    neck=(0.28, 25), head=(0.26, 0.22, 0.22, 5), snout=(0.07, 0.07),
                    tail=(0.75, 0.03, 55), main="#d9b25a", belly="#efe2bf",
                    extras=["ears_round", "tail_rings"], hump=0, waist=0.7, paws=True),
    "Hyena": dict(leg=(0.58, 0.42), L=1.05, D=0.5, W=0.38, legr=0.08, foot=0.65,
                  neck=(0.26, 15), head=(0.34, 0.28, 0.26, 15), snout=(0.12, 0.08),
                  tail=(0.3, 0.06, 70), main="#9c8a66", belly="#8b7a58",
                  extras=["ears_round", "mane_low"], hump=0, paws=True),
    "Wolf": dict(leg=(0.5, 0.5), L=1.0, D=0.4, W=0.32, legr=0.07, foot=0.65,
                 neck=(0.3, 35), head=(0.3, 0.22, 0.22, 10), snout=(0.15, 0.06),
                 tail=(0.45, 0.07, 60), main="#7f8286", belly="#d9dadb",
                 extras=["ears_pointed", "tail_bushy"], hump=0, paws=True),
    "Gasterias": dict(leg=(0.45, 0.45), L=1.6, D=0.55, W=0.7, legr=0.12, foot=0.8,
                      neck=(0.3, 15), head=(0.45, 0.3, 0.4, 5), snout=(0.2, 0.12),
                      tail=(1.4, 0.16, 15), main="#5d7a3a", belly="#b7a25a",
                      extras=["spikes", "tail_long"], hump=0, sprawl=True),
    "Fox": dict(leg=(0.26, 0.26), L=0.62, D=0.26, W=0.2, legr=0.04, foot=0.65,
                neck=(0.15, 22), head=(0.2, 0.15, 0.15, 10), snout=(0.12, 0.04),
                tail=(0.45, 0.06, 40), main="#d4661e", belly="#f2ede4",
                extras=["ears_pointed", "tail_bushy", "tail_tip"], hump=0, paws=True),
    # Bigger than life, so that a player finds them at the spawn distances.
    "Rat": dict(leg=(0.16, 0.18), L=0.65, D=0.28, W=0.26, legr=0.045, foot=0.6,
                neck=(0.1, 20), head=(0.22, 0.16, 0.16, 10), snout=(0.1, 0.05),
                tail=(0.75, 0.025, 10), main="#6e6a66", belly="#a8a29c",
                extras=["ears_rat", "tail_long"], hump=0.1, paws=True),
}



def legs(look, p):
    lf, lb = p["leg"]
    L, W, r = p["L"], p["W"], p["legr"]
    main, dark = p["main"], p.get("hoof", "#2a2420")
    out = {}
    for name, z, h, hind in (("F", L * 0.36, lf, False), ("B", -L * 0.36, lb, True)):
        for side, sx in (("L", -1), ("R", 1)):
            x = sx * W * (0.42 if p.get("sprawl") else 0.3)
            g = f"Leg{name}{side}"
            hip = (x, h, z)
            look.group(g, hip)
            if p.get("sprawl"):  # a lizard's elbows stand out to the side
                knee = (x + sx * h * 0.45, h * 0.55, z)
                foot = (x + sx * h * 0.55, 0.02, z + 0.05)
            elif hind and not p.get("pillar"):
                knee = (x, h * 0.55, z + h * 0.12)
                foot = (x, 0.02, z - h * 0.02)
                hock = (x, h * 0.25, z - h * 0.12)
            else:
                knee = (x, h * 0.5, z + h * 0.02)
                foot = (x, 0.02, z + h * 0.03)
            thick = r * (1.4 if hind else 1.2)
            look.bone(g, (x, h + r * 0.6, z), knee, thick, r * 0.8, main)
            if hind and not p.get("sprawl") and not p.get("pillar"):
                look.bone(g, knee, hock, r * 0.8, r * 0.6, main)
                look.bone(g, hock, foot, r * 0.6, r * p["foot"] * 0.6, main)
            else:
                look.bone(g, knee, foot, r * 0.8, r * p["foot"] * 0.7, main)
            if p.get("paws"):
                look.add(g, "Cube", (foot[0], r * 0.3, foot[2] + r * 0.3), (r * 1.2, r * 0.6, r * 1.7), main,
                         near=True)
            else:
                look.add(g, "Cube", (foot[0], r * 0.2, foot[2]), (r * 1.2, r * 0.4, r * 1.3), dark,
                         near=True)
            out[g] = h
    return out


def torso(look, p):
    lf, lb = p["leg"]
    L, D, W = p["L"], p["D"], p["W"]
    main, belly = p["main"], p["belly"]
    waist = p.get("waist", 0.9)
    chest = (0, lf + D * 0.38, L * 0.2)
    hind = (0, lb + D * 0.36, -L * 0.24)
    look.blob("", chest, (W, D, L * 0.62), main)
    look.blob("", hind, (W * 0.95, D * 0.95, L * 0.56), main)
    mid = (chest[1] + hind[1]) / 2
    look.blob("", (0, mid - D * 0.02, -L * 0.02), (W * 0.9 * waist + W * 0.05, D * 0.85 * waist + D * 0.1, L * 0.72), main,
              near=True)
    if belly != main:  # only seen from low down: a pale patch on the flank reads as a wound
        look.blob("", (0, mid - D * 0.3, -L * 0.02), (W * 0.7, D * 0.45, L * 0.62), belly, near=True)
    if p["hump"]:
        look.blob("", (0, lf + D * (0.72 + p["hump"] * 0.5), L * 0.26), (W * 0.8, D * p["hump"] * 2.2, L * 0.35), main)
    top = max(chest[1], hind[1]) + D / 2 + (D * p["hump"] if p["hump"] else 0)
    return chest, hind, top


def head(look, p, chest):
    lf = p["leg"][0]
    L, D, W = p["L"], p["D"], p["W"]
    main = p["main"]
    n_len, n_up = p["neck"]
    h_len, h_h, h_w, h_down = p["head"]
    base = (0, chest[1] + D * 0.18, chest[2] + L * 0.2)
    look.group("Neck", base)
    tip = along(base, direction(n_up), n_len)
    look.bone("Neck", along(base, direction(n_up), -D * 0.25), tip, max(W, D) * 0.28, h_h * 0.45, main)
    fwd = direction(-h_down)
    centre = along(tip, fwd, h_len * 0.3)
    look.blob("Neck", centre, (h_w, h_h, h_len), main)
    s_len, s_r = p["snout"]
    if s_len:
        s0 = along(centre, fwd, h_len * 0.35)
        s0 = (s0[0], s0[1] - h_h * 0.12, s0[2])
        look.bone("Neck", s0, along(s0, fwd, s_len), s_r, s_r * 0.75, p.get("muzzle", main))
        nose = along(s0, fwd, s_len)
        look.add("Neck", "Cube", nose, (s_r * 0.8, s_r * 0.6, s_r * 0.4), "#1e1a18", near=True)
    return centre, fwd


def ears(look, p, centre, fwd):
    h_len, h_h, h_w, _ = p["head"]
    main = p["main"]
    for sx in (-1, 1):
        x = sx * h_w * 0.32
        top = (x, centre[1] + h_h * 0.42, centre[2] - h_len * 0.2)
        e = p["extras"]
        if "ears_round" in e:
            look.add("Neck", "Cylinder", top, (h_w * 0.32, h_w * 0.1, h_w * 0.32), main, (90, 0, 0), near=True)
        elif "ears_pointed" in e:
            look.add("Neck", "Cone", along(top, (0, h_h * 0.2, 0)), (h_w * 0.3, h_h * 0.6, h_w * 0.16), main, (0, 0, -sx * 12), near=True)
        elif "ears_long" in e:
            look.blob("Neck", (x * 1.6, top[1] + h_h * 0.15, top[2]), (h_w * 0.55, h_h * 0.35, h_w * 0.2), main, (0, 0, -sx * 35), near=True)
        elif "ears_small" in e:
            look.add("Neck", "Cone", along(top, (0, h_h * 0.1, -h_len * 0.1)), (h_w * 0.2, h_h * 0.35, h_w * 0.12), main, near=True)
        elif "ears_side" in e:
            look.blob("Neck", (sx * h_w * 0.7, centre[1] + h_h * 0.1, centre[2] - h_len * 0.25), (h_w * 0.5, h_h * 0.25, h_w * 0.18), main, near=True)
        elif "ears_rat" in e:
            look.add("Neck", "Cylinder", (x * 1.2, top[1], top[2]), (h_w * 0.45, h_w * 0.1, h_w * 0.45), "#c99a9a", (90, 0, 0), near=True)
        elif "fan_ears" in e:
            # flat and wide, laid back against the neck
            look.blob("Neck", (sx * h_w * 0.72, centre[1] - h_h * 0.1, centre[2] - h_len * 0.3),
                      (h_w * 0.12, h_h * 1.25, h_len * 1.0), "#85817d", (0, -sx * 25, sx * 6))


def marks(look, p, centre, fwd, chest, hind, top):
    e = p["extras"]
    h_len, h_h, h_w, _ = p["head"]
    L, D, W = p["L"], p["D"], p["W"]
    horn = "#d8d2c0"
    if "trunk" in e:
        a = along(centre, fwd, h_len * 0.42)
        a = (0, a[1] - h_h * 0.15, a[2])
        b = (0, a[1] - h_h * 0.75, a[2] + h_len * 0.35)
        c = (0, 0.55, b[2] + h_len * 0.12)
        look.bone("Neck", a, b, h_w * 0.19, h_w * 0.13, p["main"])
        look.bone("Neck", b, c, h_w * 0.13, h_w * 0.08, p["main"])
    if "tusks" in e:
        for sx in (-1, 1):
            a = (sx * h_w * 0.22, centre[1] - h_h * 0.3, centre[2] + h_len * 0.35)
            b = (sx * h_w * 0.3, centre[1] - h_h * 0.75, centre[2] + h_len * 0.95)
            look.bone("Neck", a, b, h_w * 0.06, h_w * 0.025, "#efe9d8")
    if "rhino_horns" in e:
        s = along(centre, fwd, h_len * 0.75)
        look.bone("Neck", (0, s[1] + h_h * 0.15, s[2]), (0, s[1] + h_h * 1.0, s[2] + h_len * 0.2), h_w * 0.17, 0.0, horn)
        s = along(centre, fwd, h_len * 0.4)
        look.bone("Neck", (0, s[1] + h_h * 0.3, s[2]), (0, s[1] + h_h * 0.7, s[2]), h_w * 0.13, 0.0, horn)
    if "boss_horns" in e:
        tone = "#6b6258"
        boss = (0, centre[1] + h_h * 0.45, centre[2] - h_len * 0.15)
        look.blob("Neck", boss, (h_w * 1.1, h_h * 0.3, h_len * 0.45), tone)
        for sx in (-1, 1):
            a = (sx * h_w * 0.45, boss[1], boss[2])
            b = (sx * h_w * 1.3, boss[1] - h_h * 0.35, boss[2] - h_len * 0.05)
            c = (sx * h_w * 1.55, boss[1] + h_h * 0.45, boss[2] + h_len * 0.1)
            look.bone("Neck", a, b, h_h * 0.17, h_h * 0.12, tone)
            look.bone("Neck", b, c, h_h * 0.12, 0.0, tone)
    if "horns_thin" in e:
        for sx in (-1, 1):
            a = (sx * h_w * 0.18, centre[1] + h_h * 0.4, centre[2] - h_len * 0.1)
            b = (sx * h_w * 0.35, a[1] + h_len * 0.8, a[2] - h_len * 0.45)
            look.bone("Neck", a, b, h_w * 0.1, 0.0, "#2a2218")
    if "antlers" in e:
        tan = "#d8c8a0"
        for sx in (-1, 1):
            a = (sx * h_w * 0.25, centre[1] + h_h * 0.4, centre[2] - h_len * 0.15)
            b = (sx * h_w * 1.3, a[1] + h_len * 0.9, a[2] - h_len * 0.3)
            c = (sx * h_w * 1.6, b[1] + h_len * 0.7, b[2] + h_len * 0.1)
            look.bone("Neck", a, b, h_w * 0.09, h_w * 0.07, tan)
            look.bone("Neck", b, c, h_w * 0.07, 0.0, tan)
            look.bone("Neck", along(a, (b[0] - a[0], b[1] - a[1], b[2] - a[2]), 0.4),
                      (sx * h_w * 0.7, b[1] - h_len * 0.1, a[2] + h_len * 0.5), h_w * 0.06, 0.0, tan)
            look.bone("Neck", b, (sx * h_w * 1.1, b[1] + h_len * 0.55, b[2] + h_len * 0.45), h_w * 0.06, 0.0, tan)
    if "mane" in e:
        look.blob("Neck", (0, centre[1] - h_h * 0.05, centre[2] - h_len * 0.35), (h_w * 2.3, h_h * 2.3, h_len * 1.3), "#7a4a1e")
        look.blob("", (0, chest[1] + D * 0.1, chest[2] + L * 0.12), (W * 1.1, D * 1.1, L * 0.32), "#7a4a1e")
    if "mane_low" in e:
        look.blob("", (0, top - D * 0.12, chest[2] + L * 0.05), (W * 0.3, D * 0.35, L * 0.55), "#4b4030")
    if "stripes" in e:
        # thin rings round the torso, each as wide as the torso where it stands
        for i in range(5):
            z = -L * 0.36 + i * L * 0.17
            blob, half = (chest, L * 0.31) if z > 0 else (hind, L * 0.28)
            k = math.sqrt(max(0.05, 1 - ((z - blob[2]) / half) ** 2)) * 1.03
            look.add("", "Cylinder", (0, blob[1], z), (W * k, L * 0.022, D * k), "#1a1410", (90, 0, 0),
                     near=i % 2 == 1)
    if "spikes" in e:
        for i in range(5):
            z = -L * 0.35 + i * L * 0.17
            look.add("", "Cone", (0, top - D * 0.05, z), (W * 0.2, D * 0.35, W * 0.14), p["belly"])


def tail(look, p, hind):
    t_len, t_r, droop = p["tail"]
    lb = p["leg"][1]
    L, D = p["L"], p["D"]
    e = p["extras"]
    base = (0, hind[1] + D * 0.25, hind[2] - L * 0.25)
    look.group("Tail", base)
    d1 = direction(-droop * 0.6)
    d2 = direction(-droop)
    d1 = (0, d1[1], -d1[2])
    d2 = (0, d2[1], -d2[2])
    r = t_r * (2.2 if "tail_bushy" in e else 1.0)
    mid = along(base, d1, t_len * 0.45)
    end = along(mid, d2, t_len * 0.55)
    if "tail_bushy" in e:
        look.bone("Tail", base, mid, t_r * 1.2, r, p["main"])
        look.bone("Tail", mid, end, r, r * 0.35, p["main"])
    else:
        look.bone("Tail", base, mid, r * 1.6, r, p["main"])
        look.bone("Tail", mid, end, r, r * 0.5, p["main"])
    if "tail_tip" in e:
        look.blob("Tail", end, (r * 1.1, r * 1.1, r * 1.6), "#f2ede4")
    if "tuft" in e:
        look.blob("Tail", end, (t_r * 4, t_r * 5, t_r * 5), "#5a3412")
    if "tail_rings" in e:
        look.blob("Tail", end, (t_r * 2.4, t_r * 2.4, t_r * 3), "#2a2016")


def quadruped(name):
    p = PLANS[name]
    look = Look()
    chest, hind, top = torso(look, p)
    leg_lengths = legs(look, p)
    centre, fwd = head(look, p, chest)
    ears(look, p, centre, fwd)
    marks(look, p, centre, fwd, chest, hind, top)
    if p["tail"][2]:
        tail(look, p, hind)
    body = {"position": v(0, top / 2, (chest[2] + hind[2]) / 2), "scale": v(p["W"], top, p["L"] * 0.92)}
    head_zone = {"position": v(*centre), "scale": v(*[min(p["head"][1], p["head"][2]) * 1.05] * 3)}
    return look, body, head_zone, leg_lengths


def gorilla():
    """Knuckle-walking: long arms in front, short legs behind, the back sloping down."""
    main, face = "#1f1f22", "#3c3a3a"
    look = Look()
    W = 0.9
    chest = (0, 1.05, 0.18)
    look.blob("", chest, (W, 0.95, 0.85), main, (-25, 0, 0))
    look.blob("", (0, 0.78, -0.32), (W * 0.85, 0.7, 0.7), main)
    look.blob("", (0, 1.38, 0.1), (W * 0.9, 0.45, 0.55), main)  # the shoulders' hump
    leg_lengths = {}
    for g, x, z, h, r, hind in (("LegFL", -0.42, 0.3, 1.2, 0.14, False), ("LegFR", 0.42, 0.3, 1.2, 0.14, False),
                                ("LegBL", -0.28, -0.4, 0.6, 0.15, True), ("LegBR", 0.28, -0.4, 0.6, 0.15, True)):
        look.group(g, (x, h, z))
        if hind:
            knee = (x * 1.2, h * 0.5, z + 0.15)
            look.bone(g, (x, h + 0.05, z), knee, r * 1.3, r, main)
            look.bone(g, knee, (x * 1.15, 0.05, z), r, r * 0.8, main)
            look.add(g, "Cube", (x * 1.15, 0.05, z + 0.08), (r * 1.6, r * 0.8, r * 2.4), face)
        else:
            elbow = (x * 1.25, h * 0.5, z - 0.05)
            look.bone(g, (x, h + 0.05, z), elbow, r * 1.3, r * 1.0, main)
            look.bone(g, elbow, (x * 1.2, 0.1, z + 0.05), r, r * 1.1, main)
            look.add(g, "Cube", (x * 1.2, 0.08, z + 0.05), (r * 2.0, r * 1.3, r * 2.0), face)
        leg_lengths[g] = h
    look.group("Neck", (0, 1.3, 0.38))
    centre = (0, 1.42, 0.62)
    look.blob("Neck", centre, (0.38, 0.42, 0.4), main)
    look.blob("Neck", (0, 1.5, 0.78), (0.36, 0.12, 0.12), main, near=True)  # the brow
    look.blob("Neck", (0, 1.35, 0.8), (0.26, 0.22, 0.14), face, near=True)  # the muzzle
    body = {"position": v(0, 0.8, -0.05), "scale": v(W, 1.6, 1.1)}
    head_zone = {"position": v(*centre), "scale": v(0.4, 0.4, 0.4)}
    return look, body, head_zone, leg_lengths


def frog():
    """Squatting, the hind legs folded at its sides, eyes on top."""
    main, pale, eye = "#4c9a2a", "#c9d94a", "#f0e060"
    look = Look()
    look.blob("", (0, 0.2, 0), (0.42, 0.3, 0.55), main, (-20, 0, 0))
    look.blob("", (0, 0.14, 0.05), (0.36, 0.18, 0.5), pale, (-20, 0, 0), near=True)
    leg_lengths = {}
    for g, x, z, hind in (("LegFL", -0.14, 0.17, False), ("LegFR", 0.14, 0.17, False),
                          ("LegBL", -0.2, -0.15, True), ("LegBR", 0.2, -0.15, True)):
        h = 0.16 if hind else 0.14
        look.group(g, (x, h, z))
        if hind:
            look.blob(g, (x * 1.15, 0.11, z + 0.02), (0.14, 0.16, 0.34), main)  # the folded thigh
            look.blob(g, (x * 1.25, 0.03, z + 0.12), (0.12, 0.05, 0.24), main)  # the foot
        else:
            look.bone(g, (x, h, z), (x * 1.2, 0.02, z + 0.06), 0.035, 0.025, main)
            look.add(g, "Cube", (x * 1.2, 0.015, z + 0.08), (0.08, 0.03, 0.08), main)
        leg_lengths[g] = h
    look.group("Neck", (0, 0.28, 0.18))
    centre = (0, 0.3, 0.26)
    look.blob("Neck", centre, (0.34, 0.18, 0.24), main)
    for sx in (-1, 1):
        look.blob("Neck", (sx * 0.1, 0.39, 0.26), (0.09, 0.09, 0.09), eye)
    body = {"position": v(0, 0.17, 0), "scale": v(0.4, 0.34, 0.5)}
    head_zone = {"position": v(*centre), "scale": v(0.18, 0.18, 0.18)}
    return look, body, head_zone, leg_lengths


def gait(look, leg_lengths, name):
    # Left and right half a cycle apart, each hind leg a quarter before the fore leg of
    # its side; a cat bounds with its fore legs together and its hind legs together.
    bounding = name in ("Cheetah", "Lion", "Tiger")
    offsets = {"LegFL": 0.0, "LegFR": 0.5, "LegBL": 0.75, "LegBR": 0.25}
    leg = sum(leg_lengths.values()) / len(leg_lengths)
    walk = 2 * leg * math.sin(math.radians(WALK_SWING)) / WALK_DUTY
    run = 2 * leg * math.sin(math.radians(RUN_SWING)) / RUN_DUTY

    def swing(stride, duty, h):  # each leg sweeps the same ground, a short one through a wider arc
        return round(math.degrees(math.asin(min(1.0, stride * duty / (2 * h)))), 2)

    limbs = []
    for g, h in leg_lengths.items():
        front = g.startswith("LegF")
        limb = {"path": g, "offset": offsets[g], "walk": swing(walk, WALK_DUTY, h),
                "run": swing(run, RUN_DUTY, h), "attack": -35 if front else 10, "foot": True,
                "dead": FALLEN[g]}
        if bounding:
            limb["runOffset"] = (0.0 if front else 0.5) + (0.06 if g.endswith("R") else 0)
        limbs.append(limb)
    if "Neck" in look.groups:
        limbs.append({"path": "Neck", "offset": 0.25, "walk": 3, "run": 6, "attack": 18, "idle": 2,
                      "double": True, "dead": FALLEN["Neck"]})
    if "Tail" in look.groups:
        limbs.append({"path": "Tail", "offset": 0.5, "walk": 8, "run": 14, "idle": 10, "axis": "y"})
    # The limbs carry no colliders: only the drawing reads them, so an animal
    # no camera shows need not pose them.
    return {"type": "Gait", "cullWhenUnseen": True, "walkStride": round(walk, 3),
            "runStride": round(run, 3),
            "walkDuty": WALK_DUTY, "runDuty": RUN_DUTY, "limbs": limbs}


def build(name):
    if name == "Gorilla":
        return gorilla()
    if name == "Frog":
        return frog()
    return quadruped(name)


def apply(path, name):
    data = json.loads(path.read_text())
    look, body, head_zone, leg_lengths = build(name)
    comps = [c for c in data.get("components", []) if c.get("type") not in ("ModelRenderer", "Gait")]
    comps.insert(0, {"type": "ModelRenderer", "parts": look.groups[""][1]})
    comps.insert(1, gait(look, leg_lengths, name))
    data["components"] = comps
    kids = [c for c in data.get("children", []) if c["name"] not in LOOK_PARTS]
    for c in kids:
        if c["name"] == "Body":
            c.update(body)
        elif c["name"] == "Head":
            c.update(head_zone)
    for g, (pivot, parts) in look.groups.items():
        if g:
            kids.append({"name": g, "position": v(*pivot),
                         "components": [{"type": "ModelRenderer", "parts": parts}]})
    data["children"] = kids
    path.write_text(json.dumps(data, indent=2) + "\n")


NAMES = list(PLANS) + ["Gorilla", "Frog"]


def main():
    for name in NAMES:
        apply(TEMPLATES / f"{name}.json", name)


if __name__ == "__main__":
    main()
