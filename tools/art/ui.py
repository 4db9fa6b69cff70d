"""Screens and widgets: backgrounds, frames, buttons, toggles, cells, bars, dialogue, banners."""
import math

from svg import *  # noqa: F401,F403  (the drawing vocabulary is the point of this module)


# ---------------------------------------------------------------- shared shapes

def pill_button(s, x, y, w, h, top, bottom, lip, r=None, sw=LW):
    """A chunky button: ink shadow, a darker lip below the face, a gradient face and a gloss band."""
    if r is None:
        r = min(R_BUTTON, h / 2)
    lip_h = max(6, h * 0.1)
    face = s.lin([top, bottom])
    return [
        rect(x, y + SHADOW_DY, w, h, r, fill=INK, stroke=None, sw=0, opacity=SHADOW_OPACITY),
        rect(x, y, w, h, r, fill=lip, sw=sw),
        rect(x + sw / 2, y + sw / 2, w - sw, h - lip_h - sw / 2, max(1, r - sw / 2), fill=face, stroke=None, sw=0),
        gloss(x + r * 0.7, y + sw + 3, w - r * 1.4, (h - lip_h) * 0.26, (h - lip_h) * 0.13),
    ]


def round_button(s, cx, cy, r, top, bottom, lip, sw=LW):
    lip_h = max(5, r * 0.14)
    face = s.lin([top, bottom])
    return [
        circle(cx, cy + SHADOW_DY, r, fill=INK, stroke=None, sw=0, opacity=SHADOW_OPACITY),
        circle(cx, cy, r, fill=lip, sw=sw),
        ellipse(cx, cy - lip_h / 2, r - sw / 2, r - lip_h / 2 - sw / 2, fill=face, stroke=None, sw=0),
        ellipse(cx - r * 0.22, cy - r * 0.5, r * 0.5, r * 0.2, fill=WHITE, stroke=None, sw=0, opacity=0.4),
    ]


def panel(s, x, y, w, h, r=R_PANEL, face_top=CREAM, face_bottom=PAPER, sw=LW, inner=True):
    items = [
        rect(x, y + SHADOW_DY + 2, w, h, r, fill=INK, stroke=None, sw=0, opacity=SHADOW_OPACITY),
        rect(x, y, w, h, r, fill=s.lin([face_top, face_bottom]), sw=sw),
    ]
    if inner:
        items.append(rect(x + 12, y + 12, w - 24, h - 24, max(4, r - 10), fill=None, stroke=WHITE, sw=3, opacity=0.7))
        # Smithy rivets in the corners (inside the 40 px a sliced frame keeps).
        for px in (x + 24, x + w - 24):
            for py in (y + 24, y + h - 24):
                items.append(circle(px, py + 1.5, 5.5, fill=INK, stroke=None, sw=0, opacity=0.25))
                items.append(circle(px, py, 5.5, fill=s.lin([WHITE, SUN_D]), stroke=BROWN_D, sw=2))
    return items


def bar_fill(s, w, h, top, mid, bottom, sw=LW_SMALL):
    """A fill image for a horizontally filled bar: rounded ends, gloss, fine stripes."""
    r = h / 2
    items = [
        rect(sw / 2, sw / 2, w - sw, h - sw, r - sw / 2, fill=s.lin([top, mid, bottom]), stroke=bottom, sw=sw),
        rect(r * 0.8, sw + 1, w - r * 1.6, (h - sw * 2) * 0.32, (h - sw * 2) * 0.16, fill=WHITE, stroke=None, sw=0, opacity=0.45),
    ]
    return items


def bar_track(s, w, h, sw=LW_SMALL, inner=PLUM):
    r = h / 2
    return [
        rect(sw / 2, sw / 2 + 3, w - sw, h - sw - 3, r - sw / 2, fill=INK, stroke=None, sw=0, opacity=0.3),
        rect(sw / 2, sw / 2, w - sw, h - sw - 3, r - sw / 2, fill=s.lin([INK, inner]), sw=sw),
        rect(sw + 4, h - sw - 12, w - sw * 2 - 8, 4, 2, fill=WHITE, stroke=None, sw=0, opacity=0.15),
    ]


# ---------------------------------------------------------------- icons drawn inside widgets

def cog(cx, cy, r, teeth=8, fill=WHITE, sw=LW_SMALL, hole=None):
    pts_ = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4) - math.pi / 2
        rr = r if (i % 4) in (1, 2) else r * 0.74
        pts_.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    items = [path(rounded_poly(pts_, r * 0.08), fill=fill, sw=sw)]
    items.append(circle(cx, cy, r * (hole or 0.32), fill=INK, stroke=None, sw=0, opacity=0.85))
    return items


def speaker(cx, cy, k, fill=WHITE):
    body = [(-0.5, -0.2), (-0.2, -0.2), (0.15, -0.55), (0.15, 0.55), (-0.2, 0.2), (-0.5, 0.2)]
    p = [(cx + x * k, cy + y * k) for x, y in body]
    return [
        path(rounded_poly(p, k * 0.06), fill=fill, sw=LW_SMALL),
        path("M%s %s Q%s %s %s %s" % (f(cx + 0.35 * k), f(cy - 0.3 * k), f(cx + 0.55 * k), f(cy), f(cx + 0.35 * k), f(cy + 0.3 * k)),
             fill=None, stroke=fill, sw=LW_SMALL + 1),
        path("M%s %s Q%s %s %s %s" % (f(cx + 0.5 * k), f(cy - 0.55 * k), f(cx + 0.85 * k), f(cy), f(cx + 0.5 * k), f(cy + 0.55 * k)),
             fill=None, stroke=fill, sw=LW_SMALL + 1),
    ]


def phone_buzz(cx, cy, k, fill=WHITE):
    return [
        rect(cx - 0.28 * k, cy - 0.5 * k, 0.56 * k, k, 0.12 * k, fill=fill, sw=LW_SMALL),
        rect(cx - 0.17 * k, cy - 0.36 * k, 0.34 * k, 0.6 * k, 0.04 * k, fill=TEAL_D, stroke=None, sw=0, opacity=0.6),
        polyline([(cx - 0.45 * k, cy - 0.3 * k), (cx - 0.55 * k, cy - 0.15 * k), (cx - 0.45 * k, cy), (cx - 0.55 * k, cy + 0.15 * k), (cx - 0.45 * k, cy + 0.3 * k)], stroke=fill, sw=LW_SMALL),
        polyline([(cx + 0.45 * k, cy - 0.3 * k), (cx + 0.55 * k, cy - 0.15 * k), (cx + 0.45 * k, cy), (cx + 0.55 * k, cy + 0.15 * k), (cx + 0.45 * k, cy + 0.3 * k)], stroke=fill, sw=LW_SMALL),
    ]


def house(cx, cy, k, fill=WHITE):
    p = [(cx - 0.5 * k, cy - 0.02 * k), (cx, cy - 0.5 * k), (cx + 0.5 * k, cy - 0.02 * k), (cx + 0.36 * k, cy - 0.02 * k),
         (cx + 0.36 * k, cy + 0.45 * k), (cx - 0.36 * k, cy + 0.45 * k), (cx - 0.36 * k, cy - 0.02 * k)]
    return [path(rounded_poly(p, k * 0.06), fill=fill, sw=LW_SMALL),
            rect(cx - 0.1 * k, cy + 0.12 * k, 0.2 * k, 0.33 * k, 0.05 * k, fill=ORANGE, sw=3)]


def arrow(cx, cy, k, direction, fill=WHITE):
    d = 1 if direction > 0 else -1
    p = [(cx - 0.3 * k * d, cy - 0.42 * k), (cx + 0.38 * k * d, cy), (cx - 0.3 * k * d, cy + 0.42 * k)]
    return [path(rounded_poly(p, k * 0.12), fill=fill, sw=LW_SMALL + 1)]


