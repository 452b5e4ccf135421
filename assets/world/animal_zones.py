#!/usr/bin/env python3
"""Puts the hit zones on each animal's template: the body's collider takes
Hit_Body, the head's Hit_Head, each with the blood splash and the bullet's
hit sound. Run again after a template changes; it replaces only the zones."""
import json
import pathlib

TEMPLATES = pathlib.Path(__file__).resolve().parents[1] / "templates"
ANIMALS = ["Bear", "Buffelo", "Cheetah", "Elephant", "Fox", "Frog", "Gasterias", "Gazelle",
           "Gorilla", "Hyena", "Lion", "Rat", "Rhino", "Stag", "Tiger", "Wolf"]
ZONES = {"Body": "Hit_Body", "Head": "Hit_Head"}
OURS = set(ZONES.values())


def zone(kind):
    return {"type": kind, "hitEffect": "ImpactBlood", "hitEffectLifetime": 2,
            "hitSounds": ["bullet_hit"]}


def main():
    for name in ANIMALS:
        path = TEMPLATES / f"{name}.json"
        data = json.loads(path.read_text())
        for child in data.get("children", []):
            kind = ZONES.get(child["name"])
            if not kind:
                continue
            comps = [c for c in child.get("components", []) if c.get("type") not in OURS]
            child["components"] = comps + [zone(kind)]
        path.write_text(json.dumps(data, indent=2) + "\n")


if __name__ == "__main__":
    main()
