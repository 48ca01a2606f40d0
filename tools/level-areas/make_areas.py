#!/usr/bin/env python3
"""Writes the level areas of resources/Levels/Generated from the layouts below.

Every area is a small toy-like room built from primitive meshes in its theme's palette: a floor, back and
side walls, props, the furniture the sleepers lie or sit on, obstacles with colliders in later levels, a
stand under the throw origin and the camera target. Static scenery gets colliders but never a rigid body,
so it costs the physics step nothing while it rests.

Children of an existing area file that this script does not write (a tutorial hand, say) are kept.

  tools/level-areas/make_areas.py            write every area and print the framing report
  tools/level-areas/make_areas.py --check    only print the report; exit 1 when a sleeper is off screen,
                                             hidden or overlapping another
"""
import argparse
import json
import math
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
AREAS = os.path.join(ROOT, "resources", "Levels", "Generated")

# The game camera (Scenes/Game.json): where the framing report looks from.
CAMERA = (0.0, 5.2, -7.5)
PITCH = math.radians(30.0)
FOV = math.radians(50.0)
SCREEN = (540, 960)
THROW_ORIGIN = (0.0, 0.45, -2.6)
CAMERA_TARGET = (0.0, 0.8, 3.5)

# Lowest point of each theme's pickable below its origin (its solid collider), so the stand under the
# throw origin meets the pickable without a drop.
PICKABLE_BOTTOM = {"office": 0.18, "toilet": 0.2, "beach": 0.24, "police": 0.22, "gym": 0.13, "school": 0.06}
LEVEL_TYPE = {"office": 0, "toilet": 1, "beach": 2, "police": 3, "gym": 4, "school": 5}
TEMPLATE = {"office": "Office", "toilet": "Toilet", "beach": "Beach", "police": "Police", "gym": "Gym",
            "school": "School"}
# How the theme's sleepers rest (their animator's pose set).
POSE = {"office": "sit", "toilet": "sit", "beach": "back", "police": "sit", "gym": "back", "school": "sit"}

WALL_HEIGHT = 3.4
WALL_X = 3.3
BACK_Z = 7.5


# ---------------------------------------------------------------------------------------------- building

def r3(v):
    return [round(float(x), 3) for x in v]


def node(name, pos=None, rot=None, scale=None, comps=None, children=None, layer=None):
    o = {"name": name}
    if layer is not None:
        o["layer"] = layer
    t = {}
    if pos is not None and any(abs(c) > 1e-9 for c in pos):
        t["position"] = r3(pos)
    if rot is not None and any(abs(c) > 1e-9 for c in rot):
        t["rotation"] = r3(rot)
    if scale is not None:
        t["scale"] = r3(scale)
    if t:
        o["transform"] = t
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def rbox(size, radius=0.05, segments=2):
    return {"shape": "RoundedBox", "size": r3(size), "radius": radius, "segments": segments}


def box(size):
    return {"shape": "Box", "size": r3(size)}


def cyl(radius, height, segments=20):
    return {"shape": "Cylinder", "radius": radius, "height": height, "segments": segments}


def cone(radius, height, segments=20):
    return {"shape": "Cone", "radius": radius, "height": height, "segments": segments}


def sphere(radius, segments=16, rings=10):
    return {"shape": "Sphere", "radius": radius, "segments": segments, "rings": rings}


def capsule(radius, height, segments=16):
    return {"shape": "Capsule", "radius": radius, "height": height, "segments": segments}


def torus(ring, tube, segments=20, sides=8):
    return {"shape": "Torus", "radius": ring, "height": tube, "segments": segments, "rings": sides}


def renderer(mesh, colour, gloss=None, rim=None, shadow=False, ground=None):
    c = {"type": "MeshRenderer", "colour": colour, "mesh": mesh}
    if gloss is not None:
        c["gloss"] = gloss
    if rim is not None:
        c["rim"] = rim
    if shadow:
        c["castShadow"] = True
        if ground is not None:
            c["shadowGround"] = ground
    return c


def part(name, pos, mesh, colour, rot=None, scale=None, **kw):
    return node(name, pos, rot, scale, [renderer(mesh, colour, **kw)])


def collider(size, center=(0, 0, 0)):
    c = {"type": "BoxCollider", "size": r3(size)}
    if any(abs(v) > 1e-9 for v in center):
        c["center"] = r3(center)
    return c


def group(name, pos, parts, rot=None, colliders=None):
    return node(name, pos, rot, None, colliders, parts)


# A collider box in area space, remembered for the framing report (it hides what it covers).
class Blockers:
    def __init__(self):
        self.boxes = []

    def add(self, centre, size, yaw=0.0):
        # Yaw of 0 or 180 keeps the box axis aligned; 90 swaps its x and z.
        sx, sy, sz = size
        if abs(abs(yaw) % 180 - 90) < 1e-6:
            sx, sz = sz, sx
        self.boxes.append(((centre[0] - sx / 2, centre[1] - sy / 2, centre[2] - sz / 2),
                           (centre[0] + sx / 2, centre[1] + sy / 2, centre[2] + sz / 2)))


def solid(name, pos, size, parts, blockers, centre=(0, 0, 0), yaw=0.0):
    """A static prop with one box collider of `size` around `centre` (local)."""
    blockers.add((pos[0] + centre[0], pos[1] + centre[1], pos[2] + centre[2]), size, yaw)
    return group(name, pos, parts, (0, yaw, 0) if yaw else None, [collider(size, centre)])


# ---------------------------------------------------------------------------------------------- palettes

PALETTE = {
    "office": dict(floor="#B8ADA0", floorAlt="#AEA395", wall="#BCD5EA", wallTrim="#9DBBD6", skirting="#8A7F73",
                   accent="#F28C3A", stand="#E7E1D6"),
    "toilet": dict(floor="#ECEBE4", floorAlt="#D3D6D1", wall="#A9E0CB", wallTrim="#86CDB3", skirting="#E8EEEC",
                   accent="#5FB8A0", stand="#E3ECEA"),
    "beach": dict(floor="#EBD4A3", floorAlt="#DDC08A", wall="#F0DDB3", wallTrim="#DCC38E", skirting="#D9BD88",
                  accent="#E2483D", stand="#F3EFE6"),
    "police": dict(floor="#3A4F78", floorAlt="#33466B", wall="#D6DBE2", wallTrim="#2F4470", skirting="#2B3D63",
                   accent="#F2C230", stand="#C9CFD8"),
    "gym": dict(floor="#34373B", floorAlt="#2C2F33", wall="#D4D9CF", wallTrim="#A6D83A", skirting="#A6D83A",
                accent="#A6D83A", stand="#A8B0B8"),
    "school": dict(floor="#B9834F", floorAlt="#A8733F", wall="#F0E3C2", wallTrim="#D9C596", skirting="#8A5A33",
                   accent="#F2C230", stand="#D7A86E"),
}

STEEL = "#A8B0B8"
CHROME = "#C9D0D8"
DARK = "#3B3F46"
OFFWHITE = "#EEF0EC"
PAPER = "#F1EEE4"
WOOD = "#C9955E"
LEAF = "#6DBF6A"
LEAF_DARK = "#4FA35A"
TERRACOTTA = "#C0714F"
RED = "#E2483D"
PINK = "#F29CA8"
SKY = "#CFE6F5"


# ---------------------------------------------------------------------------------------------- shell

def room_shell(theme, back=True):
    p = PALETTE[theme]
    b = Blockers()
    out = []
    floor_size = (8.8, 0.2, 16.0)
    out.append(node("Floor", (0, -0.1, 0.5), comps=[renderer(rbox(floor_size, 0.08, 2), p["floor"], gloss=0.05),
                                                      collider(floor_size)]))
    walls = []
    if back:
        size = (2 * WALL_X + 0.2, WALL_HEIGHT, 0.2)
        walls.append(node("BackWall", (0, WALL_HEIGHT / 2, BACK_Z),
                          comps=[renderer(rbox(size, 0.04, 1), p["wall"], gloss=0.02), collider(size)]))
        walls.append(part("BackTrim", (0, WALL_HEIGHT + 0.03, BACK_Z), rbox((2 * WALL_X + 0.3, 0.08, 0.3), 0.03, 1),
                          p["wallTrim"]))
        walls.append(part("BackSkirting", (0, 0.08, BACK_Z - 0.12), rbox((2 * WALL_X, 0.16, 0.06), 0.02, 1),
                          p["skirting"]))
        b.add((0, WALL_HEIGHT / 2, BACK_Z), size)
    for side, x in (("Left", -WALL_X), ("Right", WALL_X)):
        length = BACK_Z + 2.0
        z = BACK_Z - length / 2 + 0.1
        size = (0.2, WALL_HEIGHT, length)
        walls.append(node(side + "Wall", (x, WALL_HEIGHT / 2, z),
                          comps=[renderer(rbox(size, 0.04, 1), p["wall"], gloss=0.02), collider(size)]))
        walls.append(part(side + "Trim", (x, WALL_HEIGHT + 0.03, z), rbox((0.3, 0.08, length + 0.1), 0.03, 1),
                          p["wallTrim"]))
        inner = x - math.copysign(0.12, x)
        walls.append(part(side + "Skirting", (inner, 0.08, z), rbox((0.06, 0.16, length), 0.02, 1), p["skirting"]))
        b.add((x, WALL_HEIGHT / 2, z), size)
    out.append(node("Walls", children=walls))
    out.append(room_bounds())
    return out, b


