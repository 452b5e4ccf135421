#!/usr/bin/env python3
"""Gives each animal's template its behaviour: navigation agent, animator with
the strike on its attack clip, controller (and its turn to the rig while it
strikes), voice, hit points and event hub; and
writes the dead bodies of the animals that fall as one (NAMEDead0/1.json).

Strike damage is weighed against the player's 1000 health and its slow
regeneration (2 a second): one strike each 2 s, so a lone bear (40) kills in
about 55 s and a pack of five in about 10 s. Run again after a template
changes; it replaces only the components it writes.
"""
import json
import pathlib

TEMPLATES = pathlib.Path(__file__).resolve().parents[1] / "templates"
OURS = {"NavMeshAgent", "Animator", "AudioSource", "EnemyAudio", "EnemyController",
        "EnemyAnimator", "DamageManager", "Enemy_Master", "FallOnDeath", "AttackFacing"}

# strike damage, attack clip length (s), scream, attack sounds, idle sounds, death
ANIMALS = {
    "Bear": (40, 1.0, "roar", ["growl", "snarl"], ["grunt"], "bodies"),
    "Buffelo": (45, 1.1, "bellow", ["grunt", "bellow"], ["grunt"], "bodies"),
    "Cheetah": (25, 0.7, "snarl", ["snarl", "growl"], ["growl"], "bodies"),
    "Elephant": (80, 1.4, "trumpet", ["trumpet", "bellow"], ["bellow"], "animation"),
    "Fox": (10, 0.6, "yelp", ["snarl"], ["yelp"], "bodies"),
    "Frog": (4, 0.5, "croak", ["croak"], ["croak"], "animation"),
    "Gasterias": (30, 0.9, "snarl", ["snarl", "growl"], ["grunt"], "animation"),
    "Gazelle": (12, 0.7, "bleat", ["bleat"], ["bleat"], "bodies"),
    "Gorilla": (50, 1.1, "roar", ["grunt", "roar"], ["grunt"], "animation"),
    "Hyena": (20, 0.7, "cackle", ["snarl", "cackle"], ["cackle"], "bodies"),
    "Lion": (40, 0.9, "roar", ["growl", "roar"], ["roar"], "bodies"),
    "Rat": (3, 0.4, "squeak", ["squeak"], ["squeak"], "animation"),
    "Rhino": (60, 1.2, "bellow", ["grunt"], ["grunt"], "bodies"),
    "Stag": (25, 0.9, "bellow", ["bleat", "bellow"], ["bleat"], "bodies"),
    "Tiger": (40, 0.9, "roar", ["growl", "snarl"], ["snarl"], "bodies"),
    "Wolf": (20, 0.7, "howl", ["snarl", "growl"], ["howl"], "bodies"),
}


def graph(damage, attack_len):
    def state(name, length, loop=False, events=()):
        s = {"name": name, "length": length, "loop": loop}
        if events:
            s["events"] = list(events)
        return s

    def go(frm, to, *conds, exit_time=None):
        t = {"from": frm, "to": to,
             "conditions": [{"parameter": p, "mode": m} for p, m in conds]}
        if exit_time is not None:
            t.update(hasExitTime=True, exitTime=exit_time)
        return t

    strike = {"time": round(attack_len * 0.45, 3), "message": "Damage", "argument": str(damage)}
    return {
        "parameters": [{"name": "Walk", "type": "bool"}, {"name": "Run", "type": "bool"},
                       {"name": "Attack", "type": "trigger"}, {"name": "Dead", "type": "trigger"}],
        "states": [state("Idle", 2, True), state("Walk", 1.2, True), state("Run", 0.6, True),
                   state("Attack", attack_len, events=[strike]), state("Dead", 1.2)],
        "transitions": [
            go("Any", "Dead", ("Dead", "if")),
            go("Idle", "Attack", ("Attack", "if")), go("Walk", "Attack", ("Attack", "if")),
            go("Run", "Attack", ("Attack", "if")),
            go("Idle", "Run", ("Run", "if")), go("Walk", "Run", ("Run", "if")),
            go("Idle", "Walk", ("Walk", "if")),
            go("Walk", "Idle", ("Walk", "ifNot")), go("Run", "Idle", ("Run", "ifNot")),
            go("Attack", "Idle", exit_time=1),
        ],
        "entry": "Idle",
    }


