#!/usr/bin/env python3
"""Puts the hunting grounds into the main scene: the environment (fog, sky), the
sun, the stars, the terrain with its look, the menu camera's view, the
player's first-person rig with its rifles and scope picture, the dead figure
and the camera that looks at it.

It rewrites only these objects of assets/scenes/main.json (the menu panels and
the managers stay as they are) and keeps components it does not set itself, so
run it again after changing a value here.
"""
import json
import math
import pathlib

import spawn_points

SCENE = pathlib.Path(__file__).resolve().parents[1] / "scenes" / "main.json"

GUN_LAYER = 9  # "Gun View": drawn only by the rifle's own camera
ALL_BUT_GUN = -1 & ~(1 << GUN_LAYER)

TERRAIN = {"size": 400, "resolution": 129, "seed": 3, "heightScale": 30,
           "featureSize": 120, "octaves": 5, "flatRadius": 25}

ENVIRONMENT = {"name": "Environment", "components": [
    {"type": "Environment", "fog": True, "fogColor": [0.72, 0.78, 0.82, 1], "fogDensity": 0.0042,
     "ambientLight": [0.42, 0.44, 0.48, 1],
     "skyZenith": [0.24, 0.45, 0.8, 1], "skyHorizon": [0.72, 0.8, 0.86, 1]}]}

STARS = {"name": "Stars", "components": [{"type": "StarField", "count": 600, "seed": 7}]}

# The clock: 60 game seconds a second, so an hour of the day passes in a minute.
# A hunt starts at four in the afternoon; dusk comes at six.
DAY_SPEED, START_TIME = 60, 16 * 3600
SUN_DISTANCE, SUN_SIDEWAYS = 500, 200  # sideways: the noon sun is not overhead


def sun_position(time):
    """The sun turns about the world's x axis once a day of the clock: it rises
    behind the clearing at six, is highest at noon and sets ahead at six."""
    a = math.radians(360 * (time - 6 * 3600) / 86400)
    return [SUN_SIDEWAYS, round(SUN_DISTANCE * math.sin(a), 3), round(-SUN_DISTANCE * math.cos(a), 3)]


def sun(old):
    # The clock sets the intensity (1 to 2 by day), so the colour is half the sun's full light.
    return with_components([old] if old else [], "Sun", [
        {"type": "Light", "lightType": 1, "intensity": 1.3, "color": [0.5, 0.475, 0.425, 1]},
        {"type": "Sun", "speed": 360 * DAY_SPEED / 86400}], position=sun_position(START_TIME))


HOME = "/GameController/HomeMenu"


def day_night(old):
    return with_components([old] if old else [], "DayNight", [
        {"type": "DayNightCycle", "time": START_TIME, "speed": DAY_SPEED, "activeFog": True,
         "fogDay": ENVIRONMENT["components"][0]["fogColor"], "fogNight": [0.02, 0.03, 0.06, 1],
         "sun": "/Sun", "star": "/Stars", "timeText": HOME + "/TimeLabel",
         "fpsCamera": "/Player/FPSPlayer/SniperCamera",
         "tpsCamera": "/Player/TPSPlayer/OrbitCamera"}])


# Lamp posts round the clearing; heights above the ground. Only the lantern's
# light and flame are the lamp the clock switches (tagged "light").
LAMP_POSTS = [(9, 11), (-10, 7), (7, -9), (-8, -12), (22, 26)]


def lamps():
    posts = []
    for i, (x, z) in enumerate(LAMP_POSTS):
        lamp = {"name": "Lamp", "tag": "light", "position": [0.45, 2.7, 0], "scale": [0.16, 0.22, 0.16],
                "components": [
                    {"type": "Light", "lightType": 2, "range": 16, "intensity": 1.5,
                     "color": [1, 0.72, 0.4, 1]},
                    {"type": "Lightflicker", "minFlickerIntensity": 1.25, "maxFlickerIntensity": 1.75},
                    {"type": "MeshFilter", "mesh": "Cube"},
                    {"type": "MeshRenderer", "color": [1, 0.85, 0.5, 1], "unlit": True}]}
        posts.append({"name": f"LampPost_{i + 1}", "position": [x, 0, z], "rotation": [0, i * 70, 0],
                      "components": [{"type": "ModelRenderer", "parts": [
                          part("Cylinder", (0, 1.5, 0), (0.12, 3, 0.12), "#2b2a28"),
                          part("Cube", (0.25, 2.95, 0), (0.55, 0.06, 0.06), "#2b2a28"),
                          part("Cube", (0.45, 2.95, 0), (0.28, 0.08, 0.28), "#3a352c")]}],
                      "children": [lamp]})
    return {"name": "Lamps", "children": posts}


