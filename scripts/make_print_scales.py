#!/usr/bin/env python3
"""Writes the print scale sheets of every language and lists them under "Print" in Scale.conf.

A sheet is log-log graph paper: decade and sub-decade grid lines, a frame, and the tick numbers and
unit marks drawn as strokes (the file format holds line segments only). Lengths are millimetres, Y
grows upwards from the sheet's bottom edge. Run it from the repository root after changing a sheet;
the "Export" and "Format" members of Scale.conf are kept as they are.
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "Languages")

# Strokes on a 4 x 6 cell; (advance, segments).
GLYPHS = {
    "0": (4, None),  # an oval, built below: a rectangle reads as a missing glyph
    "1": (4, [(2, 0, 2, 6), (2, 6, 1, 5), (1, 0, 3, 0)]),
    "2": (4, [(0, 6, 4, 6), (4, 6, 4, 3), (4, 3, 0, 3), (0, 3, 0, 0), (0, 0, 4, 0)]),
    "3": (4, [(0, 6, 4, 6), (4, 6, 4, 0), (4, 0, 0, 0), (0, 3, 4, 3)]),
    "4": (4, [(0, 6, 0, 3), (0, 3, 4, 3), (4, 6, 4, 0)]),
    "5": (4, [(4, 6, 0, 6), (0, 6, 0, 3), (0, 3, 4, 3), (4, 3, 4, 0), (4, 0, 0, 0)]),
    "6": (4, [(4, 6, 0, 6), (0, 6, 0, 0), (0, 0, 4, 0), (4, 0, 4, 3), (4, 3, 0, 3)]),
    "7": (4, [(0, 6, 4, 6), (4, 6, 1, 0)]),
    "8": (4, [(0, 0, 4, 0), (4, 0, 4, 6), (4, 6, 0, 6), (0, 6, 0, 0), (0, 3, 4, 3)]),
    "9": (4, [(4, 3, 0, 3), (0, 3, 0, 6), (0, 6, 4, 6), (4, 6, 4, 0), (4, 0, 0, 0)]),
    ".": (2, [(0.5, 0, 1.5, 0), (1.5, 0, 1.5, 1), (1.5, 1, 0.5, 1), (0.5, 1, 0.5, 0)]),
    ",": (2, [(1, 1, 1, 0), (1, 0, 0.5, -1)]),
    "k": (3.5, [(0, 0, 0, 6), (0, 1.5, 3, 4), (1.2, 2.6, 3, 0)]),
    "M": (4, [(0, 0, 0, 6), (0, 6, 2, 3), (2, 3, 4, 6), (4, 6, 4, 0)]),
    "A": (4, [(0, 0, 2, 6), (2, 6, 4, 0), (0.67, 2, 3.33, 2)]),
    "s": (4, [(4, 4, 0, 4), (0, 4, 0, 2), (0, 2, 4, 2), (4, 2, 4, 0), (4, 0, 0, 0)]),
    "[": (2.5, [(2, 7, 0, 7), (0, 7, 0, -1), (0, -1, 2, -1)]),
    "]": (2.5, [(0, 7, 2, 7), (2, 7, 2, -1), (2, -1, 0, -1)]),
}
GAP = 1.2


def _oval(cx, cy, rx, ry, n=20):
    pts = [(cx + rx * math.sin(2 * math.pi * k / n), cy + ry * math.cos(2 * math.pi * k / n)) for k in range(n + 1)]
    return [(x1, y1, x2, y2) for (x1, y1), (x2, y2) in zip(pts, pts[1:])]


GLYPHS["0"] = (4, _oval(2, 3, 2, 3))


def text_width(text, height):
    unit = height / 6.0
    return sum((GLYPHS[c][0] + GAP) * unit for c in text) - GAP * unit


def text_segments(text, x, y, height):
    """Segments of a text whose bottom-left corner is (x, y)."""
    unit = height / 6.0
    out = []
    for c in text:
        advance, strokes = GLYPHS[c]
        for x1, y1, x2, y2 in strokes:
            out.append((x + x1 * unit, y + y1 * unit, x + x2 * unit, y + y2 * unit))
        x += (advance + GAP) * unit
    return out


def number_text(value, suffixes):
    if suffixes:
        for factor, suffix in ((1e6, "M"), (1e3, "k")):
            if value >= factor:
                return number_text(value / factor, False) + suffix
    text = ("%.6f" % value).rstrip("0").rstrip(".")
    return text


def grid_values(lo, hi):
    """Decade lines and the 2..9 lines between lo and hi, with a flag for decades."""
    out = []
    e = math.floor(math.log10(lo)) - 1
    while 10 ** e <= hi * 1.0001:
        for m in range(1, 10):
            v = m * 10 ** e
            if lo * 0.9999 <= v <= hi * 1.0001:
                out.append((round(v, 12), m == 1))
        e += 1
    return out


def sheet(paper, decade, min_a, max_a, min_s, max_s):
    pw, ph = paper
    dw, dh = pw - 20, ph - 20
    plot_w = math.log10(max_a / min_a) * decade
    plot_h = math.log10(max_s / min_s) * decade
    x0 = round((dw - plot_w) / 2 + 6, 3)
    y0 = round((dh - plot_h) / 2 + 4, 3)
    x_of = lambda a: x0 + math.log10(a / min_a) * decade
    y_of = lambda s: y0 + math.log10(s / min_s) * decade
    top, right = y0 + plot_h, x0 + plot_w
    minor, major, labels = [], [], []
    for a, is_decade in grid_values(min_a, max_a):
        (major if is_decade else minor).append((x_of(a), y0, x_of(a), top))
    for s, is_decade in grid_values(min_s, max_s):
        (major if is_decade else minor).append((x0, y_of(s), right, y_of(s)))
    frame = [(x0, y0, right, y0), (right, y0, right, top), (right, top, x0, top), (x0, top, x0, y0)]
    h = 2.5
    ticks_a = [a for a, d in grid_values(min_a, max_a) if d] + [min_a]
    for a in sorted(set(ticks_a)):
        t = number_text(a, True)
        labels += text_segments(t, x_of(a) - text_width(t, h) / 2, y0 - 3 - h, h)
        major.append((x_of(a), y0, x_of(a), y0 - 1.5))
    for s in sorted(set([s for s, d in grid_values(min_s, max_s) if d])):
        t = number_text(s, False)
        labels += text_segments(t, x0 - 3 - text_width(t, h), y_of(s) - h / 2, h)
        major.append((x0, y_of(s), x0 - 1.5, y_of(s)))
    labels += text_segments("[A]", right - text_width("[A]", 3), y0 - 6 - 2 * h - 1, 3)
    labels += text_segments("[s]", x0 - text_width("[s]", 3) - 3, top + 3, 3)
    r = lambda seg: [round(v, 3) for v in seg]
    return {
        "Info": {"X": x0, "Y": y0, "MinA": min_a, "MaxA": max_a, "MinS": min_s, "MaxS": max_s,
                 "DecadeSize": decade},
        "PaperSize": {"Width": pw, "Height": ph},
        "DocumentSize": {"Width": dw, "Height": dh},
        "DrawingOffset": {"ScaleX": 0, "ScaleY": 0, "CurveX": 0, "CurveY": 0},
        "Drawings": {
            "MinorGrid": {"Color": "#9CC3A3", "Thickness": 0.1, "Path": [r(s) for s in minor]},
            "MajorGrid": {"Color": "#3F8F52", "Thickness": 0.3, "Path": [r(s) for s in major]},
            "Frame": {"Color": "#1F5F2F", "Thickness": 0.5, "Path": [r(s) for s in frame]},
            "Labels": {"Color": "#1F5F2F", "Thickness": 0.25, "Path": [r(s) for s in labels]},
        },
    }


A4L, A4P, A3L, A3P = (297, 210), (210, 297), (420, 297), (297, 420)
SCALES = [
    # key, paper, decade, amperes, seconds, English name, Japanese name
    ("A4L30_0.5A-100kA_1000s", A4L, 30, (0.5, 100000), (0.01, 1000),
     "A4 landscape, 30 mm/decade", "A4 横・30 mm/桁", True),
    ("A4L30_10A-1MA_1000s", A4L, 30, (10, 1000000), (0.01, 1000),
     "A4 landscape, 30 mm/decade", "A4 横・30 mm/桁", False),
    ("A4P30_0.5A-100kA_10000s", A4P, 30, (0.5, 100000), (0.01, 10000),
     "A4 portrait, 30 mm/decade", "A4 縦・30 mm/桁", False),
    ("A3L50_0.5A-100kA_1000s", A3L, 50, (0.5, 100000), (0.01, 1000),
     "A3 landscape, 50 mm/decade", "A3 横・50 mm/桁", False),
    ("A3L50_10A-1MA_1000s", A3L, 50, (10, 1000000), (0.01, 1000),
     "A3 landscape, 50 mm/decade", "A3 横・50 mm/桁", False),
    ("A3P50_10A-1MA_10000s", A3P, 50, (10, 1000000), (0.01, 10000),
     "A3 portrait, 50 mm/decade", "A3 縦・50 mm/桁", False),
]
RANGE_A = {0.5: "0.5 A - 100 kA", 10: "10 A - 1 MA"}
RANGE_S = {1000: "0.01 - 1,000 s", 10000: "0.01 - 10,000 s"}


def write_text(path, text):
    with open(path, "w", encoding="utf-8-sig", newline="") as f:
        f.write(text.replace("\n", "\r\n"))


def sheet_text(data):
    lines = ["{"]
    top_keys = list(data)
    for i, key in enumerate(top_keys):
        value = data[key]
        comma = "," if i < len(top_keys) - 1 else ""
        if key != "Drawings":
            lines.append('"%s": %s%s' % (key, json.dumps(value), comma))
            continue
        lines.append('"Drawings": {')
        layers = list(value)
        for j, name in enumerate(layers):
            layer = value[name]
            lines.append('"%s": {' % name)
            lines.append('"Color": "%s",' % layer["Color"])
            lines.append('"Thickness": %s,' % layer["Thickness"])
            lines.append('"Path": [')
            path = layer["Path"]
            for k, seg in enumerate(path):
                lines.append(json.dumps(seg) + ("," if k < len(path) - 1 else ""))
            lines.append("]")
            lines.append("}" + ("," if j < len(layers) - 1 else ""))
        lines.append("}" + comma)
    lines.append("}")
    return "\n".join(lines) + "\n"


def list_text(conf):
    """Scale.conf in the program's unindented layout, one entry per line."""
    def emit(value, key=None, last=True):
        prefix = '"%s": ' % key if key is not None else ""
        comma = "" if last else ","
        if isinstance(value, dict):
            out = [prefix + "{"]
            items = list(value.items())
            for n, (k, v) in enumerate(items):
                out += emit(v, k, n == len(items) - 1)
            return out + ["}" + comma]
        if isinstance(value, list):
            out = [prefix + "["]
            for n, v in enumerate(value):
                out += emit(v, None, n == len(value) - 1)
            return out + ["]" + comma]
        return [prefix + json.dumps(value, ensure_ascii=False) + comma]
    return "\n".join(emit(conf)) + "\n"


def main():
    for language, name_index in (("English", 0), ("Japanese", 1)):
        folder = os.path.join(ROOT, language, "Scale")
        conf_path = os.path.join(folder, "Scale.conf")
        with open(conf_path, encoding="utf-8-sig") as f:
            conf = json.load(f)
        prints = {}
        for key, paper, decade, (min_a, max_a), (min_s, max_s), en, ja, default in SCALES:
            write_text(os.path.join(folder, key + ".json"), sheet_text(sheet(paper, decade, min_a, max_a, min_s, max_s)))
            prints[key] = {"Name": (en, ja)[name_index], "RangeA": RANGE_A[min_a], "RangeS": RANGE_S[max_s],
                           "Default": default}
        conf = {"Print": prints, "Export": conf.get("Export", {}), "Format": conf.get("Format", [])}
        write_text(conf_path, list_text(conf))


if __name__ == "__main__":
    main()
