#!/usr/bin/env python3
"""Writes hunting_view.json: the generated grounds with fifty animals in view,
a sun, fog and stars, and one button that starts a particle burst. The window
test and the render benchmark draw it."""
import json
import math
import pathlib

NAMES = ["Buffelo", "Cheetah", "Gazelle", "Gorilla", "Hyena", "Tiger", "Bear", "Fox",
         "Elephant", "Frog", "Lion", "Rat", "Rhino", "Stag", "Wolf", "Gasterias"]
# Heights are above the ground: the world places the animals and the camera on it.

animals = []
for i in range(50):
    ring, k = divmod(i, 10)
    angle = math.radians(-40 + k * 9 + ring * 3)
    dist = 10 + ring * 7
    animals.append({"template": NAMES[i % len(NAMES)], "name": f"Animal_{i}",
                    "position": [round(dist * math.sin(angle), 2), 0, round(dist * math.cos(angle), 2)],
                    "rotation": [0, (i * 47) % 360, 0]})

scene = {"objects": [
    {"name": "Environment", "components": [
        {"type": "Environment", "fog": True, "fogColor": [0.7, 0.76, 0.8], "fogDensity": 0.006}]},
    {"name": "Sun", "rotation": [40, 30, 0], "components": [
        {"type": "Light", "lightType": 1, "intensity": 1.1}]},
    {"name": "Stars", "components": [{"type": "StarField"}]},
    {"name": "World", "components": [
        {"type": "TerrainCollider", "size": 400, "resolution": 129, "seed": 3, "heightScale": 30,
         "featureSize": 120, "flatRadius": 25, "navStatic": True},
        {"type": "GeneratedWorld", "seed": 3, "scatter": [
            {"name": "Trees", "mesh": "Pine", "count": 350, "minScale": 0.8, "maxScale": 1.5,
             "keepOut": 25, "maxSlope": 0.35},
            {"name": "Trees", "mesh": "Broadleaf", "count": 150, "minScale": 0.7, "maxScale": 1.2,
             "keepOut": 25, "maxSlope": 0.35},
            {"name": "Rocks", "mesh": "Rock", "count": 150, "minScale": 0.4, "maxScale": 1.6,
             "keepOut": 12.5, "maxSlope": 1},
            {"name": "Grass", "mesh": "Grass", "count": 4000, "minScale": 0.7, "maxScale": 1.3,
             "maxDistance": 70, "maxSlope": 0.35, "detail": True}],
         "placeOnGround": ["/ViewCamera", "/Burst"] + [f"/Animals/{a['name']}" for a in animals]}]},
    {"name": "ViewCamera", "tag": "MainCamera", "position": [0, 1.7, -2],
     "rotation": [6, 0, 0], "components": [{"type": "Camera", "fieldOfView": 60, "farClipPlane": 600}]},
    {"name": "Burst", "position": [0, 2, 6], "components": [
        {"type": "ParticleSystem", "startLifetime": 30, "startSpeed": 0.3, "startSize": 1.2,
         "endSize": 1.5, "startColor": [1, 0.3, 0.1, 1], "endColor": [1, 0.8, 0.2, 1],
         "emissionRate": 400, "spread": 1, "maxParticles": 400, "duration": 1}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "BurstButton", "components": [
            {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "anchoredPosition": [20, 20], "sizeDelta": [200, 60]},
            {"type": "Image", "color": [0.15, 0.15, 0.12, 0.8]},
            {"type": "Button", "onClick": [{"target": "/Burst", "component": "ParticleSystem", "action": "Play"}]}],
         "children": [
            {"name": "Label", "components": [
                {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "Text", "text": "Burst", "fontSize": 24, "alignment": "MiddleCenter",
                 "color": [1, 0.95, 0.8, 1]}]}]}]},
    {"name": "Animals", "children": animals},
]}

out = pathlib.Path(__file__).with_name("hunting_view.json")
out.write_text(json.dumps(scene, indent=1) + "\n")