def behaviour(name, body):
    damage, attack_len, scream, attacks, idles, death = ANIMALS[name]
    width = body["scale"][0]
    dm = {"type": "DamageManager", "hp": 100, "Credits": 10}
    if death == "bodies":
        dm["deadbody"] = [f"{name}Dead0", f"{name}Dead1"]
    else:
        dm["withDeadAnimation"] = True
    fall = [] if death == "bodies" else [{"type": "FallOnDeath", "lift": round(width / 2, 3)}]
    return [
        {"type": "NavMeshAgent", "speed": 0.5, "acceleration": 8, "angularSpeed": 240,
         "radius": round(min(1.0, max(0.2, width / 2)), 2), "height": round(body["scale"][1], 2)},
        {"type": "Animator", "graph": graph(damage, attack_len)},
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1, "minDistance": 5,
         "maxDistance": 250},
        {"type": "EnemyAudio", "scream_Clip": scream, "die_Clip": "animal_die",
         "attack_Clips": attacks, "idleClips": idles},
        {"type": "EnemyController"},
        {"type": "AttackFacing", "turnSpeed": 240},
        {"type": "EnemyAnimator"},
        dm,
        {"type": "Enemy_Master"},
    ] + fall


LOOK_PARTS = {"Neck", "Tail", "LegFL", "LegFR", "LegBL", "LegBR"}


def fallen_pose(data):
    # The limbs lie as the gait lets them settle when an animal dies by its animation.
    gait = next((c for c in data["components"] if c["type"] == "Gait"), {"limbs": []})
    return {l["path"]: [l.get("dead", 0), 0, 0] for l in gait["limbs"]}


def extent(part, offset, axis):
    return abs(part["position"][axis] + offset[axis]) + part["scale"][axis] / 2


def dead_body(name, look, limbs, pose, side):
    # The look lies on its side: turned about its length, lifted by half its
    # width so that it rests on the ground.
    placed = [(p, [0, 0, 0]) for p in look["parts"]]
    for limb in limbs:
        placed += [(p, limb["position"]) for p in limb["components"][0]["parts"]]
    half_width = max(extent(p, o, 0) for p, o in placed)
    half_height = max(p["position"][1] + o[1] + p["scale"][1] / 2 for p, o in placed) / 2
    kids = [{"name": l["name"], "position": l["position"], "rotation": pose.get(l["name"], [0, 0, 0]),
             "components": l["components"]} for l in limbs]
    return {"name": f"{name}Dead{side}", "children": [{
        "name": "Carcass",
        "position": [round(side and -half_height or half_height, 3), round(half_width * 0.8, 3), 0],
        "rotation": [0, 0, 90 if side == 0 else -90],
        "components": [look], "children": kids}]}


def main():
    for name in ANIMALS:
        path = TEMPLATES / f"{name}.json"
        data = json.loads(path.read_text())
        body = next(c for c in data["children"] if c["name"] == "Body")
        comps = [c for c in data.get("components", []) if c.get("type") not in OURS]
        data["components"] = comps + behaviour(name, body)
        path.write_text(json.dumps(data, indent=2) + "\n")
        look = next(c for c in comps if c["type"] == "ModelRenderer")
        limbs = [c for c in data["children"] if c["name"] in LOOK_PARTS]
        for side in (0, 1):
            out = TEMPLATES / f"{name}Dead{side}.json"
            if ANIMALS[name][5] == "bodies":
                out.write_text(json.dumps(dead_body(name, look, limbs, fallen_pose(data), side), indent=2) + "\n")
            elif out.exists():
                out.unlink()


if __name__ == "__main__":
    main()
