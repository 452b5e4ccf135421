#!/usr/bin/env python3
"""Adds each animal's look (a ModelRenderer built from primitives) to its template.

The looks are recipes: a body plan from the template's own body and head sizes,
then a colour and the marks that tell one animal from another. Run again after a
template changes; it replaces only the ModelRenderer component.
"""
import json
import pathlib
import sys

TEMPLATES = pathlib.Path(__file__).resolve().parents[1] / "templates"

# colour, secondary colour, extras
LOOKS = {
    "Bear": ("#5a3b22", "#3e2815", ["ears"]),
    "Buffelo": ("#2f2a26", "#cfc6b0", ["horns_wide"]),
    "Cheetah": ("#d9b25a", "#2a2016", ["spots", "tail"]),
    "Elephant": ("#8d8a86", "#e8e2d0", ["trunk", "big_ears", "tusks"]),
    "Fox": ("#d4661e", "#f2ede4", ["tail_bushy", "ears"]),
    "Frog": ("#4c9a2a", "#c9d94a", ["frog"]),
    "Gasterias": ("#5d7a3a", "#b7a25a", ["tail_long", "spikes"]),
    "Gazelle": ("#c49a62", "#f4efe6", ["horns_thin", "tail"]),
    "Gorilla": ("#1f1f22", "#3c3a3a", ["upright"]),
    "Hyena": ("#9c8a66", "#3b3326", ["spots", "mane_low"]),
    "Lion": ("#c8a050", "#7a4a1e", ["mane", "tail"]),
    "Rat": ("#6e6a66", "#d9a0a0", ["tail_long", "ears"]),
    "Rhino": ("#7d7a76", "#d8d2c0", ["horn"]),
    "Stag": ("#8a5a32", "#e8dcc8", ["antlers", "tail"]),
    "Tiger": ("#e07b22", "#1a1410", ["stripes", "tail"]),
    "Wolf": ("#7f8286", "#d9dadb", ["tail_bushy", "ears"]),
}


def part(shape, pos, scale, color, rot=(0, 0, 0)):
    return {"shape": shape, "position": [round(v, 3) for v in pos],
            "rotation": list(rot), "scale": [round(v, 3) for v in scale], "color": color}