def heart(cx, cy, k, fill=CORAL, sw=LW_SMALL):
    d = ("M{0} {1} C{2} {3} {4} {5} {6} {7} C{8} {9} {0} {10} {0} {10} C{0} {10} {11} {9} {12} {7} C{13} {5} {14} {3} {0} {1} Z"
         .format(f(cx), f(cy - 0.22 * k), f(cx - 0.2 * k), f(cy - 0.55 * k), f(cx - 0.62 * k), f(cy - 0.4 * k),
                 f(cx - 0.5 * k), f(cy - 0.02 * k), f(cx - 0.4 * k), f(cy + 0.22 * k), f(cy + 0.5 * k),
                 f(cx + 0.4 * k), f(cx + 0.5 * k), f(cx + 0.62 * k), f(cx + 0.2 * k)))
    return [path(d, fill=fill, sw=sw),
            ellipse(cx - 0.28 * k, cy - 0.2 * k, 0.12 * k, 0.08 * k, fill=WHITE, stroke=None, sw=0, opacity=0.6)]


def bolt(cx, cy, k, fill=SUN, sw=LW_SMALL):
    p = [(0.12, -0.55), (-0.32, 0.08), (-0.02, 0.08), (-0.14, 0.55), (0.32, -0.1), (0.02, -0.1)]
    return [path(rounded_poly([(cx + x * k, cy + y * k) for x, y in p], k * 0.04), fill=fill, sw=sw)]


def sword(cx, cy, k, sw=LW_SMALL, blade=STEEL, hilt=SUN):
    t = "rotate(45 %s %s)" % (f(cx), f(cy))
    items = [
        path(rounded_poly([(cx - 0.09 * k, cy + 0.2 * k), (cx - 0.09 * k, cy - 0.45 * k), (cx, cy - 0.6 * k),
                           (cx + 0.09 * k, cy - 0.45 * k), (cx + 0.09 * k, cy + 0.2 * k)], 2), fill=blade, sw=sw),
        rect(cx - 0.28 * k, cy + 0.17 * k, 0.56 * k, 0.1 * k, 0.05 * k, fill=hilt, sw=sw),
        rect(cx - 0.06 * k, cy + 0.27 * k, 0.12 * k, 0.22 * k, 0.04 * k, fill=BROWN, sw=sw),
        circle(cx, cy + 0.53 * k, 0.07 * k, fill=hilt, sw=sw),
    ]
    return [group(items, transform=t)]


def shield(cx, cy, k, fill=TEAL, rim=STEEL, sw=LW_SMALL):
    d = ("M{0} {1} C{2} {3} {4} {3} {5} {6} C{5} {7} {8} {9} {0} {10} C{11} {9} {12} {7} {12} {6} C{13} {3} {14} {3} {0} {1} Z"
         .format(f(cx), f(cy - 0.5 * k), f(cx + 0.22 * k), f(cy - 0.38 * k), f(cx + 0.38 * k), f(cx + 0.45 * k),
                 f(cy - 0.32 * k), f(cy + 0.05 * k), f(cx + 0.3 * k), f(cy + 0.35 * k), f(cy + 0.55 * k),
                 f(cx - 0.3 * k), f(cx - 0.45 * k), f(cx - 0.38 * k), f(cx - 0.22 * k)))
    return [path(d, fill=rim, sw=sw),
            path(d, fill=fill, stroke=None, sw=0, extra='transform="translate(%s %s) scale(0.7)"' % (f(cx * 0.3), f(cy * 0.3))),
            path("M%s %s L%s %s" % (f(cx), f(cy - 0.3 * k), f(cx), f(cy + 0.32 * k)), stroke=WHITE, sw=sw * 0.8, opacity=0.7)]


def play_sign(cx, cy, k):
    return [rect(cx - 0.5 * k, cy - 0.4 * k, k, 0.8 * k, 0.18 * k, fill=CORAL, sw=LW_SMALL),
            path(rounded_poly([(cx - 0.14 * k, cy - 0.22 * k), (cx + 0.22 * k, cy), (cx - 0.14 * k, cy + 0.22 * k)], 2),
                 fill=WHITE, stroke=None, sw=0)]


# ---------------------------------------------------------------- buttons and toggles

def button_text(w, h, label, top, bottom, lip, icon=None):
    sw = LW
    s = Svg(w, h)
    bw, bh = w - sw, h - sw - SHADOW_DY
    s.add(*pill_button(s, sw / 2, sw / 2, bw, bh, top, bottom, lip))
    face_mid = sw / 2 + (bh - max(6, bh * 0.1)) / 2
    size = bh * 0.42
    if icon:
        k = bh * 0.5
        s.add(*icon(sw / 2 + bh * 0.5 + 4, face_mid, k))
    # Without a label the face is left clear for the layout's live, translated text.
    if label and icon:
        s.add(text(sw / 2 + bh * 0.5 + (bw - bh * 0.5) / 2 + 6, face_mid + size * 0.36, label, size))
    elif label:
        s.add(text(w / 2, face_mid + size * 0.36, label, size, spacing=2))
    return s


def button_round(d, top, bottom, lip, icon):
    sw = LW
    s = Svg(d, d)
    r = (d - sw - SHADOW_DY) / 2
    cx, cy = d / 2, sw / 2 + r
    s.add(*round_button(s, cx, cy, r, top, bottom, lip))
    s.add(*icon(cx, cy - 3, r * 1.1))
    return s


def icon_close(cx, cy, k):
    a = 0.26 * k
    return [line(cx - a, cy - a, cx + a, cy + a, stroke=INK, sw=k * 0.26),
            line(cx + a, cy - a, cx - a, cy + a, stroke=INK, sw=k * 0.26),
            line(cx - a, cy - a, cx + a, cy + a, stroke=WHITE, sw=k * 0.13),
            line(cx + a, cy - a, cx - a, cy + a, stroke=WHITE, sw=k * 0.13)]


def icon_chevron_up(cx, cy, k):
    return [polyline([(cx - 0.3 * k, cy + 0.12 * k), (cx, cy - 0.18 * k), (cx + 0.3 * k, cy + 0.12 * k)], stroke=INK, sw=k * 0.24),
            polyline([(cx - 0.3 * k, cy + 0.12 * k), (cx, cy - 0.18 * k), (cx + 0.3 * k, cy + 0.12 * k)], stroke=WHITE, sw=k * 0.12)]


def icon_privacy(cx, cy, k):
    items = shield(cx, cy, k * 0.95, fill=TEAL, rim=WHITE)
    items.append(polyline([(cx - 0.14 * k, cy + 0.02 * k), (cx - 0.02 * k, cy + 0.14 * k), (cx + 0.18 * k, cy - 0.12 * k)], stroke=WHITE, sw=k * 0.09))
    return items


def toggle_off_mark(d):
    """Drawn over a toggle while it is switched on (which means the feature is off)."""
    s = Svg(d, d)
    c = d / 2
    r = d * 0.4
    s.add(circle(c, c, r, fill=None, stroke=INK, sw=d * 0.16),
          line(c - r * 0.7, c - r * 0.7, c + r * 0.7, c + r * 0.7, stroke=INK, sw=d * 0.16),
          circle(c, c, r, fill=None, stroke=CORAL, sw=d * 0.09),
          line(c - r * 0.7, c - r * 0.7, c + r * 0.7, c + r * 0.7, stroke=CORAL, sw=d * 0.09))
    return s