# Invisible walls and a ceiling: the drawn walls stop at WALL_HEIGHT and leave the front open, so a lob or
# a wide flick would otherwise fly out of the level. The ceiling sits above the camera so that it never
# comes between the camera and the level.
BOUNDS_TOP = CAMERA[1] + 0.8
BOUNDS_FRONT = CAMERA[2] - 0.8
BOUNDS_BACK = BACK_Z + 1.0


def room_bounds():
    height = BOUNDS_TOP
    length = BOUNDS_BACK - BOUNDS_FRONT
    mid_z = (BOUNDS_BACK + BOUNDS_FRONT) / 2
    width = 2 * WALL_X + 0.4
    parts = [
        node("Ceiling", (0, BOUNDS_TOP + 0.1, mid_z), comps=[collider((width, 0.2, length))]),
        node("Left", (-WALL_X, height / 2, mid_z), comps=[collider((0.2, height, length))]),
        node("Right", (WALL_X, height / 2, mid_z), comps=[collider((0.2, height, length))]),
        node("Back", (0, height / 2, BOUNDS_BACK), comps=[collider((width, height, 0.2))]),
        node("Front", (0, height / 2, BOUNDS_FRONT), comps=[collider((width, height, 0.2))]),
    ]
    return node("Bounds", children=parts)


def throw_stand(theme):
    p = PALETTE[theme]
    top = THROW_ORIGIN[1] - PICKABLE_BOTTOM[theme] - 0.005
    x, _, z = THROW_ORIGIN
    parts = [
        part("Top", (0, top - 0.03, 0), cyl(0.34, 0.06, 24), p["accent"], gloss=0.2, shadow=True, ground=0.0),
        part("Column", (0, (top - 0.06) / 2, 0), cyl(0.11, top - 0.06, 16), p["stand"], gloss=0.3),
        part("Foot", (0, 0.025, 0), cyl(0.26, 0.05, 20), p["stand"]),
    ]
    return group("ThrowStand", (x, 0, z), parts, colliders=[collider((0.68, top, 0.68), (0, top / 2, 0))])


# ---------------------------------------------------------------------------------------------- props

def plant(name, pos, scale=1.0):
    s = scale
    return group(name, pos, [
        part("Pot", (0, 0.22 * s, 0), cyl(0.2 * s, 0.44 * s, 16), TERRACOTTA, shadow=True, ground=0.0),
        part("Soil", (0, 0.44 * s, 0), cyl(0.18 * s, 0.02, 16), "#6B4A33"),
        part("Leaves", (0, 0.78 * s, 0), sphere(0.36 * s), LEAF, rim=0.2),
        part("LeavesTop", (0.08 * s, 1.08 * s, -0.04 * s), sphere(0.24 * s), LEAF_DARK, rim=0.2),
    ])


def wall_clock(name, pos, face="#F4F1E8", rim_colour=DARK):
    return group(name, pos, [
        part("Rim", (0, 0, 0), cyl(0.32, 0.06, 24), rim_colour, rot=(90, 0, 0)),
        part("Face", (0, 0, -0.035), cyl(0.27, 0.02, 24), face, rot=(90, 0, 0)),
        part("HandLong", (0.0, 0.09, -0.05), box((0.03, 0.2, 0.01)), DARK),
        part("HandShort", (0.06, 0.0, -0.05), box((0.13, 0.03, 0.01)), DARK),
    ])


def window(name, pos, width=1.4, height=1.2, frame="#F2F0EA", pane=SKY):
    return group(name, pos, [
        part("Frame", (0, 0, 0), rbox((width + 0.14, height + 0.14, 0.06), 0.03, 1), frame),
        part("Pane", (0, 0, -0.035), box((width, height, 0.02)), pane, gloss=0.9),
        part("Mullion", (0, 0, -0.05), box((0.05, height, 0.02)), frame),
        part("Transom", (0, 0.1, -0.05), box((width, 0.05, 0.02)), frame),
        part("Sill", (0, -height / 2 - 0.09, -0.08), rbox((width + 0.3, 0.06, 0.18), 0.02, 1), frame),
    ])


def poster(name, pos, colour, inner, width=0.7, height=0.9):
    return group(name, pos, [
        part("Sheet", (0, 0, 0), box((width, height, 0.02)), colour),
        part("Picture", (0, 0.1, -0.015), cyl(min(width, height) * 0.28, 0.01, 20), inner, rot=(90, 0, 0)),
        part("Line", (0, -height * 0.32, -0.015), box((width * 0.7, 0.05, 0.01)), inner),
    ])


def water_cooler(name, pos):
    return group(name, pos, [
        part("Cabinet", (0, 0.5, 0), rbox((0.42, 1.0, 0.42), 0.06), "#E4E7EA", shadow=True, ground=0.0),
        part("Tap", (0, 0.82, -0.23), rbox((0.12, 0.08, 0.06), 0.02, 1), "#4C8FD0"),
        part("Bottle", (0, 1.28, 0), cyl(0.17, 0.52, 20), "#8FCFF2", gloss=0.7, rim=0.3),
        part("BottleCap", (0, 1.58, 0), cyl(0.07, 0.08, 12), "#4C8FD0"),
    ])


def filing_cabinet(name, pos, colour="#8E99A6", drawers=3):
    parts = [part("Body", (0, 0.5 * drawers * 0.34, 0), rbox((0.5, drawers * 0.34, 0.55), 0.04), colour,
                  shadow=True, ground=0.0)]
    for i in range(drawers):
        parts.append(part(f"Handle{i}", (0, 0.17 + i * 0.34, -0.29), box((0.16, 0.03, 0.03)), CHROME, gloss=0.8))
    return group(name, pos, parts)


def mug(name, pos, colour):
    return group(name, pos, [
        part("Cup", (0, 0.06, 0), cyl(0.05, 0.12, 12), colour),
        part("Handle", (0.06, 0.06, 0), torus(0.03, 0.01, 10, 6), colour, rot=(90, 0, 0)),
    ])


def paper_stack(name, pos, yaw=0):
    return group(name, pos, [part("Stack", (0, 0.025, 0), box((0.3, 0.05, 0.22)), PAPER)], rot=(0, yaw, 0))


def book_stack(name, pos, colours, yaw=0):
    parts = []
    y = 0.0
    for i, c in enumerate(colours):
        parts.append(part(f"Book{i}", (0.02 * ((-1) ** i), y + 0.035, 0), rbox((0.34, 0.07, 0.25), 0.015, 1), c,
                          rot=(0, 8 * ((-1) ** i), 0)))
        y += 0.07
    return group(name, pos, parts, rot=(0, yaw, 0))


def pencil(name, pos, length=1.6, radius=0.08, rot=(0, 0, 90)):
    """A giant yellow pencil along its local Y."""
    body = length * 0.78
    return group(name, pos, [
        part("Body", (0, 0, 0), cyl(radius, body, 6), "#F2C230", gloss=0.25, shadow=True),
        part("Ferrule", (0, body / 2 + 0.04, 0), cyl(radius * 1.02, 0.08, 12), STEEL, gloss=0.7),
        part("Eraser", (0, body / 2 + 0.13, 0), cyl(radius, 0.1, 12), PINK),
        part("Wood", (0, -body / 2 - length * 0.07, 0), cone(radius, length * 0.14, 6), "#E9C89A", rot=(180, 0, 0)),
        part("Lead", (0, -body / 2 - length * 0.17, 0), cone(radius * 0.35, length * 0.06, 6), "#4A4A52",
             rot=(180, 0, 0)),
    ], rot=rot)


def umbrella(name, pos, height=2.1, radius=0.95, colour=RED, stripe="#F4F0E8"):
    return group(name, pos, [
        part("Pole", (0, height / 2, 0), cyl(0.03, height, 10), "#F1EDE4"),
        part("Canopy", (0, height, 0), cone(radius, 0.42, 16), colour, rim=0.2, shadow=True, ground=0.0),
        part("Stripe", (0, height + 0.09, 0), cone(radius * 0.68, 0.29, 16), stripe),
        part("Crown", (0, height + 0.19, 0), cone(radius * 0.36, 0.16, 16), colour),
        part("Tip", (0, height + 0.29, 0), sphere(0.05, 10, 6), stripe),
    ])


# ---------------------------------------------------------------------------------------------- sleepers

def office_seat(theme, chair_colour, desk_top, desk_legs, items, blockers, x, z, yaw=180):
    """A chair the sleeper sits on and the desk in front of it (towards the throw), as one group."""
    parts = [
        # The backrest stands clear of the sleeper's body (radius 0.32, a little more when it cheers).
        part("Seat", (0, 0.4, 0.06), rbox((0.6, 0.1, 0.64), 0.04), chair_colour, rim=0.1, shadow=True, ground=0.0),
        part("Backrest", (0, 0.8, 0.42), rbox((0.58, 0.6, 0.09), 0.04), chair_colour, rim=0.1),
        part("Post", (0, 0.2, 0.02), cyl(0.04, 0.34, 10), STEEL, gloss=0.6),
        part("Base", (0, 0.03, 0.02), cyl(0.24, 0.05, 14), DARK),
        part("DeskTop", (0, 0.745, -0.64), rbox((1.3, 0.07, 0.62), 0.025, 1), desk_top, gloss=0.15, shadow=True,
             ground=0.0),
        part("DeskLegL", (-0.58, 0.36, -0.64), rbox((0.06, 0.72, 0.56), 0.02, 1), desk_legs),
        part("DeskLegR", (0.58, 0.36, -0.64), rbox((0.06, 0.72, 0.56), 0.02, 1), desk_legs),
        part("DeskPanel", (0, 0.45, -0.9), box((1.1, 0.5, 0.03)), desk_legs),
    ]
    parts += items
    # The chair's yaw turns the desk with it: desk centre in area space for the blockers.
    s = math.sin(math.radians(yaw - 180))
    c = math.cos(math.radians(yaw - 180))
    dz = -0.64
    blockers.add((x - s * dz, 0.39, z + c * dz), (1.3, 0.78, 0.62), yaw - 180)
    return group("Desk", (x, 0, z), parts, rot=(0, yaw - 180, 0) if yaw != 180 else None,
                 colliders=[collider((1.3, 0.78, 0.62), (0, 0.39, -0.64))])