def torch(old):
    # On the view: the beam follows the aim, and so reaches what the scope looks at.
    return with_components([old] if old else [], "Torch", [
        {"type": "Light", "lightType": 0, "range": 60, "spotAngle": 40, "intensity": 2.2,
         "color": [1, 0.96, 0.86, 1]},
        {"type": "Torch", "torchIcon": HOME + "/TorchButton", "ons": "TorchOn", "of": "TorchOff"}],
        position=[0.15, -0.1, 0])


# Where the animals come on, asked as (distance, bearing) from the hunting spot;
# each is moved to the nearest open ground the player's eye sees.
SPAWN_RINGS = [(120, 45 * k) for k in range(8)] + [(70, 22.5 + 45 * k) for k in range(8)]


def place_spawn_points(scene):
    points = next(o for o in scene["objects"] if o["name"] == "SpawnPoints")
    ground = spawn_points.Terrain(TERRAIN)
    old = {p["name"]: p for p in points.get("children", [])}
    kids = []
    for i, (x, z) in enumerate(spawn_points.place(ground, (0, 0), SPAWN_RINGS)):
        name = f"SpawnPoint_{i + 1}"
        kids.append(dict(old.get(name, {"name": name}), position=[x, 0, z]))
    points["children"] = kids + [p for n, p in old.items() if n not in {k["name"] for k in kids}]


def spawn_paths(scene):
    points = next(o for o in scene["objects"] if o["name"] == "SpawnPoints")
    return ["/SpawnPoints/" + p["name"] for p in points.get("children", [])]


# What dresses the grounds, scattered in this order (the meshes are world/'s):
# trees outside the 30 m clearing, rocks outside half of it, grass drawn within 60 m.
SCATTER = [
    {"name": "Trees", "mesh": "Pine", "count": 420, "minScale": 0.8, "maxScale": 1.5,
     "keepOut": 30, "maxSlope": 0.35},
    {"name": "Trees", "mesh": "Broadleaf", "count": 180, "minScale": 0.7, "maxScale": 1.2,
     "keepOut": 30, "maxSlope": 0.35},
    {"name": "Rocks", "mesh": "Rock", "count": 180, "minScale": 0.4, "maxScale": 1.6,
     "keepOut": 15, "maxSlope": 1},
    {"name": "Grass", "mesh": "Grass", "count": 12000, "minScale": 0.7, "maxScale": 1.3,
     "maxDistance": 60, "maxSlope": 0.35, "detail": True},
]

def terrain(scene, old):
    keep = [c for c in old.get("components", [])
            if c["type"] not in ("TerrainCollider", "GeneratedWorld")]
    return {"name": "Terrain", "components": [
        dict({"type": "TerrainCollider", "navStatic": True}, **TERRAIN),
        {"type": "GeneratedWorld", "seed": 3, "chunks": 8, "scatter": SCATTER,
         # Written heights are heights above the ground.
         "placeOnGround": spawn_paths(scene) + ["/Player", "/MenuCamera"]
         + [f"/Lamps/LampPost_{i + 1}" for i in range(len(LAMP_POSTS))]},
    ] + keep}


def with_components(old, name, components, **extra):
    """The object `name` of `old` children (or new), its listed components replaced."""
    prev = next((c for c in old if c.get("name") == name), {"name": name})
    types = {c["type"] for c in components}
    comps = components + [c for c in prev.get("components", []) if c["type"] not in types]
    out = dict(prev, **extra)
    if comps:
        out["components"] = comps
    return out