def dropdown(w, h):
    """The settings drop-down revealed by its fill from the top: a tall tray with three sockets."""
    sw = LW
    s = Svg(w, h)
    x, y, bw, bh = sw / 2, sw / 2 + 14, w - sw, h - sw - 14 - SHADOW_DY
    s.add(rect(x, y + SHADOW_DY, bw, bh, R_PANEL, fill=INK, stroke=None, sw=0, opacity=SHADOW_OPACITY))
    s.add(path(rounded_poly([(w / 2 - 18, y + 2), (w / 2, sw / 2), (w / 2 + 18, y + 2)], 4), fill=CREAM, sw=sw))
    s.add(rect(x, y, bw, bh, R_PANEL, fill=s.lin([CREAM, PAPER]), sw=sw))
    s.add(rect(w / 2 - 20, y - sw / 2 + 1, 40, sw + 2, 0, fill=CREAM, stroke=None, sw=0))
    step = (bh - 40) / 3
    for i in range(3):
        cy = y + 20 + step * (i + 0.5)
        s.add(circle(w / 2, cy + 3, bw * 0.36, fill=PLUM, stroke=None, sw=0, opacity=0.25))
        s.add(circle(w / 2, cy, bw * 0.36, fill=None, stroke=WHITE, sw=3, opacity=0.8))
    return s


# ---------------------------------------------------------------- panels and frames

def panel_frame(w, h):
    s = Svg(w, h)
    x, y, bw, bh = LW / 2, LW / 2, w - LW, h - LW - SHADOW_DY - 2
    s.add(*panel(s, x, y, bw, bh))
    # A warm header band for the panel's title.
    clip = s.clip(rect(x, y, bw, bh, R_PANEL, stroke=None, sw=0, fill=WHITE))
    s.add(group([rect(x, y, bw, 96, 0, fill=s.lin([ORANGE, ORANGE_D]), stroke=None, sw=0),
                 rect(x, y + 96, bw, LW, 0, fill=INK, stroke=None, sw=0),
                 rect(x + 30, y + 12, bw - 60, 16, 8, fill=WHITE, stroke=None, sw=0, opacity=0.35)], clip=clip))
    s.add(rect(x, y, bw, bh, R_PANEL, fill=None, sw=LW))
    return s


def ribbon(s, cx, cy, w, h, top, bottom, tail, sw=LW):
    """A title ribbon with folded ends, centred on (cx, cy)."""
    x0, x1 = cx - w / 2, cx + w / 2
    t = h * 0.55
    items = []
    for side in (-1, 1):
        ex = x0 if side < 0 else x1
        p = [(ex - side * t * 0.2, cy - h * 0.2), (ex + side * t, cy - h * 0.2), (ex + side * t * 0.55, cy + h * 0.2),
             (ex + side * t, cy + h * 0.6), (ex - side * t * 0.2, cy + h * 0.6)]
        items.append(path(rounded_poly(p, 6), fill=tail, sw=sw))
        fold = [(ex - side * t * 0.2, cy + h * 0.6), (ex + side * t * 0.35, cy + h * 0.6), (ex - side * t * 0.2, cy + h * 0.42)]
        items.append(path(rounded_poly(fold, 3), fill=INK, sw=sw * 0.6, opacity=0.6))
    body = "M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
        f(x0), f(cy - h / 2), f(cx), f(cy - h / 2 - h * 0.25), f(x1), f(cy - h / 2),
        f(x1), f(cy + h / 2), f(cx), f(cy + h / 2 - h * 0.25), f(x0), f(cy + h / 2))
    items.append(path(body, fill=s.lin([top, bottom]), sw=sw))
    items.append(path("M%s %s Q%s %s %s %s" % (f(x0 + 14), f(cy - h / 2 + 12), f(cx), f(cy - h / 2 - h * 0.25 + 12), f(x1 - 14), f(cy - h / 2 + 12)),
                      fill=None, stroke=WHITE, sw=5, opacity=0.45))
    return items


def title_ribbon(w, h):
    s = Svg(w, h)
    s.add(*ribbon(s, w / 2, h * 0.56, w * 0.72, h * 0.56, ORANGE, ORANGE_D, CORAL_D))
    return s


def prompt_strip(w, h):
    """A cream note plate: its ink text stays readable on the light screens after it fades."""
    s = Svg(w, h)
    r = (h - 10) / 2
    s.add(rect(3, 3 + SHADOW_DY - 2, w - 6, h - 10, r, fill=INK, stroke=None, sw=0, opacity=SHADOW_OPACITY))
    s.add(rect(3, 3, w - 6, h - 10, r, fill=s.lin([CREAM, PAPER]), stroke=INK, sw=LW_SMALL))
    s.add(rect(r, 9, w - 2 * r, (h - 10) * 0.22, 6, fill=WHITE, stroke=None, sw=0, opacity=0.45))
    return s


def shade():
    s = Svg(16, 16)
    s.add(rect(0, 0, 16, 16, 0, fill=WHITE, stroke=None, sw=0))
    return s


def logo(w, h):
    s = Svg(w, h)
    cx = w / 2
    cy = h * 0.36
    # The emblem: a gold cog with a fist-sized star, above a title ribbon.
    s.add(group(cog(cx, cy, h * 0.32, teeth=10, fill=s.lin([SUN, SUN_D]), sw=LW, hole=0.01), transform="rotate(9 %s %s)" % (f(cx), f(cy))))
    s.add(circle(cx, cy, h * 0.17, fill=s.lin([ORANGE, ORANGE_D]), sw=LW))
    s.add(path(rounded_poly(star_points(cx, cy + 2, h * 0.12, h * 0.055), 3), fill=s.lin([WHITE, CREAM]), sw=LW_SMALL))
    s.add(*ribbon(s, cx, h * 0.74, w * 0.74, h * 0.3, CORAL, CORAL_D, PLUM))
    # The title on the ribbon is live text (the game's name is translated).
    return s


# ---------------------------------------------------------------- board

def cell(special):
    d = 128
    s = Svg(d, d + SHADOW_DY)
    sw = LW_SMALL
    x = y = sw / 2
    w = d - sw
    s.add(rect(x, y + SHADOW_DY, w, w, R_CELL, fill=INK, stroke=None, sw=0, opacity=SHADOW_OPACITY))
    if special:
        s.add(rect(x, y, w, w, R_CELL, fill=s.lin([SUN, SUN_D]), sw=sw))
        s.add(rect(x + 10, y + 10, w - 20, w - 20, R_CELL - 8, fill=s.rad([(0, "#FFF1B8"), (0.7, "#FFB347"), (1, ORANGE_D)], cy=0.4, r=0.7), sw=3))
        for (px, py) in ((x + 14, y + 14), (x + w - 14, y + 14), (x + 14, y + w - 14), (x + w - 14, y + w - 14)):
            s.add(path(rounded_poly(star_points(px, py, 9, 4), 1), fill=WHITE, stroke=SUN_D, sw=2))
        s.add(rect(x + 16, y + 14, w - 32, 12, 6, fill=WHITE, stroke=None, sw=0, opacity=0.35))
    else:
        s.add(rect(x, y, w, w, R_CELL, fill=s.lin([CREAM, PAPER]), sw=sw))
        s.add(rect(x + 10, y + 10, w - 20, w - 20, R_CELL - 8, fill=s.lin([(0, "#F3C98C"), (1, "#FBE3B8")]), stroke=BROWN, sw=2, opacity=0.9))
        s.add(rect(x + 16, y + 14, w - 32, 10, 5, fill=WHITE, stroke=None, sw=0, opacity=0.3))
    return s


def cell_select():
    d = 148
    s = Svg(d, d)
    c = d / 2
    s.add(rect(8, 8, d - 16, d - 16, R_CELL + 6, fill=None, stroke=TEAL, sw=14, opacity=0.35))
    s.add(rect(10, 10, d - 20, d - 20, R_CELL + 4, fill=None, stroke=INK, sw=10))
    s.add(rect(10, 10, d - 20, d - 20, R_CELL + 4, fill=None, stroke=s.lin([WHITE, TEAL]), sw=5))
    for sx in (-1, 1):
        for sy in (-1, 1):
            px, py = c + sx * (c - 10), c + sy * (c - 10)
            p = [(px, py - sy * 30), (px, py), (px - sx * 30, py)]
            s.add(polyline(p, stroke=INK, sw=14), polyline(p, stroke=WHITE, sw=7))
    return s