def toilet_seat(blockers, x, z, partitions):
    parts = [
        part("Bowl", (0, 0.2, 0.0), cyl(0.24, 0.4, 18), "#EEF1F1", gloss=0.5, shadow=True, ground=0.0),
        part("Seat", (0, 0.415, 0.0), cyl(0.26, 0.04, 18), "#DCE3E4", gloss=0.3),
        # Clear of the sitting sleeper's back, as the office chairs' backrests.
        part("Tank", (0, 0.66, 0.46), rbox((0.52, 0.5, 0.2), 0.05), "#EEF1F1", gloss=0.5),
        part("Flush", (0, 0.93, 0.46), cyl(0.05, 0.03, 10), CHROME, gloss=0.9),
        part("Pipe", (0, 0.3, 0.57), cyl(0.03, 0.6, 8), CHROME, gloss=0.9),
        part("RollHolder", (0.42, 0.7, 0.25), cyl(0.07, 0.12, 12), "#F6F4EE", rot=(0, 0, 90)),
    ]
    colliders = []
    if partitions:
        for side, px in (("L", -0.66), ("R", 0.66)):
            parts.append(part("Partition" + side, (px, 0.95, 0.05), rbox((0.07, 1.6, 1.2), 0.03, 1), "#5FB8A0",
                              gloss=0.1))
            parts.append(part("Foot" + side, (px, 0.07, -0.5), cyl(0.03, 0.14, 8), CHROME, gloss=0.9))
            colliders.append(collider((0.07, 1.6, 1.2), (px, 0.95, 0.05)))
            blockers.add((x + px, 0.95, z + 0.05), (0.07, 1.6, 1.2))
    return group("Toilet", (x, 0, z), parts, colliders=colliders or None)


def lounger(x, z, cushion):
    parts = [part("Frame", (0, 0.25, 0.72), rbox((0.68, 0.07, 1.86), 0.03, 1), "#F3EFE6", shadow=True, ground=0.0)]
    for i, lz in enumerate((0.0, 1.44)):
        for j, lx in enumerate((-0.28, 0.28)):
            parts.append(part(f"Leg{i}{j}", (lx, 0.11, lz), cyl(0.025, 0.22, 8), "#E4DED2"))
    for i in range(5):
        parts.append(part(f"Cushion{i}", (0, 0.315, -0.12 + i * 0.37), rbox((0.62, 0.06, 0.36), 0.02, 1),
                          cushion if i % 2 == 0 else "#F3EFE6"))
    parts.append(part("Pillow", (0, 0.38, 1.42), rbox((0.5, 0.08, 0.3), 0.04), cushion))
    return group("Lounger", (x, 0, z), parts)


def gym_bench(x, z, blockers):
    parts = [
        part("Pad", (0, 0.42, 0.66), rbox((0.44, 0.1, 1.6), 0.04), "#A6D83A", rim=0.15, shadow=True, ground=0.0),
        part("Rail", (0, 0.32, 0.66), rbox((0.14, 0.08, 1.5), 0.02, 1), STEEL, gloss=0.6),
        part("LegFront", (0, 0.16, -0.02), rbox((0.5, 0.32, 0.06), 0.02, 1), STEEL, gloss=0.6),
        part("LegBack", (0, 0.16, 1.36), rbox((0.5, 0.32, 0.06), 0.02, 1), STEEL, gloss=0.6),
    ]
    return group("Bench", (x, 0, z), parts)


def lying(centre, yaw=None):
    """Root and yaw of a sleeper lying on its back with its body centred on `centre` (x, z): turned across
    the view, head towards the middle, so the camera sees it from the side rather than feet first."""
    x, z = centre
    if yaw is None:
        yaw = 250.0 if x < 0 else 110.0
    h = head_direction(yaw)
    return (x - h[0] * 0.8, z - h[2] * 0.8), yaw


def head_direction(yaw):
    # The on-back pose lays the rig's up axis along its local -Z.
    a = math.radians(yaw)
    return (-math.sin(a), 0.0, -math.cos(a))


# ---------------------------------------------------------------------------------------------- framing

def to_camera(p):
    d = (p[0] - CAMERA[0], p[1] - CAMERA[1], p[2] - CAMERA[2])
    depth = -d[1] * math.sin(PITCH) + d[2] * math.cos(PITCH)
    up = d[1] * math.cos(PITCH) + d[2] * math.sin(PITCH)
    return d[0], up, depth


def project(p):
    x, up, depth = to_camera(p)
    ty = math.tan(FOV / 2)
    tx = ty * SCREEN[0] / SCREEN[1]
    sx = x / (depth * tx)
    sy = up / (depth * ty)
    return ((sx + 1) / 2 * SCREEN[0], (1 - sy) / 2 * SCREEN[1])


def sleeper_box(pose, pos, yaw):
    """Area-space corners around a sleeper as it rests."""
    x, y, z = pos
    if pose == "sit":
        return [(x + a, y + b, z + c) for a in (-0.4, 0.4) for b in (0.0, 1.5) for c in (-0.7, 0.25)]
    h = head_direction(yaw)
    side = (h[2], 0.0, -h[0])
    return [(x + h[0] * t + side[0] * w, y + b, z + h[2] * t + side[2] * w)
            for t in (-0.3, 1.65) for w in (-0.38, 0.38) for b in (0.0, 0.75)]


def sample_points(pose, pos, yaw):
    x, y, z = pos
    if pose == "sit":
        return [(x, y + 1.08, z - 0.32), (x, y + 0.75, z - 0.05)]
    h = head_direction(yaw)
    return [(x + h[0] * 1.2, y + 0.35, z + h[2] * 1.2), (x + h[0] * 0.55, y + 0.45, z + h[2] * 0.55)]


def ray_box(o, d, lo, hi):
    tmin, tmax = 0.0, 1.0
    for i in range(3):
        if abs(d[i]) < 1e-9:
            if o[i] < lo[i] or o[i] > hi[i]:
                return False
            continue
        t1 = (lo[i] - o[i]) / d[i]
        t2 = (hi[i] - o[i]) / d[i]
        t1, t2 = min(t1, t2), max(t1, t2)
        tmin, tmax = max(tmin, t1), min(tmax, t2)
        if tmin > tmax:
            return False
    return True


def framing(area):
    problems = []
    rects = []
    for name, pose, pos, yaw in area["sleepers"]:
        pts = [project(p) for p in sleeper_box(pose, pos, yaw)]
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        rect = (min(xs), min(ys), max(xs), max(ys))
        rects.append((name, rect))
        if rect[0] < 8 or rect[2] > SCREEN[0] - 8 or rect[1] < 0.12 * SCREEN[1] or rect[3] > 0.72 * SCREEN[1]:
            problems.append(f"{name} leaves the free part of the picture: {tuple(round(v) for v in rect)}")
        for p in sample_points(pose, pos, yaw):
            d = (p[0] - CAMERA[0], p[1] - CAMERA[1], p[2] - CAMERA[2])
            for lo, hi in area["blockers"].boxes:
                if ray_box(CAMERA, d, lo, hi):
                    problems.append(f"{name} is hidden behind a collider at {tuple(round(v, 2) for v in lo)}")
                    break
    for i in range(len(rects)):
        for j in range(i + 1, len(rects)):
            a, b = rects[i][1], rects[j][1]
            if a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]:
                problems.append(f"{rects[i][0]} and {rects[j][0]} overlap on screen")
    return rects, problems


# ---------------------------------------------------------------------------------------------- themes

def sleeper_node(theme, index, pos, yaw=180):
    o = node(f"Sleeper_{index}", pos, (0, round(yaw, 1), 0))
    o["template"] = f"Characters/{TEMPLATE[theme]}Sleeper{index}"
    return o


def desk_items(seed):
    choice = seed % 3
    items = []
    if choice == 0:
        items += [paper_stack("Papers", (-0.38, 0.78, -0.7), 12), mug("Mug", (0.42, 0.78, -0.62), "#F28C3A")]
    elif choice == 1:
        items += [paper_stack("Papers", (0.36, 0.78, -0.66), -10), mug("Mug", (-0.44, 0.78, -0.72), "#4C8FD0")]
    else:
        items += [paper_stack("Papers", (-0.4, 0.78, -0.58), 4), paper_stack("Papers2", (-0.36, 0.83, -0.6), 16)]
    return items


