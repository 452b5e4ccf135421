#!/usr/bin/env python3
"""Writes the rifles' templates: low-poly models from primitives, muzzle forward
(+Z), the grip at the origin, on the "Gun View" layer that only the rifle's own
camera draws. Each has the points the rifle code needs: the muzzle flash (off),
the smoke point and the case ejection point.
"""
import json
import pathlib

TEMPLATES = pathlib.Path(__file__).resolve().parents[1] / "templates"
ALONG_Z = (90, 0, 0)  # a cylinder stands on y; this lays it along the barrel


def part(shape, pos, scale, color, rot=(0, 0, 0)):
    return {"shape": shape, "position": [round(v, 4) for v in pos], "rotation": list(rot),
            "scale": [round(v, 4) for v in scale], "color": color}


def scope(parts, y, z0, z1, body, glass):
    """A riflescope over the receiver from z0 (eyepiece) to z1 (objective)."""
    mid, length = (z0 + z1) / 2, z1 - z0
    parts += [
        part("Cylinder", (0, y, mid), (0.03, length * 0.7, 0.03), body, ALONG_Z),
        part("Cylinder", (0, y, z1 - length * 0.12), (0.05, length * 0.24, 0.05), body, ALONG_Z),
        part("Cylinder", (0, y, z0 + length * 0.08), (0.042, length * 0.16, 0.042), body, ALONG_Z),
        part("Cylinder", (0, y, z1 + 0.001), (0.044, 0.004, 0.044), glass, ALONG_Z),
        part("Cylinder", (0, y + 0.025, mid), (0.02, 0.03, 0.02), body),  # elevation turret
        part("Cylinder", (0.025, y, mid), (0.02, 0.03, 0.02), body, (0, 0, 90)),  # windage
    ]
    for z in (mid - length * 0.2, mid + length * 0.2):  # rings on the rail
        parts.append(part("Cube", (0, y - 0.035, z), (0.022, 0.04, 0.025), body))


def sniper_rifle():
    wood, dark, metal, glass = "#6b4123", "#4a2c17", "#2b2d30", "#6f9bbf"
    p = [
        part("Cube", (0, -0.035, -0.27), (0.045, 0.13, 0.3), wood),  # butt
        part("Cube", (0, -0.1, -0.4), (0.047, 0.02, 0.06), "#1d1d1d"),  # recoil pad
        part("Cube", (0, -0.02, -0.06), (0.04, 0.07, 0.16), dark),  # wrist
        part("Cube", (0, -0.01, 0.24), (0.05, 0.055, 0.42), wood),  # forend
        part("Cube", (0, 0.03, 0.05), (0.044, 0.05, 0.28), metal),  # receiver
        part("Cylinder", (0, 0.035, 0.6), (0.022, 0.62, 0.022), metal, ALONG_Z),  # barrel
        part("Cylinder", (0, 0.035, 0.93), (0.032, 0.06, 0.032), metal, ALONG_Z),  # brake
        part("Cube", (0, -0.05, 0.02), (0.01, 0.025, 0.07), metal),  # trigger guard
    ]
    scope(p, 0.1, -0.1, 0.26, "#17181a", glass)
    bolt = [part("Cylinder", (0.045, 0, 0), (0.012, 0.06, 0.012), metal, (0, 0, 90)),
            part("Sphere", (0.075, 0, 0), (0.024, 0.024, 0.024), metal)]
    magazine = [part("Cube", (0, 0, 0), (0.036, 0.03, 0.08), "#1d1d1d")]  # floor plate
    return p, (bolt, (0, 0.04, -0.03)), (magazine, (0, -0.055, 0.09))


def semi_auto_rifle():
    black, tan, metal, glass = "#202225", "#8c7a58", "#34373b", "#6f9bbf"
    p = [
        part("Cube", (0, -0.02, -0.28), (0.045, 0.11, 0.26), tan),  # stock
        part("Cube", (0, -0.08, -0.12), (0.035, 0.12, 0.05), black, (20, 0, 0)),  # pistol grip
        part("Cube", (0, 0.02, 0.03), (0.05, 0.07, 0.32), black),  # receiver
        part("Cube", (0, 0.015, 0.32), (0.055, 0.06, 0.3), tan),  # handguard
        part("Cube", (0, 0.06, 0.12), (0.02, 0.012, 0.5), metal),  # rail
        part("Cylinder", (0, 0.02, 0.66), (0.024, 0.42, 0.024), metal, ALONG_Z),  # barrel
        part("Cylinder", (0, 0.02, 0.9), (0.036, 0.09, 0.036), black, ALONG_Z),  # suppressor
    ]
    scope(p, 0.1, -0.08, 0.3, "#111214", glass)
    bolt = [part("Cube", (0.03, 0, 0), (0.012, 0.018, 0.03), metal)]  # charging handle
    magazine = [part("Cube", (0, 0, 0), (0.035, 0.1, 0.07), black, (-10, 0, 0))]
    return p, (bolt, (0, 0.04, -0.06)), (magazine, (0, -0.055, 0.08))


