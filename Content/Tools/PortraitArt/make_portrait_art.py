#!/usr/bin/env python3
"""Draws the campaign's small portrait pieces as PNGs and writes their texture, piece and
library assets. Run from the repository root; the output is checked in, so run it again only
to change the art."""
import json
import os
import struct
import zlib

ART = "Content/UI/Portraits"
GAME = "/Game/UI/Portraits"
WIDE, TALL = 64, 128


def write_png(path, width, height, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def inside_ellipse(x, y, cx, cy, rx, ry):
    return ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0


CLEAR = (0, 0, 0, 0)


def background(x, y):
    edge = x < 2 or y < 2 or x >= WIDE - 2 or y >= TALL - 2
    return (92, 64, 40, 255) if edge else (222, 204, 168, 255)


def head(skin):
    return lambda x, y: skin + (255,) if inside_ellipse(x, y, 16, 16, 13, 15) else CLEAR


def body(cloth, collar):
    def draw(x, y):
        shoulders = inside_ellipse(x, y, 32, 40, 30, 36) and y >= 8
        if not shoulders:
            return CLEAR
        return collar + (255,) if abs(x + 0.5 - 32) < 6 and y < 20 else cloth + (255,)
    return draw


def hair(colour, long):
    def draw(x, y):
        crown = inside_ellipse(x, y, 20, 12, 18, 12) and y < 12
        sides = long and (x < 6 or x >= 34) and y < 36
        return colour + (255,) if crown or sides else CLEAR
    return draw


# name: (size, position, z, drawing, tags)
PIECES = {
    "Background": ((WIDE, TALL), (0, 0), 0, background, []),
    "Head_Light": ((32, 32), (16, 30), 0, head((236, 196, 160)), ["Light"]),
    "Head_Dark": ((32, 32), (16, 30), 0, head((150, 104, 72)), ["Dark"]),
    "Body_Male": ((64, 64), (0, 64), 0, body((70, 90, 140), (200, 180, 120)), ["Tunic"]),
    "Body_Female": ((64, 64), (0, 64), 0, body((140, 60, 70), (230, 220, 200)), ["Gown"]),
    "Hair_Short": ((40, 40), (12, 24), 1, hair((80, 50, 30), False), ["Short"]),
    "Hair_Long": ((40, 40), (12, 24), 1, hair((110, 70, 40), True), ["Long"]),
}

LIBRARIES = {
    "L_Portrait_Backgrounds": ["Background"],
    "L_Portrait_Heads": ["Head_Light", "Head_Dark"],
    "L_Portrait_Bodies_Male": ["Body_Male"],
    "L_Portrait_Bodies_Female": ["Body_Female"],
    "L_Portrait_Hair_Male": ["Hair_Short"],
    "L_Portrait_Hair_Female": ["Hair_Long"],
}


def save(name, asset):
    with open(os.path.join(ART, name + ".json"), "w") as out:
        out.write(json.dumps(asset, indent=2) + "\n")


def ref(name):
    return f"{GAME}/{name}.{name}"


def main():
    for name, (size, position, z, draw, tags) in PIECES.items():
        write_png(os.path.join(ART, name + ".png"), size[0], size[1], draw)
        save("T_Portrait_" + name, {"Class": "/Script/Engine.Texture2D", "Properties": {"SourceFile": f"UI/Portraits/{name}.png"}})
        save("PP_" + name, {"Class": "/Script/PIL.PIL_PortraitPiece", "Properties": {
            "Images": [{"Texture": ref("T_Portrait_" + name), "Size": list(size), "Position": list(position), "ZPosition": z, "Key": "Adult"}],
            "IsHead": name.startswith("Head"), "DescriptiveTags": tags}})
    save("DA_PortraitTags", {"Class": "/Script/PIL.PIL_TagsAndColors", "Properties": {"HeadTags": ["Light", "Dark"], "FashionTags": ["Tunic", "Gown"]}})
    for name, pieces in LIBRARIES.items():
        save(name, {"Class": "/Script/PIL.PIL_PortraitPieceLibrary", "Properties": {
            "PortraitPieces": [{"Portrait": ref("PP_" + piece), "IsHead": piece.startswith("Head"), "DescriptiveTags": PIECES[piece][4]} for piece in pieces],
            "TagsAndColors": ref("DA_PortraitTags")}})
    layers = {
        "Body": ("L_Portrait_Bodies_Female", "L_Portrait_Bodies_Male"),
        "Head": ("L_Portrait_Heads", "L_Portrait_Heads"),
        "HatHair": ("L_Portrait_Hair_Female", "L_Portrait_Hair_Male"),
    }
    settings = {"BackgroundLibrary": ref("L_Portrait_Backgrounds"), "FullPortraitWide": WIDE, "FullPortraitTall": TALL}
    # Children and babies wear the adults' pieces until art of their own is drawn.
    for age in ("", "Young", "Baby"):
        for layer, (female, male) in layers.items():
            settings[f"{age}{layer}Libraries"] = {"FemaleLibrary": ref(female), "MaleLibrary": ref(male)}
    save("DA_PortraitSettings", {"Class": "/Script/Tessaron.PortraitSettings", "Properties": settings})


if __name__ == "__main__":
    main()