def build_office(layout, b):
    p = PALETTE["office"]
    decor = [
        window("WindowL", (-1.55, 2.0, BACK_Z - 0.13)),
        window("WindowR", (1.55, 2.0, BACK_Z - 0.13)),
        wall_clock("Clock", (0, 2.2, BACK_Z - 0.13)),
        water_cooler("WaterCooler", (2.75, 0, 6.7)),
        plant("PlantL", (-2.75, 0, 6.8), 1.1),
        filing_cabinet("Cabinet", (-2.8, 0, 5.6)),
        part("Rug", (0, 0.005, 3.4), rbox((4.6, 0.01, 5.2), 0.3, 2), p["floorAlt"]),
        part("Board", (0, 1.25, BACK_Z - 0.12), box((0.9, 0.5, 0.02)), "#E7D3A8"),
        part("Note1", (-0.2, 1.3, BACK_Z - 0.14), box((0.16, 0.16, 0.01)), "#F6D66B"),
        part("Note2", (0.15, 1.22, BACK_Z - 0.14), box((0.16, 0.16, 0.01)), "#F29CA8"),
    ]
    sleepers = []
    for i, s in enumerate(layout["sleepers"], 1):
        x, z = s[0], s[1]
        yaw = s[2] if len(s) > 2 else 180
        sleepers.append(office_seat("office", p["accent"], "#E6DAC3", "#8C96A3", desk_items(i), b, x, z, yaw))
        sleepers[-1]["name"] = f"Desk_{i}"
        sleepers.append(sleeper_node("office", i, (x, 0.45, z), yaw))
    obstacles = []
    for i, (kind, x, z, *rest) in enumerate(layout.get("obstacles", []), 1):
        if kind == "partition":
            w = rest[0] if rest else 1.8
            obstacles.append(solid(f"Partition_{i}", (x, 0, z), (w, 1.25, 0.12), [
                part("Panel", (0, 0.66, 0), rbox((w, 1.1, 0.1), 0.04), "#7F9AB5", rim=0.1, shadow=True, ground=0.0),
                part("Frame", (0, 1.24, 0), rbox((w + 0.04, 0.06, 0.14), 0.02, 1), "#8C96A3"),
                part("FootL", (-w / 2 + 0.1, 0.05, 0), rbox((0.08, 0.1, 0.4), 0.02, 1), "#8C96A3"),
                part("FootR", (w / 2 - 0.1, 0.05, 0), rbox((0.08, 0.1, 0.4), 0.02, 1), "#8C96A3"),
            ], b, (0, 0.625, 0)))
        elif kind == "cabinet":
            obstacles.append(solid(f"Cabinets_{i}", (x, 0, z), (1.1, 1.02, 0.55), [
                filing_cabinet("Left", (-0.28, 0, 0)), filing_cabinet("Right", (0.28, 0, 0), "#9AA5B1"),
                plant("Plant", (0.25, 1.02, 0), 0.6)], b, (0, 0.51, 0)))
    return decor, sleepers, obstacles


def build_toilet(layout, b):
    p = PALETTE["toilet"]
    decor = []
    # Tiles: grout lines over the pale floor.
    for i, x in enumerate((-2.4, -1.6, -0.8, 0.0, 0.8, 1.6, 2.4)):
        decor.append(part(f"GroutX{i}", (x, 0.004, 2.5), box((0.03, 0.008, 10.0)), p["floorAlt"]))
    for i in range(9):
        decor.append(part(f"GroutZ{i}", (0, 0.004, -1.6 + i * 1.0), box((6.4, 0.008, 0.03)), p["floorAlt"]))
    # Wall tiles: a darker band at dado height and sinks with mirrors along the back wall.
    decor.append(part("Dado", (0, 1.2, BACK_Z - 0.11), box((2 * WALL_X, 0.08, 0.02)), p["wallTrim"]))
    for i, x in enumerate((-1.8, 0.0, 1.8)):
        decor.append(group(f"Sink_{i + 1}", (x, 0, BACK_Z - 0.35), [
            part("Basin", (0, 0.8, 0), rbox((0.7, 0.16, 0.46), 0.07), "#EEF1F1", gloss=0.5, shadow=True, ground=0.0),
            part("Stem", (0, 0.4, 0.1), cyl(0.09, 0.8, 12), "#E4E9EA"),
            part("Tap", (0, 0.95, 0.15), cyl(0.025, 0.18, 8), CHROME, gloss=0.9),
            part("Spout", (0, 1.03, 0.08), cyl(0.02, 0.14, 8), CHROME, gloss=0.9, rot=(90, 0, 0)),
            part("Mirror", (0, 1.8, 0.22), rbox((0.72, 0.9, 0.04), 0.03, 1), "#CFE6F0", gloss=0.9),
            part("MirrorFrame", (0, 1.8, 0.24), rbox((0.8, 0.98, 0.03), 0.03, 1), CHROME, gloss=0.8),
        ]))
    decor.append(group("Dryer", (2.95, 0, 6.6), [
        part("Body", (0, 1.25, 0), rbox((0.3, 0.36, 0.22), 0.06), CHROME, gloss=0.8, rot=(0, 90, 0)),
    ]))
    decor.append(group("WetFloorSign", (-2.5, 0, 5.6), [
        part("Board", (0, 0.35, 0), cone(0.22, 0.7, 4), "#F2C230", rim=0.2, shadow=True, ground=0.0),
        part("Stripe", (0, 0.32, 0), cone(0.2, 0.1, 4), "#3B3F46"),
    ]))
    decor.append(group("Bin", (2.6, 0, 5.4), [
        part("Can", (0, 0.3, 0), cyl(0.18, 0.6, 16), CHROME, gloss=0.8, shadow=True, ground=0.0),
        part("Lid", (0, 0.62, 0), cyl(0.19, 0.04, 16), "#B8C0C8", gloss=0.8)]))
    sleepers = []
    partitions = layout.get("partitions", False)
    for i, s in enumerate(layout["sleepers"], 1):
        x, z = s[0], s[1]
        t = toilet_seat(b, x, z, partitions)
        t["name"] = f"Toilet_{i}"
        sleepers.append(t)
        sleepers.append(sleeper_node("toilet", i, (x, 0.44, z)))
    obstacles = []
    for i, (kind, x, z, *rest) in enumerate(layout.get("obstacles", []), 1):
        if kind == "vanity":
            w = rest[0] if rest else 1.6
            obstacles.append(solid(f"Vanity_{i}", (x, 0, z), (w, 1.0, 0.5), [
                part("Cabinet", (0, 0.45, 0), rbox((w, 0.9, 0.5), 0.05), "#5FB8A0", rim=0.1, shadow=True, ground=0.0),
                part("Top", (0, 0.93, 0), rbox((w + 0.06, 0.06, 0.56), 0.02, 1), "#EEF1F1", gloss=0.4),
                part("Basin", (0, 0.97, 0), cyl(0.2, 0.05, 16), "#DCE3E4"),
                part("Tap", (0, 1.05, 0.18), cyl(0.025, 0.14, 8), CHROME, gloss=0.9),
                part("Soap", (w / 2 - 0.2, 1.02, 0.05), rbox((0.1, 0.12, 0.08), 0.02, 1), "#F29CA8"),
            ], b, (0, 0.5, 0)))
        elif kind == "stallwall":
            w = rest[0] if rest else 1.4
            obstacles.append(solid(f"StallWall_{i}", (x, 0, z), (w, 1.3, 0.08), [
                part("Panel", (0, 0.75, 0), rbox((w, 1.2, 0.07), 0.03, 1), "#5FB8A0", gloss=0.1, shadow=True,
                     ground=0.0),
                part("Rail", (0, 1.38, 0), cyl(0.025, w + 0.1, 8), CHROME, gloss=0.9, rot=(0, 0, 90)),
                part("FootL", (-w / 2 + 0.08, 0.08, 0), cyl(0.03, 0.16, 8), CHROME, gloss=0.9),
                part("FootR", (w / 2 - 0.08, 0.08, 0), cyl(0.03, 0.16, 8), CHROME, gloss=0.9),
            ], b, (0, 0.65, 0)))
    return decor, sleepers, obstacles


