#!/usr/bin/env python3
"""Writes animal_lineup.json: the sixteen animals side by side on flat ground,
seen from the side in two rows, to check their looks and sizes at a glance:
sniper-hunt --scene assets/world/animal_lineup.json --screenshot FILE --frames 3
"""
import json
import pathlib

NAMES = ["Elephant", "Rhino", "Buffelo", "Gorilla", "Bear", "Stag", "Lion", "Tiger",
         "Gazelle", "Cheetah", "Hyena", "Wolf", "Gasterias", "Fox", "Rat", "Frog"]

animals = []
for i, name in enumerate(NAMES):
    row, k = divmod(i, 8)
    x = -14 + k * 4 if row == 0 else -7 + k * 2
    animals.append({"template": name, "name": name, "position": [x, 0, row * -6.0],
                    "rotation": [0, 90, 0]})

scene = {"objects": [
    {"name": "Environment", "components": [{"type": "Environment", "ambientLight": [0.45, 0.46, 0.5, 1]}]},
    {"name": "Sun", "rotation": [45, 20, 0], "components": [{"type": "Light", "lightType": 1}]},
    {"name": "Ground", "scale": [10, 1, 10], "components": [
        {"type": "MeshFilter", "mesh": "Plane"}, {"type": "MeshRenderer", "color": [0.45, 0.55, 0.35, 1]}]},
    {"name": "Camera", "tag": "MainCamera", "position": [0, 4.5, -22], "rotation": [10, 0, 0],
     "components": [{"type": "Camera", "fieldOfView": 45}]},
    {"name": "Animals", "children": animals},
]}
pathlib.Path(__file__).with_name("animal_lineup.json").write_text(json.dumps(scene, indent=1) + "\n")