def lock_icon():
    w, h = 58, 70
    s = Svg(w, h)
    s.add(path("M15 32 L15 22 Q15 6 29 6 Q43 6 43 22 L43 32", fill=None, stroke=INK, sw=13))
    s.add(path("M15 32 L15 22 Q15 6 29 6 Q43 6 43 22 L43 32", fill=None, stroke=s.lin([WHITE, STEEL_D]), sw=6))
    s.add(rect(4, 28, 50, 38, 10, fill=s.lin([SUN, SUN_D]), sw=LW_SMALL))
    s.add(rect(10, 32, 38, 8, 4, fill=WHITE, stroke=None, sw=0, opacity=0.4))
    s.add(circle(29, 45, 6, fill=INK, stroke=None, sw=0), rect(26, 46, 6, 12, 3, fill=INK, stroke=None, sw=0))
    return s


def badge_new():
    # Wide enough for the word in every language ("NUEVO"); the word is the layout's live text.
    w, h = 100, 44
    s = Svg(w, h)
    s.add(rect(2, 6, w - 4, h - 10, (h - 10) / 2, fill=INK, stroke=None, sw=0, opacity=0.25))
    s.add(rect(2, 2, w - 4, h - 10, (h - 10) / 2, fill=s.lin([CORAL, CORAL_D]), sw=LW_SMALL))
    s.add(rect(12, 6, w - 24, 7, 3, fill=WHITE, stroke=None, sw=0, opacity=0.4))
    return s


def ad_box():
    """The advert box of a cell: the counter label sits on the left half, the sign on the right."""
    w, h = 116, 44
    s = Svg(w, h)
    s.add(rect(2, 2, w - 4, h - 6, (h - 6) / 2, fill=s.lin([PLUM, INK]), stroke=WHITE, sw=3, opacity=0.95))
    s.add(*play_sign(w - 26, h / 2 - 1, 30))
    return s


def ad_sign():
    d = 44
    s = Svg(d, d)
    s.add(*play_sign(d / 2, d / 2, 38))
    return s


def board_panel(w, h):
    s = Svg(w, h)
    s.add(*panel(s, LW / 2, LW / 2, w - LW, h - LW - SHADOW_DY - 2, face_top="#F7D49A", face_bottom="#EFB877"))
    for i in range(1, 6):
        y = LW + (h - 20) * i / 6
        s.add(line(24, y, w - 24, y, stroke=BROWN, sw=2, opacity=0.18))
    return s


# ---------------------------------------------------------------- attribute panel

def attr_icon(kind):
    d = 48
    s = Svg(d, d)
    c = d / 2
    s.add(circle(c, c + 2, c - 3, fill=INK, stroke=None, sw=0, opacity=0.25))
    s.add(circle(c, c, c - 3, fill=s.lin([CREAM, PAPER]), sw=3))
    if kind == "hp":
        s.add(*heart(c, c + 3, 30, sw=3))
    elif kind == "dex":
        s.add(*bolt(c, c, 30, sw=3))
    elif kind == "atk":
        s.add(*sword(c, c, 34, sw=3))
    else:
        s.add(*shield(c, c, 30, sw=3))
    return s


def attr_panel(w, h):
    s = Svg(w, h)
    s.add(*panel(s, LW / 2, LW / 2, w - LW, h - LW - SHADOW_DY - 2, face_top="#FFF6E4", face_bottom="#FFE0B0"))
    return s


def level_plate():
    w, h = 228, 76
    s = Svg(w, h)
    s.add(rect(4, 4 + SHADOW_DY, w - 8, h - 8 - SHADOW_DY, (h - 14) / 2, fill=INK, stroke=None, sw=0, opacity=SHADOW_OPACITY))
    s.add(rect(4, 4, w - 8, h - 8 - SHADOW_DY, (h - 14) / 2, fill=s.lin([PLUM, INK]), sw=LW_SMALL))
    s.add(rect(20, 9, w - 40, 10, 5, fill=WHITE, stroke=None, sw=0, opacity=0.2))
    s.add(path(rounded_poly(star_points(34, h / 2 - 3, 18, 8), 2), fill=s.lin([SUN, SUN_D]), sw=3))
    return s


def start_glow():
    w, h = 400, 200
    s = Svg(w, h)
    g = s.rad([(0, TEAL, 0.85), (0.55, TEAL, 0.35), (1, TEAL, 0)])
    s.add(ellipse(w / 2, h / 2, w / 2, h / 2, fill=g, stroke=None, sw=0))
    for i in range(12):
        a = i * 30
        s.add(group([path("M0 0 L%s -9 L%s 9 Z" % (f(w * 0.48), f(w * 0.48)), fill=WHITE, stroke=None, sw=0, opacity=0.22)],
                    transform="translate(%s %s) scale(1 0.5) rotate(%d)" % (f(w / 2), f(h / 2), a)))
    return s


def pedestal():
    w, h = 380, 120
    s = Svg(w, h)
    s.add(ellipse(w / 2, h * 0.6, w / 2 - 4, h * 0.36, fill=INK, stroke=None, sw=0, opacity=0.25))
    s.add(path("M%s %s L%s %s Q%s %s %s %s L%s %s Z" % (f(8), f(h * 0.4), f(8), f(h * 0.55), f(w / 2), f(h * 1.05), f(w - 8), f(h * 0.55), f(w - 8), f(h * 0.4)),
               fill=s.lin([BROWN, BROWN_D]), sw=LW))
    s.add(ellipse(w / 2, h * 0.4, w / 2 - 8, h * 0.3, fill=s.lin([SUN, ORANGE]), sw=LW))
    s.add(ellipse(w / 2, h * 0.4, w / 2 - 40, h * 0.18, fill=None, stroke=WHITE, sw=4, opacity=0.5))
    return s


# ---------------------------------------------------------------- battle widgets

def hp_track():
    w, h = 320, 48
    s = Svg(w, h)
    s.add(*bar_track(s, w, h, sw=LW))
    return s


def fill_image(w, h, colour):
    s = Svg(w, h)
    top, mid, bottom = {
        "blue": ("#7FE3F5", TEAL, TEAL_D),
        "red": ("#FF9A9A", CORAL, CORAL_D),
        "yellow": ("#FFF0A0", SUN, SUN_D),
        "white": ("#FFFFFF", "#FFF7EC", "#E9DCD0"),
        "orange": ("#FFD08A", ORANGE, ORANGE_D),
    }[colour]
    s.add(*bar_fill(s, w, h, top, mid, bottom))
    if colour in ("blue", "red", "orange"):
        clip = s.clip(rect(LW_SMALL, LW_SMALL, w - 2 * LW_SMALL, h - 2 * LW_SMALL, (h - 2 * LW_SMALL) / 2, stroke=None, sw=0, fill=WHITE))
        stripes = []
        for x in range(-h, w + h, 22):
            stripes.append(path("M%d %d L%d %d L%d %d L%d %d Z" % (x, h, x + 10, h, x + 10 + h, 0, x + h, 0), fill=WHITE, stroke=None, sw=0, opacity=0.12))
        s.add(group(stripes, clip=clip))
    return s


def vs_badge():
    w, h = 150, 130
    s = Svg(w, h)
    c = (w / 2, h / 2)
    burst = star_points(c[0], c[1], 64, 44, n=12, rot=-75)
    s.add(group([path(rounded_poly(burst, 4), fill=INK, stroke=None, sw=0)], transform="translate(0 5)", opacity=0.25))
    s.add(path(rounded_poly(burst, 4), fill=s.lin([SUN, ORANGE]), sw=LW))
    s.add(text(c[0], c[1] + 17, "VS", 50, fill=s.lin([WHITE, CREAM]), sw=9, spacing=-2))
    return s