def build_beach(layout, b):
    p = PALETTE["beach"]
    decor = [
        part("WetSand", (0, 0.003, 6.6), box((8.6, 0.006, 1.2)), p["floorAlt"]),
        part("Foam", (0, 0.012, 7.3), rbox((60.0, 0.02, 0.35), 0.01, 1), "#E9F5F1"),
        part("Shallows", (0, 0.006, 8.3), box((60.0, 0.02, 1.8)), "#5FD3CF", gloss=0.5),
        part("Sea", (0, -0.01, 27.0), box((80.0, 0.02, 36.0)), "#2FB5C2", gloss=0.6),
        part("DeepSea", (0, -0.02, 60.0), box((160.0, 0.02, 40.0)), "#2798B0", gloss=0.5),
        part("FloorFar", (0, -0.12, 9.0), box((60.0, 0.2, 2.0)), p["floorAlt"]),
    ]
    # Beach huts stand where other rooms have side walls.
    for side, x, colour in (("Left", -3.05, "#8FD0F5"), ("Right", 3.05, "#F6D66B")):
        decor.append(group(f"Hut{side}", (x, 0, 5.6), [
            part("Body", (0, 0.95, 0), rbox((1.1, 1.9, 1.6), 0.05), colour, shadow=True, ground=0.0),
            part("Stripe", (0, 0.95, -0.81), box((1.1, 1.9, 0.02)), "#F4F0E8"),
            part("RoofL", (-0.3, 2.05, 0), rbox((0.8, 0.08, 1.8), 0.03, 1), RED, rot=(0, 0, 28)),
            part("RoofR", (0.3, 2.05, 0), rbox((0.8, 0.08, 1.8), 0.03, 1), RED, rot=(0, 0, -28)),
        ], colliders=[collider((1.1, 1.9, 1.6), (0, 0.95, 0))]))
        b.add((x, 0.95, 5.6), (1.1, 1.9, 1.6))
    decor += [
        group("Towel", (2.0, 0, 0.7), [
            part("Cloth", (0, 0.01, 0), rbox((0.8, 0.02, 1.5), 0.02, 1), "#F29CA8"),
            part("Band", (0, 0.022, -0.5), box((0.8, 0.01, 0.14)), "#F4F0E8"),
            part("Band2", (0, 0.022, 0.5), box((0.8, 0.01, 0.14)), "#F4F0E8")], rot=(0, 14, 0)),
        group("Bucket", (-2.0, 0, 0.8), [
            part("Pail", (0, 0.14, 0), cone(0.16, 0.3, 14), "#4C8FD0", rot=(180, 0, 0), shadow=True, ground=0.0),
            part("Spade", (0.22, 0.2, 0), rbox((0.05, 0.4, 0.02), 0.01, 1), "#F6D66B", rot=(0, 0, -20))]),
        group("Shell", (1.2, 0, 5.4), [part("Shell", (0, 0.03, 0), sphere(0.08, 10, 6), "#F6C6B8", scale=(1, 0.4, 1))]),
        group("Starfish", (-0.6, 0, 6.1), [part("Arm", (0, 0.01, 0), cone(0.12, 0.02, 5), "#F28C3A")]),
    ]
    sleepers = []
    cushions = ("#3FA7D6", "#F28C3A", "#5FB8A0", "#E2483D", "#8C7AE6")
    for i, s in enumerate(layout["sleepers"], 1):
        (x, z), yaw = lying(s[:2], s[2] if len(s) > 2 else None)
        lo = lounger(x, z, cushions[(i - 1) % len(cushions)])
        lo["name"] = f"Lounger_{i}"
        lo.setdefault("transform", {})["rotation"] = [0, (yaw + 180) % 360, 0]
        sleepers.append(lo)
        sleepers.append(sleeper_node("beach", i, (x, 0.35, z), yaw))
    for j, (x, z, colour) in enumerate(layout.get("umbrellas", []), 1):
        decor.append(umbrella(f"Umbrella_{j}", (x, 0, z), colour=colour))
    obstacles = []
    for i, (kind, x, z, *rest) in enumerate(layout.get("obstacles", []), 1):
        if kind == "castle":
            sand = "#D9BD88"
            obstacles.append(solid(f"SandCastle_{i}", (x, 0, z), (1.5, 1.05, 0.9), [
                part("Base", (0, 0.22, 0), rbox((1.5, 0.44, 0.9), 0.1), sand, shadow=True, ground=0.0),
                part("Keep", (0, 0.7, 0), cyl(0.3, 0.52, 8), sand),
                part("KeepTop", (0, 1.06, 0), cone(0.34, 0.3, 8), "#CDAE76"),
                part("TowerL", (-0.55, 0.6, 0), cyl(0.18, 0.34, 8), sand),
                part("TowerR", (0.55, 0.6, 0), cyl(0.18, 0.34, 8), sand),
                part("TowerLTop", (-0.55, 0.86, 0), cone(0.21, 0.2, 8), "#CDAE76"),
                part("TowerRTop", (0.55, 0.86, 0), cone(0.21, 0.2, 8), "#CDAE76"),
                part("Flag", (0, 1.32, 0.0), box((0.2, 0.12, 0.01)), RED),
                part("FlagPole", (-0.1, 1.26, 0), cyl(0.01, 0.3, 6), "#F4F0E8"),
            ], b, (0, 0.52, 0)))
        elif kind == "windbreak":
            w = rest[0] if rest else 2.0
            stripes = ("#E2483D", "#F4F0E8", "#3FA7D6", "#F4F0E8")
            parts = []
            n = 4
            for k in range(n):
                parts.append(part(f"Cloth{k}", (-w / 2 + w / n * (k + 0.5), 0.62, 0), box((w / n, 1.0, 0.03)),
                                  stripes[k % len(stripes)], shadow=k == 0, ground=0.0))
            for k in range(n + 1):
                parts.append(part(f"Post{k}", (-w / 2 + w / n * k, 0.6, 0), cyl(0.025, 1.2, 8), "#C9955E"))
            obstacles.append(solid(f"Windbreak_{i}", (x, 0, z), (w, 1.15, 0.1), parts, b, (0, 0.575, 0)))
    return decor, sleepers, obstacles


def build_police(layout, b):
    p = PALETTE["police"]
    decor = [
        part("WallBand", (0, 0.6, BACK_Z - 0.105), box((2 * WALL_X, 1.2, 0.02)), "#2F4470"),
        part("BandL", (-WALL_X + 0.105, 0.6, 3.0), box((0.02, 1.2, 9.2)), "#2F4470"),
        part("BandR", (WALL_X - 0.105, 0.6, 3.0), box((0.02, 1.2, 9.2)), "#2F4470"),
        group("Badge", (0, 2.3, BACK_Z - 0.13), [
            part("Star", (0, 0, 0), cyl(0.42, 0.05, 5), "#F2C230", rot=(90, 0, 0), gloss=0.5),
            part("Star2", (0, 0, 0), cyl(0.42, 0.05, 5), "#F2C230", rot=(90, 36, 0), gloss=0.5),
            part("Disc", (0, 0, -0.03), cyl(0.2, 0.03, 20), "#2F4470", rot=(90, 0, 0))]),
        poster("Wanted1", (-1.5, 2.1, BACK_Z - 0.12), "#EFE6CF", "#B0895A"),
        poster("Wanted2", (1.5, 2.1, BACK_Z - 0.12), "#EFE6CF", "#8A6F9E"),
        wall_clock("Clock", (2.5, 2.6, BACK_Z - 0.13)),
        water_cooler("WaterCooler", (-2.75, 0, 6.7)),
        filing_cabinet("Cabinet", (2.8, 0, 6.7), "#7D8896"),
        part("FloorLine", (0, 0.004, 1.0), box((6.4, 0.008, 0.08)), "#F2C230"),
    ]
    sleepers = []
    cell = layout.get("cell")
    for i, s in enumerate(layout["sleepers"], 1):
        x, z = s[0], s[1]
        if cell and i == len(layout["sleepers"]):
            break
        d = office_seat("police", "#2F4470", "#9AA3AE", "#6E7885",
                        ([group("Doughnuts", (0.38, 0.78, -0.66), [
                            part("Box", (0, 0.04, 0), rbox((0.36, 0.08, 0.3), 0.02, 1), "#F4E7D0"),
                            part("D1", (-0.08, 0.1, 0), torus(0.05, 0.03, 12, 6), PINK),
                            part("D2", (0.08, 0.1, 0.04), torus(0.05, 0.03, 12, 6), "#C98E62")])] if i % 2 else
                         [paper_stack("Files", (-0.36, 0.78, -0.66), 8), mug("Mug", (0.4, 0.78, -0.6), "#2F4470")]),
                        b, x, z)
        d["name"] = f"Desk_{i}"
        sleepers.append(d)
        sleepers.append(sleeper_node("police", i, (x, 0.45, z)))
    if cell:
        cx, cz, gap = cell
        i = len(layout["sleepers"])
        sx, sz = layout["sleepers"][-1][0], layout["sleepers"][-1][1]
        # The cell: a bench against the back, bars in front with an open door the throw has to find.
        width = 2.2
        parts = [part("Bench", (sx - cx, 0.4, sz - cz + 0.3), rbox((1.2, 0.1, 0.45), 0.03), "#6E7885", shadow=True,
                      ground=0.0),
                 part("BenchLegs", (sx - cx, 0.18, sz - cz + 0.3), rbox((1.0, 0.36, 0.3), 0.02, 1), "#59636F"),
                 part("Top", (0, 2.3, 0), rbox((width, 0.08, 0.1), 0.02, 1), STEEL, gloss=0.6),
                 part("Bottom", (0, 0.04, 0), rbox((width, 0.08, 0.1), 0.02, 1), STEEL, gloss=0.6)]
        colliders = []
        left_end, right_end = -width / 2, width / 2
        door_l, door_r = gap - 0.5, gap + 0.5
        k = 0
        xb = left_end + 0.05
        while xb < right_end:
            if not (door_l < xb < door_r):
                parts.append(part(f"Bar{k}", (xb, 1.17, 0), cyl(0.03, 2.26, 8), STEEL, gloss=0.7))
                k += 1
            xb += 0.22
        for lo_x, hi_x in ((left_end, door_l), (door_r, right_end)):
            if hi_x - lo_x > 0.05:
                size = (hi_x - lo_x, 2.34, 0.1)
                centre = ((lo_x + hi_x) / 2, 1.17, 0)
                colliders.append(collider(size, centre))
                b.add((cx + centre[0], 1.17, cz), size)
        parts.append(part("Door", (door_r + 0.45, 1.17, -0.42), rbox((0.9, 2.2, 0.03), 0.01, 1), "#7D8896",
                          rot=(0, -70, 0)))
        parts.append(part("Tape", (door_l - 0.2, 1.0, -0.08), box((0.9, 0.09, 0.012)), "#F2C230", rot=(0, 0, -18)))
        sleepers.append(group("Cell", (cx, 0, cz), parts, colliders=colliders))
        sleepers.append(sleeper_node("police", i, (sx, 0.45, sz + 0.3)))
    obstacles = []
    for i, (kind, x, z, *rest) in enumerate(layout.get("obstacles", []), 1):
        if kind == "counter":
            w = rest[0] if rest else 2.0
            obstacles.append(solid(f"Counter_{i}", (x, 0, z), (w, 1.1, 0.5), [
                part("Front", (0, 0.5, 0), rbox((w, 1.0, 0.5), 0.04), "#2F4470", rim=0.1, shadow=True, ground=0.0),
                part("Top", (0, 1.04, 0), rbox((w + 0.08, 0.08, 0.58), 0.02, 1), "#C9CFD8"),
                part("Tape", (0, 0.62, -0.26), box((w, 0.12, 0.01)), "#F2C230"),
                part("Bell", (w / 2 - 0.2, 1.12, 0), sphere(0.06, 10, 6), "#F2C230", gloss=0.8),
            ], b, (0, 0.55, 0)))
        elif kind == "tape":
            w = rest[0] if rest else 2.0
            obstacles.append(solid(f"TapeLine_{i}", (x, 0, z), (w, 0.12, 0.06), [
                part("PostL", (-w / 2, 0.5, 0), cyl(0.04, 1.0, 8), "#F2C230"),
                part("PostR", (w / 2, 0.5, 0), cyl(0.04, 1.0, 8), "#F2C230"),
                part("BaseL", (-w / 2, 0.03, 0), cyl(0.14, 0.06, 12), DARK),
                part("BaseR", (w / 2, 0.03, 0), cyl(0.14, 0.06, 12), DARK),
                part("Tape", (0, 0.92, 0), box((w, 0.1, 0.015)), "#F2C230"),
                part("Tape2", (0, 0.62, 0), box((w, 0.1, 0.015)), "#F2C230"),
            ], b, (0, 0.8, 0)))
    return decor, sleepers, obstacles


