"""Drawing vocabulary shared by every picture: the palette, line weights, radii and a tiny SVG builder.

Everything here is deliberately plain string building so that the output is byte-stable: the
committed SVGs are compared against a fresh generation.
"""

# Palette (content/art/README.md lists the same values and what each is for).
INK = "#3B2438"        # every outline, text outline, drop shadows
CREAM = "#FFF4DA"      # panel faces, paper
PAPER = "#FFE2AE"      # panel shade, board backing
SUN = "#FFCB3D"        # yellow: gain bars, stars, gold
SUN_D = "#F29A1C"
ORANGE = "#FF8C3A"     # main warm colour: start button, titles
ORANGE_D = "#E0601F"
CORAL = "#FF5A5F"      # red: enemy side, loss bars, adverts
CORAL_D = "#C9354A"
PLUM = "#6E3A66"       # deep warm shadow colour
BROWN = "#A4643C"      # leather, wood
BROWN_D = "#6F3F26"
TEAL = "#22B7D8"       # the one accent: the player's side, highlights, the duel window
TEAL_D = "#137AAE"
MINT = "#7FD65A"       # grass, the enemy's skin
MINT_D = "#4A9C3A"
SKIN = "#FFC79B"
SKIN_D = "#E8946A"
STEEL = "#C9D3DE"
STEEL_D = "#7C8CA3"
WHITE = "#FFFFFF"

# Line weights at the reference resolution (720 x 1280).
LW_BIG = 8     # backgrounds and full-screen pictures
LW = 6         # panels, buttons, bars, fighter parts
LW_SMALL = 4   # icons, badges, anything below 128 px

# Corner radii.
R_PANEL = 28
R_BUTTON = 24
R_CELL = 20

FONT = "DejaVu Sans"

# Drop shadows fall straight down (light from the top left): offset in px, opacity.
SHADOW_DY = 6
SHADOW_OPACITY = 0.25


def f(v):
    """Numbers without noise: integers stay integers, the rest get at most two decimals."""
    if isinstance(v, int):
        return str(v)
    r = round(v, 2)
    if r == int(r):
        return str(int(r))
    return ("%.2f" % r).rstrip("0").rstrip(".")


def pts(points):
    return " ".join(f(x) + "," + f(y) for x, y in points)


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._ids = 0

    def _id(self, prefix):
        self._ids += 1
        return "%s%d" % (prefix, self._ids)

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1):
        """Linear gradient in object space; stops is a list of colours or (offset, colour[, opacity])."""
        gid = self._id("g")
        n = len(stops)
        parts = []
        for i, s in enumerate(stops):
            if isinstance(s, str):
                s = (i / (n - 1) if n > 1 else 0, s)
            op = ' stop-opacity="%s"' % f(s[2]) if len(s) > 2 else ""
            parts.append('<stop offset="%s" stop-color="%s"%s/>' % (f(s[0]), s[1], op))
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
                         % (gid, f(x1), f(y1), f(x2), f(y2), "".join(parts)))
        return "url(#%s)" % gid

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
        gid = self._id("r")
        n = len(stops)
        parts = []
        for i, s in enumerate(stops):
            if isinstance(s, str):
                s = (i / (n - 1) if n > 1 else 0, s)
            op = ' stop-opacity="%s"' % f(s[2]) if len(s) > 2 else ""
            parts.append('<stop offset="%s" stop-color="%s"%s/>' % (f(s[0]), s[1], op))
        foc = ""
        if fx is not None:
            foc = ' fx="%s" fy="%s"' % (f(fx), f(fy))
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s>%s</radialGradient>'
                         % (gid, f(cx), f(cy), f(r), foc, "".join(parts)))
        return "url(#%s)" % gid

    def clip(self, inner):
        cid = self._id("c")
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (cid, inner))
        return "url(#%s)" % cid

    def add(self, *items):
        self.body.extend(items)
        return self

    def render(self):
        out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
               % (self.w, self.h, self.w, self.h)]
        if self.defs:
            out.append("<defs>" + "".join(self.defs) + "</defs>")
        out.extend(self.body)
        out.append("</svg>")
        return "\n".join(out) + "\n"