def duel_track():
    w, h = 600, 68
    s = Svg(w, h)
    s.add(*bar_track(s, w, h, sw=LW, inner="#5A2D55"))
    for i in range(1, 10):
        x = w * i / 10
        s.add(line(x, h * 0.3, x, h * 0.62, stroke=WHITE, sw=3, opacity=0.25))
    return s


def duel_window():
    """The success window: stretched sideways to its anchors, so it has no sideways detail. Gold,
    because the story and the duel's hint tell the player to tap in the gold part."""
    w, h = 100, 68
    s = Svg(w, h)
    g = s.lin([(0, "#FFF0A0"), (0.5, SUN), (1, SUN_D)])
    s.add(rect(0, 8, w, h - 19, 0, fill=g, stroke=None, sw=0, opacity=0.95))
    s.add(rect(0, 8, w, 5, 0, fill=WHITE, stroke=None, sw=0, opacity=0.9))
    s.add(rect(0, h - 16, w, 5, 0, fill=WHITE, stroke=None, sw=0, opacity=0.6))
    return s


def duel_handle():
    w, h = 52, 104
    s = Svg(w, h)
    c = w / 2
    p = [(c - 18, 6), (c + 18, 6), (c + 8, 24), (c + 8, h - 24), (c + 18, h - 8), (c - 18, h - 8), (c - 8, h - 24), (c - 8, 24)]
    s.add(group([path(rounded_poly(p, 4), fill=INK, stroke=None, sw=0)], transform="translate(0 4)", opacity=0.3))
    s.add(path(rounded_poly(p, 4), fill=s.lin([WHITE, SUN], x2=1, y2=0), sw=LW_SMALL + 1))
    s.add(rect(c - 3, 26, 4, h - 52, 2, fill=WHITE, stroke=None, sw=0, opacity=0.8))
    return s


def fx(kind):
    if kind == "finalblow":
        d = 420
    else:
        d = 240
    s = Svg(d, d)
    c = d / 2
    if kind == "hit":
        s.add(path(rounded_poly(star_points(c, c, c * 0.95, c * 0.55, n=10), 6), fill=s.rad([WHITE, SUN, ORANGE]), sw=LW))
        s.add(path(rounded_poly(star_points(c, c, c * 0.55, c * 0.3, n=8, rot=-70), 4), fill=WHITE, stroke=None, sw=0, opacity=0.9))
        s.add(text(c, c + 22, "POW", 62, fill=CORAL, sw=10))
    elif kind == "kick":
        # Speed streaks trail the impact from the left: a kick arrives from the side.
        for i, (y, ln) in enumerate(((c - 50, 70), (c, 96), (c + 50, 70))):
            s.add(path(rounded_poly([(8 + 96 - ln, y - 7), (c - 20, y - 11), (c - 20, y + 11), (8 + 96 - ln, y + 7)], 6),
                       fill=WHITE, stroke=INK, sw=LW_SMALL, opacity=0.9))
        s.add(path(rounded_poly(star_points(c + 14, c, c * 0.78, c * 0.4, n=7, rot=-60), 8), fill=s.rad([WHITE, "#FFE07A", CORAL]), sw=LW))
        s.add(text(c + 14, c + 20, "BAM", 54, fill=SUN, sw=10))
    elif kind == "guard":
        s.add(circle(c, c, c * 0.9, fill=s.rad([(0, TEAL, 0), (0.7, TEAL, 0.35), (1, "#B8F4FF", 0.9)]), stroke=WHITE, sw=6))
        s.add(*shield(c, c, c * 1.1, fill=TEAL, rim=WHITE, sw=LW))
        for a in range(0, 360, 45):
            x1, y1 = c + c * 0.62 * math.cos(math.radians(a)), c + c * 0.62 * math.sin(math.radians(a))
            x2, y2 = c + c * 0.85 * math.cos(math.radians(a)), c + c * 0.85 * math.sin(math.radians(a))
            s.add(line(x1, y1, x2, y2, stroke=WHITE, sw=6, opacity=0.8))
    else:
        s.add(circle(c, c, c * 0.97, fill=s.rad([(0, WHITE), (0.35, SUN), (0.75, ORANGE, 0.8), (1, CORAL, 0)]), stroke=None, sw=0))
        s.add(path(rounded_poly(star_points(c, c, c * 0.9, c * 0.5, n=14), 6), fill=s.rad([WHITE, SUN, CORAL]), sw=LW))
        s.add(path(rounded_poly(star_points(c, c, c * 0.5, c * 0.3, n=10, rot=-72), 4), fill=WHITE, stroke=None, sw=0))
        s.add(text(c, c + 30, "K.O.!", 84, fill=CORAL, sw=14))
    return s


def countdown(label, w, h):
    s = Svg(w, h)
    size = h * 0.78
    colour = {"3": CORAL, "2": ORANGE, "1": SUN}.get(label)
    if colour:
        s.add(circle(w / 2, h / 2 + 4, h * 0.46, fill=INK, stroke=None, sw=0, opacity=0.25))
        s.add(circle(w / 2, h / 2, h * 0.46, fill=s.lin([colour, PLUM]), sw=LW))
        s.add(ellipse(w / 2 - h * 0.12, h * 0.2, h * 0.22, h * 0.08, fill=WHITE, stroke=None, sw=0, opacity=0.4))
        s.add(text(w / 2, h / 2 + size * 0.36, label, size, fill=WHITE, sw=14))
    else:
        s.add(*ribbon(s, w / 2, h * 0.5, w * 0.72, h * 0.5, CORAL, CORAL_D, PLUM))
        s.add(text(w / 2, h * 0.62, label, h * 0.42, fill=s.lin([WHITE, SUN]), sw=12, spacing=3))
    return s


# ---------------------------------------------------------------- result screen

def banner(victory):
    w, h = 640, 300
    s = Svg(w, h)
    cx, cy = w / 2, h * 0.52
    if victory:
        rays = []
        for i in range(16):
            rays.append(group([path("M0 0 L%s -26 L%s 26 Z" % (f(w * 0.5), f(w * 0.5)), fill=SUN, stroke=None, sw=0, opacity=0.35)],
                              transform="translate(%s %s) scale(1 0.55) rotate(%d)" % (f(cx), f(cy), i * 22.5)))
        s.add(*rays)
        for (sx, sy, r) in ((cx - 150, cy - 92, 26), (cx, cy - 112, 34), (cx + 150, cy - 92, 26)):
            s.add(path(rounded_poly(star_points(sx, sy, r, r * 0.48), 3), fill=s.lin([SUN, SUN_D]), sw=LW_SMALL + 1))
        s.add(*ribbon(s, cx, cy, w * 0.74, h * 0.34, ORANGE, ORANGE_D, CORAL_D))
    else:
        s.add(*ribbon(s, cx, cy, w * 0.74, h * 0.34, "#8C7BA6", "#5B4A78", "#46385E"))
        for (x1, y1, x2, y2) in ((cx - 200, cy - 40, cx - 170, cy + 10), (cx + 190, cy - 36, cx + 160, cy + 20)):
            s.add(polyline([(x1, y1), ((x1 + x2) / 2 + 10, (y1 + y2) / 2), (x2, y2)], stroke=INK, sw=4, opacity=0.6))
        for i, (dx, dy) in enumerate(((-190, -70), (200, -80), (-120, -110))):
            s.add(path("M%s %s q-8 -16 0 -26 q8 10 0 26 z" % (f(cx + dx), f(cy + dy)), fill=TEAL, stroke=INK, sw=3, opacity=0.9))
    return s


def equip_light():
    d = 400
    s = Svg(d, d)
    c = d / 2
    s.add(circle(c, c, c, fill=s.rad([(0, WHITE, 0.95), (0.3, SUN, 0.7), (1, SUN, 0)]), stroke=None, sw=0))
    for i in range(12):
        s.add(group([path("M0 0 L%s -18 L%s 18 Z" % (f(c), f(c)), fill=s.lin([(0, WHITE, 0.8), (1, SUN, 0)], x2=1, y2=0), stroke=None, sw=0)],
                    transform="translate(%s %s) rotate(%d)" % (f(c), f(c), i * 30)))
    return s


