#!/usr/bin/env python3
"""Writes the art gallery scenes (assets/scenes/H_Gallery.json, V_Gallery.json, and the large card
sets in H_GalleryBig.json, V_GalleryBig.json): every card of both designs, chips, characters, dealers, emoticons, hand-result pictures, flags and emblems, plus a few
labels and fills that show the renderer's text and image features. Test-only: the screenshot test
takes a picture of each.

Run from the repository root: tests/app/make_gallery_scenes.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SPRITES = os.path.join(ROOT, "assets", "spritebundle")

SUITS = "SDHC"
CARDS = [f"{suit}{rank}" for suit in SUITS for rank in range(2, 15)]


def files(folder):
    return sorted(name[:-4] for name in os.listdir(os.path.join(SPRITES, folder)) if name.endswith(".png"))


def image(name, x, y, w, h, sprite, **extra):
    component = {"type": "Image", "sprite": f"spritebundle/{sprite}.png", "preserve_aspect": True}
    component.update(extra)
    return {"name": name, "position": [round(x, 1), round(y, 1)], "size": [w, h], "components": [component]}


def label(name, x, y, w, h, text, size, color="#FFFFFF", alignment="MiddleLeft"):
    return {
        "name": name,
        "position": [round(x, 1), round(y, 1)],
        "size": [w, h],
        "components": [{"type": "Label", "text": text, "font_size": size, "color": color, "alignment": alignment}],
    }


class Flow:
    """Places items left to right from the top of the canvas, wrapping at the right margin."""

    def __init__(self, width, height, margin):
        self.left = -width / 2 + margin
        self.right = width / 2 - margin
        self.top = height / 2 - margin
        self.nodes = []

    def heading(self, text, size=30):
        self.nodes.append(label(f"Heading {len(self.nodes)}", 0, self.top - size * 0.7, self.right - self.left, size * 1.4,
                                text, size, "#F2D27A"))
        self.top -= size * 1.5

    def row(self, sprites, w, h, gap, prefix="", names=None, per_row=None):
        x = self.left
        count = 0
        for index, sprite in enumerate(sprites):
            if x + w > self.right + 0.1 or (per_row and count == per_row):
                x = self.left
                self.top -= h + gap
                count = 0
            name = (names[index] if names else sprite.split("/")[-1])
            self.nodes.append(image(prefix + name, x + w / 2 - 0 + 0, self.top - h / 2, w, h, sprite))
            x += w + gap
            count += 1
        self.top -= h + gap * 2


def big_cards(horizontal):
    """The large card sets of both designs (the squeeze and showdown pictures)."""
    width, height = (1920, 1080) if horizontal else (1080, 1920)
    flow = Flow(width, height, 24)
    card_w, card_h = (52, 73) if horizontal else (60, 84)
    for design in ("Original", "Color"):
        flow.heading(f"BIG · {design}", 24)
        flow.row([f"Card_Option/{design}/BIG/{card}" for card in CARDS] +
                 [f"Card_Option/{design}/BIG/CardBack", f"Card_Option/{design}/BIG/CardWhite"],
                 card_w, card_h, 4 if horizontal else 3, prefix=f"{design} BIG ", per_row=27 if horizontal else 16)
    return scene_of(("H_" if horizontal else "V_") + "GalleryBig", width, height, flow)


def scene_of(name, width, height, flow):
    return {
        "scene": name,
        "roots": [
            {"name": "Main Camera", "components": [{"type": "AudioListener"}]},
            {
                "name": "Canvas",
                "size": [width, height],
                "children": [image("Background", 0, 0, width, height,
                                   "UI/Background" if width > height else "UI/Background_V", preserve_aspect=False)]
                + flow.nodes,
            },
        ],
    }


def gallery(horizontal):
    width, height = (1920, 1080) if horizontal else (1080, 1920)
    flow = Flow(width, height, 24)
    flow.heading("Gallery · 갤러리 · 画廊   <color=#FF6060>colour</color> <size=20>size</size> <b>plain</b> &amp; <i>text</i>", 28)
    card_w, card_h = (52, 73) if horizontal else (60, 84)
    designs = [("Original", "Cards · 카드 · 扑克牌 (Original)"), ("Color", "Cards · 카드 · 扑克牌 (Color)")]
    for design, title in designs:
        flow.heading(title, 24)
        flow.row([f"Card_Option/{design}/{card}" for card in CARDS] + [f"Card_Option/{design}/CardBack",
                                                                          f"Card_Option/{design}/CardWhite"],
                 card_w, card_h, 4 if horizontal else 3, prefix=f"{design} ", per_row=27 if horizontal else 16)
    flow.heading("Chips · 칩 · 筹码", 24)
    flow.row([f"Chips/{name}" for name in files("Chips")], 56, 56, 8)
    flow.heading("Characters · 캐릭터 · 角色", 24)
    characters = files("Character_2D")
    flow.row([f"Character_2D/{name}" for name in characters] +
             [f"GamePlaying/InGameDealer{i}" for i in (1, 2, 3)], 74, 74, 6)
    flow.heading("Emoticons · 이모티콘 · 表情   Flags · Emblems", 24)
    flow.row([f"emoticon/{name}" for name in files("emoticon")] + [f"Flag/{name}" for name in files("Flag")] +
             [f"Level/{name}" for name in files("Level")], 60, 60, 8)
    flow.heading("Hand results · 족보 · 牌型", 24)
    flow.row([f"GameResult/{name}" for name in files("GameResult")], 200, 50, 10)

    # Radial fill and tint, as the turn timer and folded seats use them.
    y = flow.top - 50
    flow.nodes.append(image("Timer fill", flow.left + 50, y, 90, 90, "UI/TimerRing", image_type="Filled",
                            fill_method="Radial360", fill_amount=0.65, fill_origin=2))
    flow.nodes.append(image("Tinted seat", flow.left + 160, y, 90, 90, "UI/Seat", color="#707070"))
    flow.nodes.append(label("Note", flow.left + 480, y, 560, 90, "남은 시간 0:08 · 剩余时间 · time left", 26))
    assert flow.top - 100 > -height / 2, f"gallery overflows the {'horizontal' if horizontal else 'vertical'} canvas"

    return scene_of(("H_" if horizontal else "V_") + "Gallery", width, height, flow)


for scene in [make(horizontal) for make in (gallery, big_cards) for horizontal in (True, False)]:
    path = os.path.join(ROOT, "assets", "scenes", scene["scene"] + ".json")
    with open(path, "w", encoding="utf-8") as out:
        json.dump(scene, out, ensure_ascii=False, indent=1)
        out.write("\n")
    print("wrote", os.path.relpath(path, ROOT))