def style(fill=None, stroke=INK, sw=LW, opacity=None, extra=""):
    s = []
    s.append('fill="%s"' % (fill if fill else "none"))
    if stroke and sw:
        s.append('stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (stroke, f(sw)))
    if opacity is not None:
        s.append('opacity="%s"' % f(opacity))
    if extra:
        s.append(extra)
    return " ".join(s)


def rect(x, y, w, h, r=0, **kw):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s/>' % (f(x), f(y), f(w), f(h), f(r), style(**kw))


def circle(cx, cy, r, **kw):
    return '<circle cx="%s" cy="%s" r="%s" %s/>' % (f(cx), f(cy), f(r), style(**kw))


def ellipse(cx, cy, rx, ry, **kw):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (f(cx), f(cy), f(rx), f(ry), style(**kw))


def path(d, **kw):
    return '<path d="%s" %s/>' % (d, style(**kw))


def poly(points, **kw):
    return '<polygon points="%s" %s/>' % (pts(points), style(**kw))


def line(x1, y1, x2, y2, stroke=INK, sw=LW, opacity=None):
    op = ' opacity="%s"' % f(opacity) if opacity is not None else ""
    return ('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="%s" stroke-linecap="round"%s/>'
            % (f(x1), f(y1), f(x2), f(y2), stroke, f(sw), op))


def polyline(points, stroke=INK, sw=LW, opacity=None):
    op = ' opacity="%s"' % f(opacity) if opacity is not None else ""
    return ('<polyline points="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round" '
            'stroke-linecap="round"%s/>' % (pts(points), stroke, f(sw), op))


def group(items, transform=None, opacity=None, clip=None):
    a = ""
    if transform:
        a += ' transform="%s"' % transform
    if opacity is not None:
        a += ' opacity="%s"' % f(opacity)
    if clip:
        a += ' clip-path="%s"' % clip
    return "<g%s>%s</g>" % (a, "".join(items))


def text(x, y, s, size, fill=WHITE, stroke=INK, sw=None, anchor="middle", weight="bold", spacing=0):
    if sw is None:
        sw = max(3, size * 0.18)
    sp = ' letter-spacing="%s"' % f(spacing) if spacing else ""
    st = ""
    if stroke:
        st = ' stroke="%s" stroke-width="%s" stroke-linejoin="round" paint-order="stroke"' % (stroke, f(sw))
    return ('<text x="%s" y="%s" font-family="%s" font-weight="%s" font-size="%s" text-anchor="%s" fill="%s"%s%s>%s</text>'
            % (f(x), f(y), FONT, weight, f(size), anchor, fill, st, sp, s))


def rounded_poly(points, r):
    """Closed path through points with every corner rounded by r (quadratic corners)."""
    n = len(points)
    d = []
    for i in range(n):
        p0 = points[i - 1]
        p1 = points[i]
        p2 = points[(i + 1) % n]

        def toward(a, b, dist):
            dx, dy = b[0] - a[0], b[1] - a[1]
            ln = (dx * dx + dy * dy) ** 0.5 or 1
            t = min(dist / ln, 0.5)
            return (a[0] + dx * t, a[1] + dy * t)
        a = toward(p1, p0, r)
        b = toward(p1, p2, r)
        d.append(("M" if i == 0 else "L") + f(a[0]) + " " + f(a[1]))
        d.append("Q" + f(p1[0]) + " " + f(p1[1]) + " " + f(b[0]) + " " + f(b[1]))
    return " ".join(d) + " Z"


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    import math
    out = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def gloss(x, y, w, h, r, opacity=0.35):
    """Top highlight band of a rounded face: the light comes from the top left."""
    return rect(x, y, w, h, r, fill=WHITE, stroke=None, sw=0, opacity=opacity)
