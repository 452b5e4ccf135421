"""Where the animals come on: points on open ground 40 to 150 m from the hunting
spot, each in sight of the player's eye there, so a hunter who looks round
finds one within seconds instead of behind a rise.

The heights are the terrain collider's own: the same seeded noise over the same
grid, split along the same diagonal, so a sight line clear here is clear in the
game (a test there casts the same lines against the collider).
"""
import math
import pathlib
import re

PERLIN_HEADER = pathlib.Path("/usr/include/stb/stb_perlin.h")
EYE_HEIGHT = 1.65    # the rig stands a metre up, its camera 0.65 m above that
TARGET_HEIGHT = 1.0  # an animal's body above its ground
CLEARANCE = 0.3      # the sight line passes at least this far over the ground
MAX_SLOPE = 0.35     # open ground: no steeper than where trees may grow
SPREAD = 5           # the spawners scatter copies this far round a point


def _tables():
    # The noise library's own permutation tables, read from its header so the
    # heights match the game's to the float.
    text = PERLIN_HEADER.read_text()
    out = []
    for name in ("stb__perlin_randtab", "stb__perlin_randtab_grad_idx"):
        body = re.search(name + r"\[512\]\s*=\s*\{(.*?)\};", text, re.S).group(1)
        body = re.sub(r"//[^\n]*", "", body)
        out.append([int(v) for v in re.findall(r"\d+", body)])
    return out


_BASIS = [(1, 1, 0), (-1, 1, 0), (1, -1, 0), (-1, -1, 0), (1, 0, 1), (-1, 0, 1),
          (1, 0, -1), (-1, 0, -1), (0, 1, 1), (0, -1, 1), (0, 1, -1), (0, -1, -1)]


class Terrain:
    def __init__(self, recipe):
        self.r = dict({"octaves": 5, "flatRadius": 0}, **recipe)
        self.perm, self.grad = _tables()
        n, size = self.r["resolution"], self.r["size"]
        self.n, self.half, self.cell = n, size / 2, size / (n - 1)
        self.heights = [[self.noise(ix * self.cell - self.half, iz * self.cell - self.half)
                         for ix in range(n)] for iz in range(n)]

    def perlin(self, x, y, z, seed):
        p, g = self.perm, self.grad
        px, py, pz = math.floor(x), math.floor(y), math.floor(z)
        x0, x1, y0, y1, z0, z1 = px & 255, (px + 1) & 255, py & 255, (py + 1) & 255, pz & 255, (pz + 1) & 255
        x, y, z = x - px, y - py, z - pz
        ease = lambda a: ((a * 6 - 15) * a + 10) * a * a * a
        u, v, w = ease(x), ease(y), ease(z)
        r0, r1 = p[x0 + seed], p[x1 + seed]
        r00, r01, r10, r11 = p[r0 + y0], p[r0 + y1], p[r1 + y0], p[r1 + y1]

        def grad(i, a, b, c):
            gx, gy, gz = _BASIS[g[i]]
            return gx * a + gy * b + gz * c
        lerp = lambda a, b, t: a + (b - a) * t
        n00 = lerp(grad(r00 + z0, x, y, z), grad(r00 + z1, x, y, z - 1), w)
        n01 = lerp(grad(r01 + z0, x, y - 1, z), grad(r01 + z1, x, y - 1, z - 1), w)
        n10 = lerp(grad(r10 + z0, x - 1, y, z), grad(r10 + z1, x - 1, y, z - 1), w)
        n11 = lerp(grad(r11 + z0, x - 1, y - 1, z), grad(r11 + z1, x - 1, y - 1, z - 1), w)
        return lerp(lerp(n00, n01, v), lerp(n10, n11, v), u)

    def noise(self, x, z):
        seed, r = self.r["seed"], self.r
        plane = ((seed >> 8) & 0xffff) * 0.37 + 0.5
        freq, amp, total, norm = 1 / max(1, r["featureSize"]), 1, 0, 0
        for o in range(max(1, r["octaves"])):
            total += amp * self.perlin(x * freq, plane, z * freq, (seed + o) & 0xff)
            norm += amp
            amp *= 0.5
            freq *= 2
        h = min(max(0.5 + 0.5 * total / norm * 1.6, 0), 1)
        if r["flatRadius"] > 0:
            t = min(max(math.hypot(x, z) / r["flatRadius"] - 1, 0), 1)
            h = 0.5 + (h - 0.5) * t * t * (3 - 2 * t)
        return h * r["heightScale"]

    def height(self, x, z):
        n = self.n
        gx = min(max((x + self.half) / self.cell, 0), n - 1)
        gz = min(max((z + self.half) / self.cell, 0), n - 1)
        ix, iz = min(int(gx), n - 2), min(int(gz), n - 2)
        fx, fz = gx - ix, gz - iz
        h = self.heights
        h00, h10, h01, h11 = h[iz][ix], h[iz][ix + 1], h[iz + 1][ix], h[iz + 1][ix + 1]
        if fx >= fz:
            return h00 + (h10 - h00) * fx + (h11 - h10) * fz
        return h00 + (h01 - h00) * fz + (h11 - h01) * fx

    def slope(self, x, z):
        e = self.cell / 2
        return math.hypot(self.height(x + e, z) - self.height(x - e, z),
                          self.height(x, z + e) - self.height(x, z - e)) / (2 * e)

    def in_sight(self, eye, x, z):
        """True when the line from eye to a body TARGET_HEIGHT over (x, z)
        stays CLEARANCE over the ground all the way."""
        ty = self.height(x, z) + TARGET_HEIGHT
        length = math.hypot(x - eye[0], z - eye[2])
        steps = max(2, int(length / (self.cell / 4)))
        for i in range(1, steps):
            t = i / steps
            px, pz = eye[0] + (x - eye[0]) * t, eye[2] + (z - eye[2]) * t
            if eye[1] + (ty - eye[1]) * t < self.height(px, pz) + CLEARANCE:
                return False
        return True


def all_in_sight(terrain, eye, x, z):
    """The point and the ground round it where the spawners may put a copy."""
    ring = [(x + SPREAD * math.sin(a), z + SPREAD * math.cos(a))
            for a in (math.radians(k * 60) for k in range(6))]
    return all(terrain.in_sight(eye, px, pz) for px, pz in [(x, z)] + ring)


def place(terrain, spot, rings):
    """One point per (distance, bearing) asked, or the nearest open, seen one:
    bearings further off first by 3 degrees, then distances within 40-150 m."""
    eye = (spot[0], terrain.height(spot[0], spot[1]) + EYE_HEIGHT, spot[1])
    points = []
    for dist, bearing in rings:
        found = None
        for turn in [0] + [s * k for k in range(1, 16) for s in (1, -1)]:
            for d in sorted(range(40, 151, 5), key=lambda d: abs(d - dist)):
                a = math.radians(bearing + turn * 3)
                x, z = spot[0] + d * math.sin(a), spot[1] + d * math.cos(a)
                if terrain.slope(x, z) <= MAX_SLOPE and all_in_sight(terrain, eye, x, z):
                    found = (round(x, 1), round(z, 1))
                    break
            if found:
                break
        if not found:
            raise SystemExit(f"no open ground in sight near {dist} m at {bearing} degrees")
        points.append(found)
    return points