# ---------------------------------------------------------------- dialogue and guide

def dialog_box():
    w, h = 700, 300
    s = Svg(w, h)
    s.add(*panel(s, LW / 2, LW / 2, w - LW, h - LW - SHADOW_DY - 2, face_top="#FFFBF0", face_bottom=CREAM))
    s.add(rect(22, h - 44, w - 44, 12, 6, fill=PAPER, stroke=None, sw=0, opacity=0.8))
    return s


def name_plate():
    w, h = 250, 64
    s = Svg(w, h)
    s.add(*pill_button(s, LW / 2, LW / 2, w - LW, h - LW - SHADOW_DY, ORANGE, ORANGE_D, CORAL_D, r=(h - LW - SHADOW_DY) / 2))
    return s


def continue_marker():
    w, h = 56, 48
    s = Svg(w, h)
    p = [(6, 8), (w - 6, 8), (w / 2, h - 8)]
    s.add(group([path(rounded_poly(p, 6), fill=INK, stroke=None, sw=0)], transform="translate(0 4)", opacity=0.25))
    s.add(path(rounded_poly(p, 6), fill=s.lin([SUN, ORANGE]), sw=LW_SMALL))
    return s


def portrait_glow():
    d = 320
    s = Svg(d, d)
    s.add(circle(d / 2, d / 2, d / 2, fill=s.rad([(0, WHITE, 0.9), (0.6, SUN, 0.45), (1, SUN, 0)]), stroke=None, sw=0))
    return s


def guide_hand():
    w, h = 130, 160
    s = Svg(w, h)
    glove = s.lin([WHITE, "#F0E6E0"])
    # A pointing glove, finger tip at (30, 12): that is where the hand "touches".
    finger = "M22 20 Q22 6 34 6 Q46 6 46 20 L46 70 L22 78 Z"
    palm = ("M20 66 Q14 60 18 52 Q24 46 30 54 L36 64 L46 62 Q48 52 58 52 Q68 54 68 64 Q72 56 82 58 Q92 62 90 72 "
            "Q96 66 104 72 Q112 80 106 98 L98 128 Q94 146 74 148 L50 148 Q30 146 26 128 Z")
    s.add(group([path(palm, fill=INK, stroke=None, sw=0), path(finger, fill=INK, stroke=None, sw=0)], transform="translate(3 5)", opacity=0.25))
    s.add(path(palm, fill=glove, sw=LW))
    s.add(path(finger, fill=glove, sw=LW))
    s.add(path("M24 60 Q34 58 44 62", fill=None, stroke=WHITE, sw=LW + 2))
    s.add(rect(30, 136, 70, 20, 8, fill=s.lin([CORAL, CORAL_D]), sw=LW_SMALL))
    s.add(path("M58 74 L58 90 M78 76 L78 92", fill=None, stroke=INK, sw=3, opacity=0.5))
    s.add(ellipse(30, 18, 5, 8, fill=WHITE, stroke=None, sw=0, opacity=0.9))
    return s


# ---------------------------------------------------------------- promotion

# The full-screen promotion keeps its bottom 200 px (where an advert banner may sit) to the
# background: sheets, quill, title and button are composed above it.
FULL_LIFT = 150


def promo(full):
    w, h = (720, 1280) if full else (560, 760)
    s = Svg(w, h)
    sw = LW_BIG if full else LW
    if full:
        s.add(rect(0, 0, w, h, 0, fill=s.lin([(0, "#7C5BD6"), (0.55, "#C86BD1"), (1, "#FFB36B")]), stroke=None, sw=0))
    else:
        s.add(rect(sw / 2, sw / 2 + SHADOW_DY, w - sw, h - sw - SHADOW_DY, R_PANEL, fill=INK, stroke=None, sw=0, opacity=SHADOW_OPACITY))
        s.add(rect(sw / 2, sw / 2, w - sw, h - sw - SHADOW_DY, R_PANEL, fill=s.lin([(0, "#7C5BD6"), (0.6, "#C86BD1"), (1, "#FFB36B")]), sw=sw))
    cx = w / 2
    k = w / 560
    # Floating paper sheets and sparkles behind the quill.
    for i, (dx, dy, rot) in enumerate(((-150, 260, -14), (140, 300, 10), (-60, 200, 6))):
        s.add(group([rect(-60 * k, -76 * k, 120 * k, 152 * k, 12 * k, fill=CREAM, sw=sw),
                     line(-36 * k, -40 * k, 36 * k, -40 * k, stroke=PAPER, sw=8 * k),
                     line(-36 * k, -10 * k, 36 * k, -10 * k, stroke=PAPER, sw=8 * k),
                     line(-36 * k, 20 * k, 20 * k, 20 * k, stroke=PAPER, sw=8 * k)],
                    transform="translate(%s %s) rotate(%d)" % (f(cx + dx * k), f((dy + (FULL_LIFT if full else 0)) * k), rot)))
    qy = 460 if full else 330 * k
    quill = "M0 -190 Q90 -150 70 -20 Q50 80 -10 150 L-22 140 Q10 60 -20 -40 Q-40 -130 0 -190 Z"
    s.add(group([path(quill, fill=s.lin([WHITE, "#E7DDF8"]), sw=sw),
                 path("M-6 -170 Q20 -40 -16 146", fill=None, stroke=PLUM, sw=5),
                 path("M-14 140 L-30 190 L-8 150 Z", fill=STEEL_D, sw=4)],
                transform="translate(%s %s) rotate(18) scale(%s)" % (f(cx + 10 * k), f(qy), f(k))))
    for (dx, dy, r) in ((-200, 120, 14), (190, 160, 18), (-170, 385, 10), (210, 380, 12)):
        s.add(path(rounded_poly(star_points(cx + dx * k, (dy + (FULL_LIFT if full else 0)) * k, r * k * 1.4, r * k * 0.5, n=4), 2), fill=SUN, stroke=WHITE, sw=2))
    ty = 820 if full else 560 * k
    s.add(text(cx, ty, "Quillmere", 84 * k, fill=s.lin([WHITE, SUN]), sw=14 * k))
    s.add(text(cx, ty + 50 * k, "write your own adventure", 28 * k, fill=WHITE, sw=6 * k))
    by = ty + 90 * k
    s.add(*pill_button(s, cx - 150 * k, by, 300 * k, 86 * k, "#8CE36B", MINT_D, "#2F7A2A"))
    s.add(text(cx, by + 52 * k, "PLAY NOW", 36 * k, sw=7 * k))
    return s


# ---------------------------------------------------------------- backgrounds

def clouds(cx, cy, k, opacity=0.9):
    blobs = [(-60, 10, 40), (-20, -12, 52), (30, -4, 44), (70, 14, 32), (0, 18, 40)]
    items = [group([circle(cx + x * k, cy + y * k + 6 * k, r * k, fill=PLUM, stroke=None, sw=0) for x, y, r in blobs], opacity=0.12)]
    items.append(group([circle(cx + x * k, cy + y * k, r * k, fill=WHITE, stroke=None, sw=0) for x, y, r in blobs], opacity=opacity))
    return items


