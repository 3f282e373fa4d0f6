#!/usr/bin/env python3
"""Writes Content/Maps/Campaign.json, the default campaign's map.

Eight provinces in a 4 x 2 grid, each a ring of road nodes around its seat, joined to the
neighbouring provinces by border roads. The seats and some ring nodes are fiefdoms, one per
normal family of Content/Families. Run it again after changing the layout; the JSON is what
ships, so review the diff.
"""
import json
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVEL = "/Game/Maps/Campaign.Campaign:PersistentLevel."

PROVINCES = ["Aldmoor", "Brenwick", "Caskel", "Dunharrow", "Elsford", "Fennmark", "Greyhollow", "Hartvale"]
RING_NODES = 12
# Province of each fiefdom and the ring node it stands on (0 is the seat); the player's family
# holds the seat of the first province.
FIEFDOMS = [
    ("Player", 0, 0), ("Ashcombe", 1, 0), ("Blackwood", 2, 0), ("Corvell", 3, 0),
    ("Dravensholt", 4, 0), ("Eastmere", 5, 0), ("Falkirn", 6, 0), ("Gorse", 7, 0),
    ("Hollins", 0, 6), ("Ivesley", 2, 6), ("Jarrow", 5, 6), ("Kestrel", 7, 6),
]
SPACING = 40000.0
RADIUS = 12000.0


def node_name(province, index):
    return "Node_%s_%02d" % (PROVINCES[province], index)


def main():
    actors = [{"Class": "/Script/Engine.PlayerStart", "Name": "PlayerStart", "Transform": {"Location": [0, 0, 20000]}}]
    links = {}
    centres = {}
    for p, name in enumerate(PROVINCES):
        cx = (p % 4) * SPACING
        cy = (p // 4) * SPACING
        centres[p] = (cx, cy)
        actors.append({"Class": "/Script/Tessaron.Province", "Name": "Province_" + name,
                       "Transform": {"Location": [cx, cy, 0]}})
        # The seat, then the ring: every ring node is on the road round the seat, and every
        # third one has a road to the seat.
        for i in range(RING_NODES + 1):
            links.setdefault(node_name(p, i), set())
        for i in range(1, RING_NODES + 1):
            nxt = i % RING_NODES + 1
            links[node_name(p, i)].add(node_name(p, nxt))
            links[node_name(p, nxt)].add(node_name(p, i))
            if i % 3 == 1:
                links[node_name(p, 0)].add(node_name(p, i))
                links[node_name(p, i)].add(node_name(p, 0))
    # Border roads: east-west and north-south neighbours, from the ring nodes facing each other.
    for p in range(len(PROVINCES)):
        east = p + 1 if p % 4 != 3 else None
        south = p + 4 if p < 4 else None
        for other, a, b in ((east, 4, 10), (south, 7, 1)):
            if other is not None:
                links[node_name(p, a)].add(node_name(other, b))
                links[node_name(other, b)].add(node_name(p, a))
    fiefdoms = {node_name(p, i): family for family, p, i in FIEFDOMS}
    for p in range(len(PROVINCES)):
        cx, cy = centres[p]
        for i in range(RING_NODES + 1):
            name = node_name(p, i)
            angle = 2.0 * math.pi * (i - 1) / RING_NODES
            x = cx if i == 0 else round(cx + RADIUS * math.cos(angle))
            y = cy if i == 0 else round(cy + RADIUS * math.sin(angle))
            actor = {"Class": "/Script/Tessaron.NodeBase", "Name": name, "Transform": {"Location": [x, y, 0]},
                     "Properties": {"Links": sorted(LEVEL + other for other in links[name])}}
            if name in fiefdoms:
                family = fiefdoms[name]
                actor["Class"] = "/Script/Tessaron.Fiefdom"
                actor["Properties"]["OwnerFamily"] = "/Game/Families/DA_Family_%s.DA_Family_%s" % (family, family)
            actors.append(actor)
    path = os.path.join(ROOT, "Content", "Maps", "Campaign.json")
    with open(path, "w", encoding="utf-8") as out:
        out.write("{\n  \"Actors\": [\n")
        out.write(",\n".join("    " + json.dumps(actor, separators=(", ", ": ")) for actor in actors))
        out.write("\n  ]\n}\n")


if __name__ == "__main__":
    main()