def scope_overlay(old):
    # Full screen; the rifle code switches it on while zoomed. It is the lens over the view,
    # so it draws under every display of the hunt (buttons, health, touch controls).
    picture = {"name": "ScopePicture", "components": [
        {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image", "sprite": "Scope", "color": [1, 1, 1, 1], "raycastTarget": False}]}
    out = with_components([old] if old else [], "ScopeOverlay",
                          [{"type": "Canvas", "sortingOrder": -1, "referenceHeight": 720}], active=False)
    out["children"] = [picture] + [c for c in old.get("children", []) if c.get("name") != "ScopePicture"]
    return out


VIEW = "/Player/FPSPlayer/SniperCamera"
HUD = "/Player/FPSPlayer/RifleHud"
BIRD_LAYER = 1 << 11
# Automatic shots see everything but the rig, the rifle's own view and "Ignore Raycast".
AUTO_SHOOT_LAYERS = -1 & ~((1 << 2) | (1 << GUN_LAYER) | (1 << 10))


def rifle_controller(ammo, **values):
    """The rifle's controller and the poses of its model; points are inside the copy."""
    main = dict({"type": "Sniper_Main", ammo: True,
                 "NormalCamera": VIEW, "GunView": VIEW + "/GunCamera", "player": "/Player",
                 "muzzle": "Muzzle", "muzzlesmoke": "MuzzleSmoke", "rayfirer": "RayFirer",
                 "ShellSpawn": "ShellSpawn", "Bullets": "SniperBullet",
                 "SoundGunFire": "SniperShot", "SoundBoltStart": "BoltStart",
                 "SoundBoltEnd": "BoltEnd", "SoundReloadStart": "ReloadStart",
                 "SoundReloadEnd": "ReloadEnd", "SoundEmpty": "EmptyClick",
                 "bulletText": HUD + "/Magazine/Value", "zoomSlider": HUD + "/TouchControls/ZoomSlider",
                 "minZoom": 2, "maxZoom": 30, "birdLayer": BIRD_LAYER,
                 "autoShootLayer": AUTO_SHOOT_LAYERS}, **values)
    poses = {"type": "RiflePoses", "model": "Model", "bolt": "Model/Bolt",
             "magazine": "Model/Magazine"}
    return [main, poses]


def rifles(old):
    # Held low and to the right of the view, muzzle forward. Components and
    # rifles added here by hand are kept.
    hold = [0.19, -0.23, 0.5]
    mine = [{"template": "SniperRifle", "name": "SniperRifle",
             "components": rifle_controller("sniperAuto", Shell="SniperShell",
                                            ZoomFOVLists=[20, 10, 5, 2.5], KickPower=10)},
            {"template": "SemiAutoRifle", "name": "SemiAutoRifle", "active": False,
             "components": rifle_controller("sniperSemi", Shell="SemiShell", SemiAuto=True,
                                            ZoomFOVLists=[24, 12, 6], KickPower=4,
                                            FireRate=0.15)}]
    names = {r["name"] for r in mine}
    rest = [c for c in old.get("children", []) if c.get("name") not in names]
    return dict(old, name="Rifles", position=hold, children=mine + rest)


def rect(a_min, a_max, pos, size, pivot=(0.5, 0.5)):
    return {"type": "UiRect", "anchorMin": list(a_min), "anchorMax": list(a_max),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def label(name, text, size, color=(1, 1, 1, 1), align="MiddleCenter"):
    return {"name": name, "components": [rect((0, 0), (1, 1), (0, 0), (0, 0)),
                                         {"type": "Text", "text": text, "fontSize": size,
                                          "color": list(color), "alignment": align}]}


def touch_button(name, control, text, anchor, pos, size=(110, 110)):
    return {"name": name, "components": [
        rect(anchor, anchor, pos, size, anchor),
        {"type": "Image", "color": [0.08, 0.08, 0.08, 0.8]},
        {"type": "TouchControl", "control": control}],
        "children": [label("Label", text, 20)]}


def rifle_hud(old):
    # The magazine count while hunting; on a touch build also the rifle's
    # buttons, mirroring the virtual buttons the rifle reads.
    magazine = {"name": "Magazine", "components": [
        rect((0.5, 0), (0.5, 0), (0, 24), (180, 56), (0.5, 0)),
        {"type": "Image", "color": [0.07, 0.09, 0.08, 0.85], "raycastTarget": False}],
        "children": [dict(label("Caption", "Magazine", 16, (0.85, 0.85, 0.85, 1)),
                          components=[rect((0, 0.5), (1, 1), (0, 0), (0, 0)),
                                      {"type": "Text", "text": "Magazine", "fontSize": 16,
                                       "color": [0.85, 0.85, 0.85, 1], "alignment": "MiddleCenter"}]),
                     dict(label("Value", "0", 24),
                          components=[rect((0, 0), (1, 0.55), (0, 0), (0, 0)),
                                      {"type": "Text", "text": "0", "fontSize": 24,
                                       "color": [1, 0.84, 0.25, 1], "alignment": "MiddleCenter"}])]}
    slider = {"name": "ZoomSlider", "components": [
        rect((0.5, 0), (0.5, 0), (0, 100), (320, 36), (0.5, 0)),
        {"type": "Image", "color": [0.08, 0.08, 0.08, 0.8]},
        {"type": "Slider", "minValue": 2, "maxValue": 30, "value": 20}],
        "children": [label("Value", "20", 18)]}
    right, left = (1, 0.5), (0, 0)
    controls = {"name": "TouchControls", "components": [
        rect((0, 0), (1, 1), (0, 0), (0, 0)), {"type": "TouchBuildOnly"}],
        "children": [
            touch_button("Shoot", "Fire1", "Shoot", right, (-40, -40), (150, 150)),
            touch_button("Aim", "Aim", "Zoom", right, (-40, 140)),
            touch_button("Reload", "Reload", "Reload", right, (-210, -90)),
            touch_button("OffsetUp", "AimOffsetUp", "^", left, (110, 200), (70, 70)),
            touch_button("OffsetDown", "AimOffsetDown", "v", left, (110, 40), (70, 70)),
            touch_button("OffsetLeft", "AimOffsetLeft", "<", left, (30, 120), (70, 70)),
            touch_button("OffsetRight", "AimOffsetRight", ">", left, (190, 120), (70, 70)),
            slider]}
    out = with_components([old] if old else [], "RifleHud", [
        {"type": "Canvas", "sortingOrder": 3, "referenceHeight": 720},
        rect((0, 0), (1, 1), (0, 0), (0, 0))])
    out["children"] = [magazine, controls]
    return out


def part(shape, pos, scale, color, rot=(0, 0, 0)):
    return {"shape": shape, "position": list(pos), "rotation": list(rot), "scale": list(scale),
            "color": color}


def hunter_parts(dz=0.0):
    # The hunter's body; the root is a metre above the feet. dz moves every part
    # along the body's front axis.
    coat, trousers, skin, boots, hat = "#5b6b3a", "#4a3d2c", "#d9a982", "#2a221b", "#6b5434"
    parts = [
        part("Cylinder", (-0.12, -0.55, 0), (0.16, 0.8, 0.16), trousers),
        part("Cylinder", (0.12, -0.55, 0), (0.16, 0.8, 0.16), trousers),
        part("Cube", (-0.12, -0.93, 0.04), (0.15, 0.12, 0.26), boots),
        part("Cube", (0.12, -0.93, 0.04), (0.15, 0.12, 0.26), boots),
        part("Cube", (0, 0.15, 0), (0.46, 0.62, 0.26), coat),
        part("Cylinder", (-0.24, 0.2, 0.18), (0.12, 0.5, 0.12), coat, (-65, 0, 0)),
        part("Cylinder", (0.24, 0.2, 0.18), (0.12, 0.5, 0.12), coat, (-65, 0, 0)),
        part("Sphere", (0, 0.6, 0.015), (0.23, 0.26, 0.23), skin),
        part("Sphere", (0, 0.63, -0.02), (0.245, 0.24, 0.23), "#3b2a1c"),  # hair
        part("Cylinder", (0, 0.74, 0), (0.4, 0.03, 0.4), hat),
        part("Cylinder", (0, 0.8, 0), (0.24, 0.12, 0.24), hat),
        part("Cylinder", (0.05, 0.25, 0.45), (0.035, 0.9, 0.035), "#2b2d30", (90, 0, 0)),
    ]
    for p in parts:
        p["position"][2] = round(p["position"][2] + dz, 3) if dz else p["position"][2]
    return parts


def hunter():
    return {"name": "Hunter", "components": [{"type": "ModelRenderer", "parts": hunter_parts()}]}


def dead_player(old):
    # The figure the game copies where the player fell. The copy's rotation
    # turns the body's front axis to the sky, so its parts sit behind the root
    # (the rig's root is a metre above the ground) to lie on the ground.
    return with_components([old] if old else [], "DeadPlayer", [
        {"type": "ModelRenderer", "parts": hunter_parts(-0.87)}], active=False)


def death_camera(old):
    # Circles the dead figure slowly from above; the game switches it on.
    return with_components([old] if old else [], "ThirdPersonCamera", [
        {"type": "Camera", "fieldOfView": 55, "nearClipPlane": 0.2, "farClipPlane": 900},
        {"type": "OrbitCamera", "pivotOffset": [0, -0.8, 0], "distance": 5, "pitch": 26,
         "orbitSpeed": 14}], active=False)


def third_person(old):
    cam_old = next((c for c in old.get("children", []) if c.get("name") == "OrbitCamera"), {})
    camera = with_components([cam_old] if cam_old else [], "OrbitCamera", [
        {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.2, "farClipPlane": 900}],
        tag="MainCamera", position=[0.7, 0.9, -3.2], rotation=[8, 0, 0])
    rest = [c for c in old.get("children", []) if c.get("name") not in ("OrbitCamera", "Hunter")]
    return dict(old, children=[hunter(), camera] + rest)


def player(old):
    kids = old.get("children", [])
    fps = next((c for c in kids if c.get("name") == "FPSPlayer"), {"name": "FPSPlayer"})
    fps_kids = [c for c in fps.get("children", [])
                if c.get("name") not in ("SniperCamera", "ScopeOverlay", "RifleHud")]
    cam_old = next((c for c in fps.get("children", []) if c.get("name") == "SniperCamera"), {})
    cam_kids = [c for c in cam_old.get("children", [])
                if c.get("name") not in ("GunCamera", "Rifles", "Torch")]
    gun_cam = with_components(cam_old.get("children", []), "GunCamera", [
        {"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.03, "farClipPlane": 5, "depth": 1,
         "clearFlags": 3, "cullingMask": 1 << GUN_LAYER}])
    camera = with_components([cam_old] if cam_old else [], "SniperCamera", [
        {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.2, "farClipPlane": 900,
         "cullingMask": ALL_BUT_GUN}, {"type": "AudioListener"}], tag="MainCamera",
        position=[0, 0.65, 0])
    rifles_old = next((c for c in cam_old.get("children", []) if c.get("name") == "Rifles"), {})
    torch_old = next((c for c in cam_old.get("children", []) if c.get("name") == "Torch"), {})
    camera["children"] = [gun_cam, rifles(rifles_old), torch(torch_old)] + cam_kids
    scope_old = next((c for c in fps.get("children", []) if c.get("name") == "ScopeOverlay"), {})
    hud_old = next((c for c in fps.get("children", []) if c.get("name") == "RifleHud"), {})
    fps = dict(fps, children=[camera, scope_overlay(scope_old), rifle_hud(hud_old)] + fps_kids)
    out = dict(old, position=[0, 1, 0])
    tps = next((c for c in kids if c.get("name") == "TPSPlayer"), {"name": "TPSPlayer", "active": False})
    others = [c for c in kids if c.get("name") not in ("FPSPlayer", "TPSPlayer")]
    out["children"] = [fps, third_person(tps)] + others
    return out


def menu_camera(old):
    # Over the clearing's edge, looking across the grounds; heights above the ground.
    return with_components([old], "MenuCamera", [
        {"type": "Camera", "fieldOfView": 55, "nearClipPlane": 0.3, "farClipPlane": 900}],
        tag="MainCamera", position=[-60, 16, -60], rotation=[8, 45, 0])


def main():
    scene = json.loads(SCENE.read_text())
    objs = scene["objects"]
    by_name = {o["name"]: i for i, o in enumerate(objs)}
    place_spawn_points(scene)
    objs[by_name["Terrain"]] = terrain(scene, objs[by_name["Terrain"]])
    objs[by_name["Player"]] = player(objs[by_name["Player"]])
    objs[by_name["MenuCamera"]] = menu_camera(objs[by_name["MenuCamera"]])
    objs[by_name["ThirdPersonCamera"]] = death_camera(objs[by_name["ThirdPersonCamera"]])
    if "DeadPlayer" in by_name:
        objs[by_name["DeadPlayer"]] = dead_player(objs[by_name["DeadPlayer"]])
    else:
        objs.insert(by_name["ThirdPersonCamera"] + 1, dead_player({}))
    for o in (ENVIRONMENT, STARS):
        if o["name"] in by_name:
            objs[by_name[o["name"]]] = o
        else:
            objs.insert([x["name"] for x in objs].index("Terrain"), o)
    for make in (sun, day_night, lambda old: lamps()):
        name = make(None)["name"]
        names = [x["name"] for x in objs]
        if name in names:
            objs[names.index(name)] = make(objs[names.index(name)])
        else:
            objs.insert(names.index("Terrain"), make(None))
    SCENE.write_text(json.dumps(scene, indent=2, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