def bg_home():
    w, h = 720, 1280
    s = Svg(w, h)
    s.add(rect(0, 0, w, h, 0, fill=s.lin([(0, "#FFD9A0"), (0.35, "#FFE9C4"), (0.62, "#FFF3DC")]), stroke=None, sw=0))
    # Sun in the top left: the light of every picture comes from there.
    s.add(circle(120, 250, 200, fill=s.rad([(0, WHITE, 0.9), (0.4, "#FFF0B0", 0.6), (1, "#FFE0A0", 0)]), stroke=None, sw=0))
    s.add(circle(120, 250, 62, fill=s.lin([WHITE, "#FFE88A"]), stroke=None, sw=0))
    s.add(*clouds(520, 170, 1.1), *clouds(300, 300, 0.7, 0.8), *clouds(640, 420, 0.6, 0.7))
    # Rolling hills.
    s.add(path("M0 600 Q160 500 330 570 Q480 630 720 520 L720 900 L0 900 Z", fill=s.lin(["#B8E38A", "#8FCB62"]), stroke=INK, sw=LW, opacity=0.95))
    s.add(path("M0 680 Q220 600 420 660 Q580 700 720 640 L720 900 L0 900 Z", fill=s.lin([MINT, MINT_D]), stroke=INK, sw=LW))
    # Round trees on the far hill.
    for (x, y, r) in ((70, 560, 34), (128, 548, 26), (300, 572, 30)):
        s.add(rect(x - 6, y + r - 10, 12, 34, 4, fill=BROWN, sw=4))
        s.add(circle(x, y, r, fill=s.lin(["#A8E070", MINT_D]), sw=LW_SMALL + 1))
        s.add(ellipse(x - r * 0.3, y - r * 0.35, r * 0.35, r * 0.2, fill=WHITE, stroke=None, sw=0, opacity=0.35))
    # Nana's smithy on the hill: a chimney with smoke and an anvil sign.
    s.add(rect(584, 500, 30, 60, 4, fill=s.lin([CORAL_D, PLUM]), sw=LW))
    for i, (x, y, r) in enumerate(((604, 480, 14), (620, 452, 18), (646, 420, 22))):
        s.add(circle(x, y, r, fill=WHITE, stroke=INK, sw=3, opacity=0.75))
    s.add(rect(470, 560, 150, 90, 8, fill=s.lin([CREAM, PAPER]), sw=LW))
    s.add(path(rounded_poly([(450, 570), (545, 505), (640, 570)], 10), fill=s.lin([CORAL, CORAL_D]), sw=LW))
    s.add(rect(525, 600, 40, 50, 6, fill=BROWN, sw=4))
    s.add(rect(488, 590, 26, 24, 4, fill=TEAL, sw=4), rect(578, 590, 26, 24, 4, fill=TEAL, sw=4))
    s.add(line(452, 604, 452, 650, stroke=INK, sw=6), line(452, 604, 452, 650, stroke=BROWN, sw=2))
    s.add(rect(418, 596, 44, 28, 5, fill=s.lin([SUN, SUN_D]), sw=4))
    s.add(path("M426 604 L454 604 L450 610 L444 610 L446 618 L434 618 L436 610 L428 610 Z", fill=INK, stroke=None, sw=0))
    # Flowers in the near grass.
    for i, (x, y) in enumerate(((40, 720), (120, 700), (230, 716), (380, 690), (660, 700), (560, 724))):
        col = (CORAL, SUN, WHITE)[i % 3]
        for a in range(0, 360, 72):
            s.add(circle(x + 7 * math.cos(math.radians(a)), y + 7 * math.sin(math.radians(a)), 5, fill=col, stroke=INK, sw=2))
        s.add(circle(x, y, 4, fill=ORANGE, stroke=None, sw=0))
    # Bunting across the sky.
    s.add(path("M-10 30 Q360 130 730 20", fill=None, stroke=BROWN_D, sw=4))
    cols = [CORAL, SUN, TEAL, ORANGE]
    for i in range(11):
        t = (i + 0.5) / 11
        x = -10 + 740 * t
        y = (1 - t) ** 2 * 30 + 2 * (1 - t) * t * 130 + t * t * 20
        s.add(path(rounded_poly([(x - 20, y), (x + 20, y), (x, y + 36)], 4), fill=cols[i % 4], sw=4))
    # Wooden deck where the board rests.
    s.add(rect(0, 760, w, h - 760, 0, fill=s.lin(["#D99A5E", "#B8733F"]), stroke=None, sw=0))
    for i in range(9):
        y = 760 + i * 62
        s.add(line(0, y, w, y, stroke=BROWN_D, sw=4, opacity=0.45))
        off = 90 if i % 2 else 0
        for x in range(off, w + 180, 180):
            s.add(line(x, y + 4, x, y + 58, stroke=BROWN_D, sw=3, opacity=0.3))
    s.add(rect(0, 752, w, 18, 0, fill=s.lin([CREAM, PAPER]), stroke=INK, sw=LW))
    s.add(rect(0, 770, w, 40, 0, fill=INK, stroke=None, sw=0, opacity=0.12))
    return s


def bg_battle():
    w, h = 720, 1280
    s = Svg(w, h)
    s.add(rect(0, 0, w, h, 0, fill=s.lin([(0, "#FF9E6B"), (0.3, "#FFC48A"), (0.55, "#FFE3B0")]), stroke=None, sw=0))
    s.add(circle(120, 160, 230, fill=s.rad([(0, WHITE, 0.8), (0.5, "#FFE2A0", 0.4), (1, "#FFC080", 0)]), stroke=None, sw=0))
    s.add(*clouds(560, 200, 1.0, 0.75), *clouds(220, 330, 0.6, 0.6))
    # The arena's stands: tiers of coloured seats with a crowd of dots.
    s.add(path("M-10 560 Q360 430 730 560 L730 760 L-10 760 Z", fill=s.lin([PLUM, "#4E2A4C"]), stroke=INK, sw=LW_BIG))
    crowd = [CORAL, SUN, TEAL, CREAM, ORANGE]
    n = 0
    for row in range(5):
        for i in range(19):
            x = 10 + i * 38 + (19 if row % 2 else 0)
            t = (x + 10) / 740
            yy = 560 - 260 * t * (1 - t) + 26 + row * 40
            s.add(circle(x, yy, 12, fill=crowd[n % 5], stroke=INK, sw=3, opacity=0.85))
            n += 3
    # Flags on poles.
    for x, col in ((60, CORAL), (240, TEAL), (480, SUN), (660, ORANGE)):
        s.add(line(x, 380, x, 520, stroke=INK, sw=6), line(x, 380, x, 520, stroke=CREAM, sw=2))
        s.add(path("M%d 384 Q%d 372 %d 392 Q%d 410 %d 400 L%d 420 Q%d 432 %d 414 Z" % (x, x + 30, x + 60, x + 80, x + 70, x + 66, x + 30, x + 2),
                   fill=col, stroke=INK, sw=4))
    # Sand floor with the fighting ring.
    s.add(rect(0, 740, w, h - 740, 0, fill=s.lin(["#F4C784", "#E0A560"]), stroke=None, sw=0))
    s.add(rect(-10, 730, w + 20, 24, 0, fill=s.lin([CREAM, PAPER]), stroke=INK, sw=LW))
    s.add(ellipse(360, 930, 340, 120, fill="#E9B470", stroke=INK, sw=LW))
    s.add(ellipse(360, 930, 300, 96, fill=None, stroke=WHITE, sw=8, opacity=0.6))
    s.add(ellipse(360, 930, 120, 38, fill=None, stroke=CORAL, sw=8, opacity=0.5))
    for (x, y, r) in ((80, 1100, 10), (620, 1150, 14), (200, 1220, 8), (520, 1060, 7), (660, 820, 9), (40, 860, 8)):
        s.add(ellipse(x, y, r * 1.6, r, fill=BROWN, stroke=None, sw=0, opacity=0.25))
    return s