def dumbbell_rack(name, pos, blockers, width=1.6):
    parts = [
        part("TierLow", (0, 0.35, 0), rbox((width, 0.06, 0.5), 0.02, 1), STEEL, gloss=0.6, shadow=True, ground=0.0),
        part("TierHigh", (0, 0.75, 0.08), rbox((width, 0.06, 0.4), 0.02, 1), STEEL, gloss=0.6),
        part("LegL", (-width / 2 + 0.05, 0.4, 0), rbox((0.06, 0.8, 0.5), 0.02, 1), DARK),
        part("LegR", (width / 2 - 0.05, 0.4, 0), rbox((0.06, 0.8, 0.5), 0.02, 1), DARK),
    ]
    colours = ("#A6D83A", "#3B3F46", "#A6D83A", "#3B3F46", "#A6D83A")
    n = 4
    for tier, (y, z) in enumerate(((0.44, -0.05), (0.84, 0.08))):
        for k in range(n):
            x = -width / 2 + width / n * (k + 0.5)
            r = 0.09 - 0.01 * k
            parts.append(part(f"Bar{tier}{k}", (x, y, z), cyl(0.025, 0.3, 8), STEEL, rot=(0, 0, 90)))
            parts.append(part(f"Weight{tier}{k}", (x, y, z), cyl(r, 0.32, 10), colours[k], rot=(0, 0, 90)))
    return solid(name, pos, (width, 0.95, 0.5), parts, blockers, (0, 0.475, 0))


def build_gym(layout, b):
    p = PALETTE["gym"]
    decor = [
        part("WallStripe", (0, 1.0, BACK_Z - 0.105), box((2 * WALL_X, 0.25, 0.02)), p["accent"]),
        part("StripeL", (-WALL_X + 0.105, 1.0, 3.0), box((0.02, 0.25, 9.2)), p["accent"]),
        part("StripeR", (WALL_X - 0.105, 1.0, 3.0), box((0.02, 0.25, 9.2)), p["accent"]),
        part("Mirror", (0, 2.1, BACK_Z - 0.12), rbox((4.2, 1.4, 0.03), 0.03, 1), "#CFE0EA", gloss=0.9),
        part("MirrorFrame", (0, 2.1, BACK_Z - 0.11), rbox((4.32, 1.52, 0.02), 0.03, 1), STEEL),
        part("Glint1", (-1.2, 2.1, BACK_Z - 0.14), box((0.16, 1.5, 0.005)), "#E6F0F5", rot=(0, 0, -30)),
        part("Glint2", (-0.85, 2.1, BACK_Z - 0.14), box((0.06, 1.5, 0.005)), "#E6F0F5", rot=(0, 0, -30)),
        part("Glint3", (1.1, 2.1, BACK_Z - 0.14), box((0.12, 1.5, 0.005)), "#E6F0F5", rot=(0, 0, -30)),
        part("Mat", (0, 0.005, 3.6), rbox((4.8, 0.01, 5.0), 0.1, 1), p["floorAlt"]),
        part("LineL", (-2.45, 0.012, 3.6), box((0.06, 0.01, 5.0)), p["accent"]),
        part("LineR", (2.45, 0.012, 3.6), box((0.06, 0.01, 5.0)), p["accent"]),
        group("Ball", (2.7, 0, 6.7), [part("Ball", (0, 0.34, 0), sphere(0.34, 20, 12), "#A6D83A", rim=0.2,
                                            shadow=True, ground=0.0)]),
        group("Kettlebell", (-2.7, 0, 6.8), [
            part("Bell", (0, 0.16, 0), sphere(0.16, 14, 8), DARK, shadow=True, ground=0.0),
            part("Handle", (0, 0.33, 0), torus(0.09, 0.025, 14, 6), DARK, rot=(90, 0, 0))]),
        group("Plates", (-2.75, 0, 5.9), [
            part("Plate1", (0, 0.3, 0), cyl(0.3, 0.06, 20), DARK, rot=(80, 90, 0), shadow=True, ground=0.0),
            part("Plate2", (0.08, 0.24, 0), cyl(0.24, 0.06, 20), "#A6D83A", rot=(80, 90, 0))]),
        group("Bottle", (2.6, 0, 5.4), [part("Bottle", (0, 0.14, 0), cyl(0.06, 0.28, 10), "#4C8FD0", gloss=0.6)]),
    ]
    sleepers = []
    for i, s in enumerate(layout["sleepers"], 1):
        (x, z), yaw = lying(s[:2], s[2] if len(s) > 2 else None)
        be = gym_bench(x, z, b)
        be["name"] = f"Bench_{i}"
        be.setdefault("transform", {})["rotation"] = [0, (yaw + 180) % 360, 0]
        sleepers.append(be)
        sleepers.append(sleeper_node("gym", i, (x, 0.47, z), yaw))
    obstacles = []
    for i, (kind, x, z, *rest) in enumerate(layout.get("obstacles", []), 1):
        if kind == "rack":
            obstacles.append(dumbbell_rack(f"DumbbellRack_{i}", (x, 0, z), b, rest[0] if rest else 1.6))
        elif kind == "bag":
            obstacles.append(solid(f"PunchingBag_{i}", (x, 0, z), (0.5, 1.6, 0.5), [
                part("Stand", (0, 0.04, 0), cyl(0.32, 0.08, 16), DARK, shadow=True, ground=0.0),
                part("Bag", (0, 0.9, 0), capsule(0.24, 1.3, 16), "#E2483D", rim=0.2),
                part("Band", (0, 1.2, 0), cyl(0.245, 0.08, 16), "#3B3F46"),
            ], b, (0, 0.8, 0)))
    return decor, sleepers, obstacles