# One grey puff a shot, drifting up from the muzzle.
MUZZLE_SMOKE = {"type": "ParticleSystem", "startLifetime": 0.9, "startSpeed": 0.4,
                "startSize": 0.03, "endSize": 0.14, "startColor": [0.75, 0.75, 0.72, 0.55],
                "endColor": [0.8, 0.8, 0.78, 0], "spread": 0.5, "gravityModifier": -0.02,
                "maxParticles": 8}
# The rifle's ray-cast firer sees the birds' layer only (2048 = layer 11): an
# animal is hurt by the bullet alone.
RAY_FIRER = {"type": "RayCastFirer", "layerMask": 2048, "range": 400, "inaccuracy": 0}


# Lengths of the clips the rifle code plays; their motion is the game's rifle
# poses, driven by these clips' times.
CLIPS = {"SniperRifle": {"Idle": 2.0, "Shoot": 0.35, "Bolt": 1.0, "Reload": 2.2, "jump": 0.6,
                         "ready": 0.8, "hide": 0.4, "run": 0.8},
         "SemiAutoRifle": {"Idle": 2.0, "Shoot": 0.25, "Bolt": 0.8, "Reload": 1.8, "jump": 0.6,
                           "ready": 0.8, "hide": 0.4, "run": 0.8}}
LOOPING = {"Idle", "run"}


def clip_player(name):
    clips = [{"name": n, "length": l, "wrapMode": "Loop" if n in LOOPING else "Once"}
             for n, l in CLIPS[name].items()]
    return {"type": "Animation", "clips": clips, "clip": "Idle", "playAutomatically": True}


def rifle(name, model, muzzle_z, muzzle_y):
    parts, (bolt, bolt_at), (magazine, magazine_at) = model

    def point(n, pos, **extra):
        return dict({"name": n, "layer": "Gun View", "position": pos}, **extra)

    def piece(n, ps, pos):
        return point(n, list(pos), components=[{"type": "ModelRenderer", "parts": ps}])
    body = point("Model", [0, 0, 0], components=[{"type": "ModelRenderer", "parts": parts}],
                 children=[piece("Bolt", bolt, bolt_at), piece("Magazine", magazine, magazine_at)])
    return {
        "name": name, "layer": "Gun View",
        "components": [clip_player(name),
                       {"type": "AudioSource", "playOnAwake": False, "volume": 0.9}],
        "children": [
            body,
            point("Muzzle", [0, muzzle_y, muzzle_z], active=False, scale=[0.09, 0.09, 0.16],
                  components=[{"type": "MeshFilter", "mesh": "Sphere"},
                              {"type": "MeshRenderer", "color": [1, 0.8, 0.35, 1], "unlit": True}]),
            point("MuzzleSmoke", [0, muzzle_y, muzzle_z + 0.03], components=[MUZZLE_SMOKE]),
            point("ShellSpawn", [0.04, 0.04, 0.05]),
            point("RayFirer", [0, 0, 0], components=[RAY_FIRER]),
        ],
    }


# Bullets miss the rifle's own view layer and cases; the rig's layer they never hit.
BULLET = {"name": "SniperBullet", "components": [
    {"type": "Bullet", "speed": 820, "damage": 100, "hitForce": 120, "layerMask": ~((1 << 2) | (1 << 9))}]}


def shell(name, mass, length):
    # A brass case on the rifle's layer, so the rifle's camera draws it beside the rifle.
    return {"name": name, "layer": "Gun View", "components": [
        {"type": "ModelRenderer",
         "parts": [part("Cylinder", (0, 0, 0), (0.012, length, 0.012), "#d9a840", ALONG_Z)]},
        {"type": "BoxCollider", "size": [0.012, 0.012, length]},
        {"type": "Rigidbody", "mass": mass, "angularDrag": 0.5}]}


def main():
    for name, model, z, y in (("SniperRifle", sniper_rifle(), 0.97, 0.035),
                              ("SemiAutoRifle", semi_auto_rifle(), 0.96, 0.02)):
        (TEMPLATES / f"{name}.json").write_text(json.dumps(rifle(name, model, z, y), indent=2) + "\n")
    # The bolt's case is pushed gently, the semi-automatic's thrown hard: their masses
    # turn the two pushes into a flight of a metre or two.
    for t in (BULLET, shell("SniperShell", 0.02, 0.07), shell("SemiShell", 0.6, 0.05)):
        (TEMPLATES / f"{t['name']}.json").write_text(json.dumps(t, indent=2) + "\n")


if __name__ == "__main__":
    main()