def build(name, body, head):
    main, second, extras = LOOKS[name]
    W, H, L = body["scale"]
    hx, hy, hz = head["position"]
    hs = head["scale"][0]
    parts = []
    if "frog" in extras:
        parts.append(part("Sphere", (0, H * 0.5, 0), (W, H, L), main))
        parts.append(part("Sphere", (0, hy, hz), (hs * 2, hs * 1.4, hs * 1.6), second))
        for s in (-1, 1):
            parts.append(part("Sphere", (s * W * 0.55, H * 0.3, -L * 0.2), (W * 0.35, H * 0.6, L * 0.6), main))
            parts.append(part("Sphere", (s * hs * 0.6, hy + hs * 0.6, hz), (hs * 0.5,) * 3, "#f0e060"))
        return parts
    upright = "upright" in extras
    leg_h = H * (0.4 if upright else 0.5)
    torso_h = H - leg_h
    torso_l = L * (0.8 if upright else 1.0)
    # a rounded trunk: an ellipsoid over a slimmer box, so the back is not a plank
    parts.append(part("Sphere", (0, leg_h + torso_h / 2, 0), (W * 1.05, torso_h * 1.05, torso_l * 1.08), main))
    parts.append(part("Cube", (0, leg_h + torso_h * 0.45, 0), (W * 0.8, torso_h * 0.8, torso_l * 0.85), main))
    # belly, lighter
    if name in ("Gazelle", "Fox", "Wolf", "Stag", "Rat", "Buffelo"):
        parts.append(part("Sphere", (0, leg_h + torso_h * 0.3, 0), (W * 0.9, torso_h * 0.62, torso_l * 0.85), second))
    # neck and head
    parts.append(part("Cube", (0, (leg_h + torso_h + hy) / 2, (torso_l / 2 + hz) / 2), (W * 0.45, abs(hy - leg_h - torso_h) + hs, max(0.05, hz - torso_l / 2) + hs * 0.5), main))
    parts.append(part("Sphere", (0, hy, hz), (hs * 1.1, hs * 1.05, hs * 1.35), main))
    snout = main if name in ("Tiger", "Elephant", "Rhino", "Gorilla") else second
    parts.append(part("Cube", (0, hy - hs * 0.15, hz + hs * 0.65), (hs * 0.55, hs * 0.45, hs * 0.55), snout))
    # legs
    leg_w = W * (0.3 if upright else 0.22)
    for sx in (-1, 1):
        for sz in (-1, 1):
            parts.append(part("Cylinder", (sx * W * 0.32, leg_h / 2, sz * torso_l * 0.36), (leg_w, leg_h, leg_w), main))
    if upright:  # long arms to the ground
        for sx in (-1, 1):
            parts.append(part("Cylinder", (sx * W * 0.65, H * 0.45, torso_l * 0.3), (W * 0.25, H * 0.75, W * 0.25), main))
    if "ears" in extras:
        for sx in (-1, 1):
            parts.append(part("Cone", (sx * hs * 0.35, hy + hs * 0.6, hz - hs * 0.2), (hs * 0.35, hs * 0.5, hs * 0.2), main))
    if "big_ears" in extras:
        for sx in (-1, 1):
            parts.append(part("Cube", (sx * hs * 0.65, hy, hz - hs * 0.3), (hs * 0.12, hs * 1.1, hs * 0.9), main))
    if "trunk" in extras:
        parts.append(part("Cylinder", (0, hy - hs * 0.7, hz + hs * 0.75), (hs * 0.3, hs * 1.5, hs * 0.3), main, (15, 0, 0)))
    if "tusks" in extras:
        for sx in (-1, 1):
            parts.append(part("Cone", (sx * hs * 0.3, hy - hs * 0.45, hz + hs * 0.85), (hs * 0.12, hs * 0.7, hs * 0.12), second, (70, 0, 0)))
    if "horn" in extras:
        parts.append(part("Cone", (0, hy + hs * 0.2, hz + hs * 0.95), (hs * 0.3, hs * 0.8, hs * 0.3), second, (-20, 0, 0)))
    if "horns_wide" in extras:
        for sx in (-1, 1):
            parts.append(part("Cone", (sx * hs * 0.85, hy + hs * 0.45, hz - hs * 0.1), (hs * 0.3, hs * 1.1, hs * 0.3), second, (0, 0, -sx * 65)))
    if "horns_thin" in extras:
        for sx in (-1, 1):
            parts.append(part("Cone", (sx * hs * 0.25, hy + hs * 1.3, hz - hs * 0.45), (hs * 0.16, hs * 2.2, hs * 0.16), "#2a2218", (-25, 0, sx * -8)))
    if "antlers" in extras:
        for sx in (-1, 1):
            parts.append(part("Cylinder", (sx * hs * 0.6, hy + hs * 1.3, hz - hs * 0.2), (hs * 0.16, hs * 2.2, hs * 0.16), "#d8c8a0", (-10, 0, -sx * 28)))
            parts.append(part("Cylinder", (sx * hs * 1.05, hy + hs * 2.2, hz - hs * 0.1), (hs * 0.12, hs * 1.2, hs * 0.12), "#d8c8a0", (-35, 0, -sx * 50)))
            parts.append(part("Cylinder", (sx * hs * 0.8, hy + hs * 1.6, hz + hs * 0.35), (hs * 0.1, hs * 0.9, hs * 0.1), "#d8c8a0", (45, 0, -sx * 20)))
    if "mane" in extras:
        parts.append(part("Sphere", (0, hy - hs * 0.1, hz - hs * 0.45), (hs * 2.6, hs * 2.6, hs * 1.6), second))
        parts.append(part("Cube", (0, leg_h + torso_h * 0.55, torso_l * 0.36), (W * 1.08, torso_h * 1.05, torso_l * 0.22), second))
    if "mane_low" in extras:
        parts.append(part("Cube", (0, leg_h + torso_h * 1.05, torso_l * 0.2), (W * 0.2, torso_h * 0.25, torso_l * 0.5), second))
    if "spots" in extras:
        for sx in (-1, 1):
            for i, (y, z) in enumerate([(0.7, 0.3), (0.45, 0.15), (0.75, -0.05), (0.5, -0.22), (0.72, -0.36), (0.3, 0.35), (0.28, -0.1)]):
                parts.append(part("Cube", (sx * W * 0.5, leg_h + torso_h * y, z * torso_l), (W * 0.06, torso_h * 0.16, torso_l * 0.07), second))
    if "stripes" in extras:
        for i in range(5):
            z = -torso_l * 0.35 + i * torso_l * 0.17
            parts.append(part("Cube", (0, leg_h + torso_h * 0.6, z), (W * 1.04, torso_h * 0.8, torso_l * 0.04), second))
    if "spikes" in extras:
        for i in range(4):
            parts.append(part("Cone", (0, H + 0.05, -torso_l * 0.3 + i * torso_l * 0.2), (W * 0.2, H * 0.25, W * 0.2), second))
    tail = [e for e in extras if e.startswith("tail")]
    if tail:
        kind = tail[0]
        length = {"tail": 0.4, "tail_bushy": 0.5, "tail_long": 0.9}[kind] * L
        thick = {"tail": 0.08, "tail_bushy": 0.25, "tail_long": 0.1}[kind] * W * 2
        droop = {"tail": 35, "tail_bushy": 55, "tail_long": 70}[kind]  # degrees below straight down
        parts.append(part("Cylinder", (0, leg_h + torso_h * 0.75 - length * 0.35, -torso_l / 2 - length * 0.3), (thick, length, thick), main, (droop, 0, 0)))
    return parts


def main():
    for path in sorted(TEMPLATES.glob("*.json")):
        name = path.stem
        if name not in LOOKS:
            continue
        data = json.loads(path.read_text())
        kids = {c["name"]: c for c in data.get("children", [])}
        body, head = kids.get("Body"), kids.get("Head")
        if not body or not head:
            print(f"{name}: no Body/Head, skipped", file=sys.stderr)
            continue
        comps = [c for c in data.get("components", []) if c.get("type") != "ModelRenderer"]
        comps.append({"type": "ModelRenderer", "parts": build(name, body, head)})
        data["components"] = comps
        path.write_text(json.dumps(data, indent=2) + "\n")


if __name__ == "__main__":
    main()