def build_school(layout, b):
    p = PALETTE["school"]
    decor = []
    for i in range(8):
        decor.append(part(f"Plank{i}", (-2.8 + i * 0.8, 0.004, 2.5), box((0.025, 0.008, 10.0)), p["floorAlt"]))
    decor += [
        part("BoardFrame", (0, 1.9, BACK_Z - 0.12), rbox((3.6, 1.5, 0.05), 0.03, 1), "#8A5A33"),
        part("Board", (0, 1.9, BACK_Z - 0.15), box((3.4, 1.3, 0.02)), "#3F6E50"),
        part("Ledge", (0, 1.12, BACK_Z - 0.22), rbox((3.4, 0.05, 0.14), 0.02, 1), "#8A5A33"),
        part("Chalk1", (-0.9, 2.2, BACK_Z - 0.165), box((0.9, 0.04, 0.01)), "#E8E6DA"),
        part("Chalk2", (-0.7, 2.0, BACK_Z - 0.165), box((1.3, 0.04, 0.01)), "#E8E6DA"),
        part("Chalk3", (-0.8, 1.8, BACK_Z - 0.165), box((1.1, 0.04, 0.01)), "#E8E6DA"),
        part("ChalkCircle", (0.9, 2.0, BACK_Z - 0.165), torus(0.26, 0.02, 20, 6), "#F6D66B", rot=(90, 0, 0)),
        part("ChalkStick", (0.4, 1.17, BACK_Z - 0.24), cyl(0.015, 0.12, 6), "#E8E6DA", rot=(0, 0, 90)),
        wall_clock("Clock", (2.45, 2.55, BACK_Z - 0.13), rim_colour="#8A5A33"),
        poster("Alphabet", (-2.45, 2.3, BACK_Z - 0.12), "#F6D66B", "#E2483D", 0.8, 0.6),
        group("PencilCup", (2.7, 0, 6.7), [
            part("Cup", (0, 0.45, 0), cyl(0.3, 0.9, 16), "#4C8FD0", shadow=True, ground=0.0),
            pencil("Pencil1", (0.08, 1.2, 0.0), 1.3, 0.07, (0, 0, 8)),
            pencil("Pencil2", (-0.1, 1.15, 0.05), 1.2, 0.07, (6, 0, -10)),
        ]),
        pencil("FloorPencil", (-2.3, 0.08, 6.2), 1.6, 0.08, (0, 35, 90)),
        group("Globe", (-2.75, 0, 6.8), [
            part("Stand", (0, 0.35, 0), cyl(0.05, 0.7, 8), "#8A5A33", shadow=True, ground=0.0),
            part("Globe", (0, 0.95, 0), sphere(0.3, 20, 12), "#4C8FD0", gloss=0.4, rim=0.2),
            part("Land", (0.12, 1.02, -0.18), sphere(0.14, 10, 6), "#6DBF6A", scale=(1, 0.8, 0.6))]),
    ]
    sleepers = []
    chairs = ("#E2483D", "#4C8FD0", "#6DBF6A", "#F28C3A", "#8C7AE6")
    for i, s in enumerate(layout["sleepers"], 1):
        x, z = s[0], s[1]
        items = [book_stack("Books", (-0.35, 0.78, -0.66), ("#6DBF6A", "#E2483D")),
                 pencil("Pencil", (0.3, 0.8, -0.68), 0.34, 0.018, (90, 20, 0))]
        if i % 2 == 0:
            items.append(part("Apple", (0.42, 0.84, -0.5), sphere(0.06, 12, 8), RED, gloss=0.4))
        d = office_seat("school", chairs[(i - 1) % len(chairs)], "#D7A86E", STEEL, items, b, x, z)
        d["name"] = f"Desk_{i}"
        sleepers.append(d)
        sleepers.append(sleeper_node("school", i, (x, 0.45, z)))
    obstacles = []
    for i, (kind, x, z, *rest) in enumerate(layout.get("obstacles", []), 1):
        if kind == "shelf":
            w = rest[0] if rest else 1.6
            wood, dark = "#A8733F", "#8A5A33"
            # Open towards the throw, so its books show.
            parts = [part("Back", (0, 0.55, 0.17), box((w, 1.1, 0.06)), dark, shadow=True, ground=0.0),
                     part("SideL", (-w / 2 + 0.03, 0.55, 0), box((0.06, 1.1, 0.4)), wood),
                     part("SideR", (w / 2 - 0.03, 0.55, 0), box((0.06, 1.1, 0.4)), wood),
                     part("Top", (0, 1.12, 0), rbox((w + 0.04, 0.05, 0.42), 0.015, 1), wood),
                     part("Middle", (0, 0.56, 0), box((w - 0.08, 0.04, 0.38)), wood),
                     part("Bottom", (0, 0.04, 0), box((w - 0.08, 0.08, 0.38)), wood)]
            colours = ("#E2483D", "#4C8FD0", "#F6D66B", "#6DBF6A", "#8C7AE6", "#F28C3A")
            n = int((w - 0.2) / 0.14)
            for row, y0 in enumerate((0.08, 0.58)):
                for k in range(n):
                    if (k + row) % 5 == 4:
                        continue
                    h = 0.3 + 0.06 * ((k + row) % 3)
                    bx = -w / 2 + 0.14 + k * (w - 0.28) / max(n - 1, 1)
                    parts.append(part(f"Book{row}{k}", (bx, y0 + h / 2, -0.02), box((0.1, h, 0.3)),
                                      colours[(k + 2 * row) % 6]))
            parts.append(part("TopBooks", (0, 1.18, 0), rbox((0.5, 0.07, 0.3), 0.01, 1), "#E2483D"))
            obstacles.append(solid(f"Bookshelf_{i}", (x, 0, z), (w, 1.16, 0.4), parts, b, (0, 0.58, 0)))
        elif kind == "teacher":
            obstacles.append(solid(f"TeacherDesk_{i}", (x, 0, z), (1.8, 0.82, 0.8), [
                part("Top", (0, 0.79, 0), rbox((1.8, 0.07, 0.8), 0.02, 1), "#A8733F", shadow=True, ground=0.0),
                part("Front", (0, 0.4, -0.36), box((1.7, 0.72, 0.04)), "#8A5A33"),
                part("Apple", (0.6, 0.88, 0), sphere(0.08, 12, 8), RED, gloss=0.4),
                book_stack("Books", (-0.5, 0.82, 0), ("#4C8FD0", "#F6D66B", "#E2483D")),
            ], b, (0, 0.41, 0)))
    return decor, sleepers, obstacles


BUILDERS = {"office": build_office, "toilet": build_toilet, "beach": build_beach, "police": build_police,
            "gym": build_gym, "school": build_school}


# ---------------------------------------------------------------------------------------------- front

def traffic_cone(name, pos):
    return group(name, pos, [
        part("Base", (0, 0.025, 0), rbox((0.36, 0.05, 0.36), 0.02, 1), "#F28C3A", shadow=True, ground=0.0),
        part("Cone", (0, 0.3, 0), cone(0.15, 0.5, 16), "#F28C3A"),
        part("Band", (0, 0.3, 0), cyl(0.105, 0.08, 16), "#F1EEE4"),
    ])


def front_decor(theme):
    """Low props in the picture's lower corners, beside the throw lane, so the near floor is not bare."""
    if theme == "office":
        return [
            plant("FrontPlant", (-2.05, 0, -0.2), 0.9),
            group("Bin", (2.0, 0, 0.1), [
                part("Can", (0, 0.22, 0), cyl(0.17, 0.44, 14), "#8C96A3", shadow=True, ground=0.0),
                part("Paper1", (0.02, 0.46, 0.03), sphere(0.07, 10, 6), PAPER),
                part("Paper2", (0.3, 0.06, -0.2), sphere(0.06, 10, 6), PAPER)]),
            group("SpareChair", (1.9, 0, -1.4), [
                part("Seat", (0, 0.4, 0), rbox((0.56, 0.09, 0.52), 0.04), "#F28C3A", rim=0.1, shadow=True, ground=0.0),
                part("Backrest", (0, 0.75, 0.26), rbox((0.54, 0.52, 0.08), 0.04), "#F28C3A", rim=0.1),
                part("Post", (0, 0.2, 0), cyl(0.04, 0.34, 10), STEEL, gloss=0.6),
                part("Base", (0, 0.03, 0), cyl(0.22, 0.05, 14), DARK)], rot=(0, 140, 0)),
        ]
    if theme == "toilet":
        return [
            group("MopBucket", (-2.0, 0, -0.4), [
                part("Bucket", (0, 0.18, 0), cyl(0.22, 0.36, 16), "#F2C230", shadow=True, ground=0.0),
                part("Water", (0, 0.34, 0), cyl(0.19, 0.02, 16), "#8FCFF2"),
                part("Handle", (0.04, 0.75, 0.05), cyl(0.02, 1.2, 8), "#C9955E", rot=(10, 0, -8)),
                part("Mop", (0, 0.3, 0), cyl(0.12, 0.1, 12), "#E4E8EA")]),
            group("WetFloorSign", (2.0, 0, 0.0), [
                part("Board", (0, 0.35, 0), cone(0.22, 0.7, 4), "#F2C230", rim=0.2, shadow=True, ground=0.0),
                part("Stripe", (0, 0.32, 0), cone(0.2, 0.1, 4), "#3B3F46")]),
            group("Rolls", (1.8, 0, -1.5), [
                part("Roll1", (0, 0.1, 0), cyl(0.1, 0.2, 14), "#F6F4EE", shadow=True, ground=0.0),
                part("Roll2", (0.2, 0.1, 0.05), cyl(0.1, 0.2, 14), "#F6F4EE"),
                part("Roll3", (0.1, 0.3, 0.02), cyl(0.1, 0.2, 14), "#F6F4EE")]),
        ]
    if theme == "beach":
        return [
            group("Cooler", (2.0, 0, -0.3), [
                part("Box", (0, 0.2, 0), rbox((0.6, 0.4, 0.4), 0.06), "#3FA7D6", shadow=True, ground=0.0),
                part("Lid", (0, 0.42, 0), rbox((0.62, 0.06, 0.42), 0.03, 1), "#F3EFE6"),
                part("Handle", (0, 0.47, 0), box((0.3, 0.04, 0.05)), "#F3EFE6")], rot=(0, -20, 0)),
            group("Crab", (-1.9, 0, -0.9), [
                part("Body", (0, 0.08, 0), sphere(0.13, 12, 8), RED, scale=(1.2, 0.6, 1), shadow=True, ground=0.0),
                part("EyeL", (-0.05, 0.17, -0.08), sphere(0.025, 8, 6), "#3B3F46"),
                part("EyeR", (0.05, 0.17, -0.08), sphere(0.025, 8, 6), "#3B3F46"),
                part("ClawL", (-0.2, 0.08, -0.1), sphere(0.06, 8, 6), RED),
                part("ClawR", (0.2, 0.08, -0.1), sphere(0.06, 8, 6), RED)], rot=(0, 20, 0)),
            group("Flipflops", (-2.1, 0, 0.4), [
                part("Left", (0, 0.015, 0), rbox((0.12, 0.03, 0.3), 0.04, 2), "#F29CA8"),
                part("Right", (0.18, 0.015, 0.05), rbox((0.12, 0.03, 0.3), 0.04, 2), "#F29CA8")], rot=(0, 25, 0)),
        ]
    if theme == "police":
        return [
            traffic_cone("ConeL", (-2.0, 0, -0.6)),
            traffic_cone("ConeR", (2.0, 0, -0.2)),
            group("Evidence", (1.9, 0, -1.6), [
                part("Box", (0, 0.17, 0), rbox((0.5, 0.34, 0.4), 0.03, 1), "#C9A46B", shadow=True, ground=0.0),
                part("Label", (0, 0.2, -0.205), box((0.3, 0.12, 0.01)), PAPER),
                part("Box2", (0.05, 0.45, 0.02), rbox((0.36, 0.22, 0.3), 0.03, 1), "#B8935C")], rot=(0, -15, 0)),
        ]
    if theme == "gym":
        return [
            group("MatRoll", (-2.0, 0, -0.3), [
                part("Roll", (0, 0.14, 0), cyl(0.14, 0.7, 16), "#8C7AE6", rot=(0, 0, 90), shadow=True, ground=0.0)],
                  rot=(0, 30, 0)),
            group("FrontKettlebell", (2.0, 0, 0.0), [
                part("Bell", (0, 0.16, 0), sphere(0.16, 14, 8), "#A6D83A", shadow=True, ground=0.0),
                part("Handle", (0, 0.33, 0), torus(0.09, 0.025, 14, 6), DARK, rot=(90, 0, 0))]),
            group("Towel", (1.8, 0, -1.5), [
                part("Cloth", (0, 0.03, 0), rbox((0.5, 0.06, 0.3), 0.03, 1), "#F1EEE4", shadow=True, ground=0.0)],
                  rot=(0, 20, 0)),
        ]
    # school
    return [
        group("Schoolbag", (-2.0, 0, -0.3), [
            part("Bag", (0, 0.25, 0), rbox((0.5, 0.5, 0.24), 0.1), RED, shadow=True, ground=0.0),
            part("Pocket", (0, 0.18, -0.13), rbox((0.36, 0.22, 0.06), 0.05), "#F6D66B"),
            part("Strap", (0, 0.52, 0.0), torus(0.1, 0.02, 12, 6), DARK, rot=(0, 0, 0))], rot=(0, 20, 0)),
        book_stack("FloorBooks", (2.0, 0, 0.0), ("#4C8FD0", "#6DBF6A", "#F6D66B")),
        pencil("FloorPencil2", (1.75, 0.08, -1.5), 1.0, 0.07, (0, -40, 90)),
    ]