def bg_loading():
    w, h = 720, 1280
    s = Svg(w, h)
    s.add(rect(0, 0, w, h, 0, fill=s.lin([(0, ORANGE), (0.5, "#FFB26B"), (1, "#FFE0A8")]), stroke=None, sw=0))
    cx, cy = 360, 560
    for i in range(18):
        s.add(group([path("M0 0 L900 -60 L900 60 Z", fill=WHITE, stroke=None, sw=0, opacity=0.1)],
                    transform="translate(%d %d) rotate(%d)" % (cx, cy, i * 20)))
    s.add(circle(cx, cy, 300, fill=s.rad([(0, WHITE, 0.5), (1, WHITE, 0)]), stroke=None, sw=0))
    for (x, y, r) in ((90, 180, 20), (640, 260, 26), (96, 800, 16), (624, 760, 22)):
        s.add(path(rounded_poly(star_points(x, y, r, r * 0.45), 2), fill=SUN, stroke=INK, sw=3, opacity=0.8))
    return s


def build():
    """Address (without .png) -> (Svg, purpose)."""
    out = {}
    ui = "Bundle/UI/"

    def put(addr, svg, purpose):
        out[addr] = (svg, purpose)

    put(ui + "bg/bg_home", bg_home(), "home (dressing) screen background")
    put(ui + "bg/bg_battle", bg_battle(), "battle screen background: arena with the fighting ring")
    put(ui + "bg/bg_loading", bg_loading(), "loading screen background")
    put(ui + "common/shade", shade(), "plain white square, tinted for overlays (guide, result shade)")
    put(ui + "common/logo", logo(600, 300), "game title, loading screen")
    put(ui + "common/panel_frame", panel_frame(640, 760), "generic framed panel (corners within 40 px: may be sliced)")
    put(ui + "common/panel_ribbon", title_ribbon(500, 120), "title ribbon over a panel (settings, promotion)")
    put(ui + "common/button_start", button_text(320, 132, None, "#FFB347", ORANGE_D, "#B9471A"), "start button (start_Btn)")
    put(ui + "common/button_home", button_text(280, 102, None, "#6FDCF0", TEAL, TEAL_D, icon=house), "result screen home button (home_btn)")
    put(ui + "common/button_settings", button_round(100, CREAM, PAPER, SUN_D, lambda x, y, k: cog(x, y, k * 0.44, fill=SUN)),
        "settings button (setting_On)")
    put(ui + "common/button_settings_off", button_round(100, "#FFB347", ORANGE_D, "#B9471A", icon_chevron_up), "closes the settings drop-down (setting_Off)")
    put(ui + "common/button_close", button_round(84, "#FF8A8A", CORAL, CORAL_D, icon_close), "close button (promotion panel)")
    put(ui + "common/button_prev", button_round(92, "#FFB347", ORANGE_D, "#B9471A", lambda x, y, k: arrow(x - 3, y, k * 0.7, -1)), "board previous-page button")
    put(ui + "common/button_next", button_round(92, "#FFB347", ORANGE_D, "#B9471A", lambda x, y, k: arrow(x + 3, y, k * 0.7, 1)), "board next-page button")
    put(ui + "common/button_privacy", button_round(88, "#6FDCF0", TEAL, TEAL_D, icon_privacy), "privacy link (Privacy) in the drop-down")
    put(ui + "common/toggle_audio", button_round(88, "#6FDCF0", TEAL, TEAL_D, lambda x, y, k: speaker(x - 4, y, k * 0.62)), "sound toggle background (Audio)")
    put(ui + "common/toggle_vibration", button_round(88, "#6FDCF0", TEAL, TEAL_D, lambda x, y, k: phone_buzz(x, y, k * 0.62)), "haptics toggle background (Vibration)")
    put(ui + "common/toggle_off", toggle_off_mark(88), "toggle mark shown while a toggle is on (that feature off)")
    put(ui + "common/dropdown", dropdown(124, 380), "settings drop-down (set_Template), filled from the top")
    put(ui + "common/prompt", prompt_strip(660, 104), "floating prompt plate (Prompt): cream, under ink text")
    put(ui + "common/loading_track", hp_track_sized(520, 50), "loading bar track")
    put(ui + "common/loading_fill", fill_image(508, 36, "orange"), "loading bar fill (BarVaule)")
    put(ui + "home/board_panel", board_panel(704, 470), "backing of one board page")
    put(ui + "home/cell_plain", cell(False), "plain board cell")
    put(ui + "home/cell_special", cell(True), "special board cell")
    put(ui + "home/cell_select", cell_select(), "selection frame (pichOn)")
    put(ui + "home/lock", lock_icon(), "lock of a cell locked by level")
    put(ui + "home/badge_new", badge_new(), "\"new\" badge (newEquipUI)")
    put(ui + "home/ad_box", ad_box(), "advert box of a cell (AD_button_box), counter on the left")
    put(ui + "home/ad_sign", ad_sign(), "advert sign (video)")
    put(ui + "home/attr_panel", attr_panel(360, 236), "attribute panel backing")
    put(ui + "home/attr_track", hp_track_sized(300, 34), "attribute bar track")
    put(ui + "home/attr_fill_blue", fill_image(292, 26, "blue"), "attribute main bar (blueFill*)")
    put(ui + "home/attr_fill_red", fill_image(292, 26, "red"), "attribute loss bar (redFill*)")
    put(ui + "home/attr_fill_yellow", fill_image(292, 26, "yellow"), "attribute gain bar (yellowFill*)")
    for k in ("hp", "dex", "atk", "def"):
        put(ui + "home/attr_icon_" + k, attr_icon(k), "attribute icon: " + k)
    put(ui + "home/level_plate", level_plate(), "level label plate (level_text)")
    put(ui + "home/start_glow", start_glow(), "highlight behind an enabled start button (start_green)")
    put(ui + "home/pedestal", pedestal(), "stand under the dress-up model (role_Model)")
    put(ui + "battle/hp_track", hp_track(), "health bar track")
    put(ui + "battle/hp_fill_blue", fill_image(308, 34, "blue"), "player health bar (xuetiao_bule_left)")
    put(ui + "battle/hp_fill_red", fill_image(308, 34, "red"), "monster health bar (xuetiao_red_right)")
    put(ui + "battle/hp_fill_white", fill_image(308, 34, "white"), "trailing health bars (xuetiao_white_*)")
    put(ui + "battle/vs_badge", vs_badge(), "VS emblem between the health bars")
    put(ui + "battle/duel_track", duel_track(), "duel bar track (slider background)")
    put(ui + "battle/duel_window", duel_window(), "duel success window (safearea), stretched to its anchors")
    put(ui + "battle/duel_handle", duel_handle(), "duel bar handle")
    for k in ("hit", "kick", "guard", "finalblow"):
        put(ui + "battle/fx_" + k, fx(k), "battle effect: " + k)
    put(ui + "result/banner_victory", banner(True), "victory banner (Sksucces, win_tog)")
    put(ui + "result/banner_defeat", banner(False), "defeat banner (Sklose, lose_tog)")
    put(ui + "result/equip_light", equip_light(), "glow behind the awarded piece (equipLight)")
    put(ui + "dialog/dialog_box", dialog_box(), "dialogue box (DialogSystem)")
    put(ui + "dialog/name_plate", name_plate(), "speaker name plate (InfoText_L/R)")
    put(ui + "dialog/continue", continue_marker(), "continue marker (Guide)")
    put(ui + "dialog/portrait_glow", portrait_glow(), "glow behind the speaking portrait")
    put(ui + "guide/hand", guide_hand(), "first-run guide hand (hand); finger tip at (30, 12)")
    put("Bundle/AppOpenUI/pop0", promo(False), "packaged promotion picture, pop-up mode")
    put("Bundle/AppOpenUI/full0", promo(True), "packaged promotion picture, full-screen mode")
    for label, name, w in (("3", "count_3", 240), ("2", "count_2", 240), ("1", "count_1", 240), ("FIGHT!", "fight", 560)):
        put("Bundle/Spine/start_countdown/" + name, countdown(label, w, 240), "start animation picture (skeleton start_countdown, by full address): " + label)
    return out


def hp_track_sized(w, h):
    s = Svg(w, h)
    s.add(*bar_track(s, w, h, sw=LW_SMALL if h < 40 else LW))
    return s