# ---------------------------------------------------------------------------------------------- levels

# Sleepers as (x, z[, yaw]) of the seat or bed; obstacles as (kind, x, z[, width]). Later levels have
# more sleepers, farther away, and some behind obstacles the throw must clear.
LEVELS = [
    ("Area_Tutorial_Office", "tutorial_office", "office", dict(sleepers=[(0.0, 1.4)])),
    ("Area_Office_1", "office_1", "office", dict(sleepers=[(-1.2, 1.5), (1.2, 2.6)])),
    ("Area_Toilet_1", "toilet_1", "toilet", dict(sleepers=[(-1.1, 2.0), (1.1, 2.0)])),
    ("Area_Beach_1", "beach_1", "beach", dict(
        sleepers=[(-1.0, 1.0), (1.1, 2.4), (-1.0, 4.2)],
        umbrellas=[(-2.3, 2.6, RED), (2.2, 4.4, "#3FA7D6")])),
    ("Area_Police_1", "police_1", "police", dict(
        sleepers=[(-1.4, 1.8), (1.4, 1.8), (0.0, 4.6)],
        obstacles=[("counter", 0.0, 3.3, 1.8)])),
    ("Area_Gym_1", "gym_1", "gym", dict(
        sleepers=[(-1.0, 1.2), (1.1, 2.6), (-0.9, 4.8)],
        obstacles=[("rack", -1.3, 3.2, 1.2)])),
    ("Area_School_1", "school_1", "school", dict(
        sleepers=[(-1.7, 1.8), (1.7, 1.8), (-0.6, 4.6), (0.8, 5.2)],
        obstacles=[("shelf", -0.6, 3.5, 1.4)])),
    ("Area_Office_2", "office_2", "office", dict(
        sleepers=[(-1.7, 1.8), (1.7, 2.6), (-0.6, 5.0), (0.8, 5.7)],
        obstacles=[("partition", -0.6, 3.7, 1.6), ("partition", 0.8, 4.4, 1.6)])),
    ("Area_Toilet_2", "toilet_2", "toilet", dict(
        sleepers=[(-1.7, 2.0), (1.7, 2.0), (-0.7, 5.0), (0.7, 5.0)],
        partitions=True, obstacles=[("vanity", 0.0, 3.6, 1.8)])),
    ("Area_Beach_2", "beach_2", "beach", dict(
        sleepers=[(-1.0, 1.0), (1.1, 2.4), (-1.0, 4.3), (1.0, 5.8)],
        umbrellas=[(0.1, 6.9, RED), (-2.4, 6.2, "#3FA7D6")],
        obstacles=[("castle", -1.4, 2.8), ("windbreak", 1.45, 4.2, 1.2)])),
    ("Area_Police_2", "police_2", "police", dict(
        sleepers=[(-1.9, 1.8), (1.9, 1.8), (0.0, 3.8), (1.05, 5.6), (-1.1, 6.4)],
        cell=(-1.3, 5.9, 0.2),
        obstacles=[("tape", 0.0, 2.8, 2.6)])),
    ("Area_Gym_2", "gym_2", "gym", dict(
        sleepers=[(-1.0, 1.2), (1.1, 2.6), (-1.0, 4.6), (1.0, 6.1)],
        obstacles=[("rack", -1.45, 3.0, 1.2), ("rack", 1.5, 4.5, 1.2), ("bag", 0.1, 5.0)])),
    ("Area_School_2", "school_2", "school", dict(
        sleepers=[(-1.8, 1.8), (1.8, 1.8), (0.0, 3.8), (-1.0, 6.0), (1.0, 6.0)],
        obstacles=[("shelf", 0.0, 2.8, 1.3), ("shelf", -1.0, 4.9, 1.3), ("teacher", 1.0, 4.9)])),
]


def build_area(area_id, level_id, theme, layout):
    shell, blockers = room_shell(theme, back=theme != "beach")
    decor, sleepers, obstacles = BUILDERS[theme](layout, blockers)
    children = shell + [
        node("Props", children=decor + front_decor(theme)),
        throw_stand(theme),
        node("ThrowOrigin", THROW_ORIGIN, comps=[{"type": "ThrowableInitialPoint"}]),
        node("CameraTargets", comps=[{"type": "CameraTargets", "MainTarget": {"$ref": "CameraTargets/Main"}}],
             children=[node("Main", CAMERA_TARGET)]),
    ]
    if obstacles:
        children.append(node("Obstacles", children=obstacles))
    children.append(node("Sleepers", children=sleepers))
    count = len(layout["sleepers"])
    area = {
        "_": f"Level area of {level_id}: {theme} scenery from primitive meshes, {count} sleeper"
             f"{'s' if count > 1 else ''}{', obstacles with colliders' if obstacles else ''}. "
             "Written by tools/level-areas/make_areas.py.",
        "name": area_id,
        "components": [
            {"type": "PrefabArea", "areaId": area_id},
            {"type": "DrowselLevelView", "LevelType": LEVEL_TYPE[theme],
             "ThrowableInitialPoint": {"$ref": "ThrowOrigin"}, "CameraTargets": {"$ref": "CameraTargets"}},
        ],
        "children": children,
    }
    pose = POSE[theme]
    placed = []
    for c in sleepers:
        if c.get("template", "").startswith("Characters/"):
            placed.append((c["name"], pose, tuple(c["transform"]["position"]), c["transform"]["rotation"][1]))
    return area, {"sleepers": placed, "blockers": blockers}


def merge_foreign_children(area, path):
    """Keeps the children of the existing file this script does not write."""
    if not os.path.exists(path):
        return
    with open(path, encoding="utf-8") as f:
        old = json.load(f)
    ours = {c["name"] for c in area["children"]}
    for child in old.get("children", []):
        name = child.get("name")
        if name and name not in ours and name not in ("Props", "Floor", "BackWall", "LeftWall", "RightWall"):
            area["children"].append(child)


def count_objects(o):
    return 1 + sum(count_objects(c) for c in o.get("children", []))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="only report the framing")
    args = parser.parse_args()
    failed = False
    for area_id, level_id, theme, layout in LEVELS:
        area, frame = build_area(area_id, level_id, theme, layout)
        rects, problems = framing(frame)
        print(f"{area_id:22s} {len(frame['sleepers'])} sleepers, {count_objects(area):3d} objects; " +
              " ".join(f"{n[-1]}:({r[0]:.0f},{r[1]:.0f})-({r[2]:.0f},{r[3]:.0f})" for n, r in rects))
        for p in problems:
            print("    " + p)
        failed = failed or bool(problems)
        if not args.check:
            path = os.path.join(AREAS, area_id + ".json")
            merge_foreign_children(area, path)
            with open(path, "w", encoding="utf-8") as f:
                json.dump(area, f, indent=2)
                f.write("\n")
    return 1 if failed and args.check else 0


if __name__ == "__main__":
    sys.exit(main())
