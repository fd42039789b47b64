// Paints the game's pictures from signed-distance shapes with one pixel of smoothing, so
// edges stay clean at any window scale. Shapes are described in a square of [-1, 1] with
// y pointing down; nine-slice pictures (panels, buttons, fields) are described in pixels.
#include "scene/ArtPainter.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace zel {

namespace {

// Turns a picture's name into pixels. ArtPainter::Paint picks a painter by name; the painter makes
// a Canvas, lays shapes on it from back to front and calls Finish, which converts the result to an
// ArtImage. A shape is a function from a point to a signed distance, negative inside and zero on
// its edge, so shapes combine with min and max and the same number drives both edge smoothing and
// rim shading. Layers share the canvas's pixels and its clip box, so their order matters and a
// clip stays in force until lifted. FindSpec answers for the same names as Paint, except the
// "#overlay" ones.
struct P {
    float x = 0, y = 0;
};
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P operator*(P a, float s) { return {a.x * s, a.y * s}; }
float Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
float Len(P a) { return std::sqrt(Dot(a, a)); }
float Clamp01(float v) { return std::min(1.f, std::max(0.f, v)); }
// A smoothstep from 0 at e0 to 1 at e1. The edges may be given in falling order, which reverses
// the ramp (Trophy does so), but they must differ or this divides by zero.
float Smooth(float e0, float e1, float v) {
    const float t = Clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

float Circle(P p, P c, float r) { return Len(p - c) - r; }
float Box(P p, P c, P half, float r) {
    const P q{std::fabs(p.x - c.x) - half.x + r, std::fabs(p.y - c.y) - half.y + r};
    const P m{std::max(q.x, 0.f), std::max(q.y, 0.f)};
    return Len(m) + std::min(std::max(q.x, q.y), 0.f) - r;
}
// A line with round ends of radius r. The clamp holds the nearest point between a and b; the two
// must differ, as the division is by their squared distance.
float Segment(P p, P a, P b, float r) {
    const P pa = p - a, ba = b - a;
    const float h = Clamp01(Dot(pa, ba) / Dot(ba, ba));
    return Len(pa - ba * h) - r;
}
float Ring(P p, P c, float r, float halfThickness) { return std::fabs(Len(p - c) - r) - halfThickness; }
// Distance to the nearest edge, kept squared until the end so that one root is enough. The points
// may run either way round, but two neighbours must not coincide, as each edge's squared length is
// a divisor.
template <std::size_t N>
float Polygon(P p, const P (&v)[N]) {
    float d = Dot(p - v[0], p - v[0]);
    float s = 1;
    for (std::size_t i = 0, j = N - 1; i < N; j = i, ++i) {
        const P e = v[j] - v[i], w = p - v[i];
        const P b = w - e * Clamp01(Dot(w, e) / Dot(e, e));
        d = std::min(d, Dot(b, b));
        // Each edge crossed by a level ray from p flips the sign, so an odd number of crossings
        // means inside. The test takes one end of the edge with >= and the other with <, so a
        // corner exactly level with p is not counted twice.
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// Combined distances are exact in sign but not in depth: where two parts overlap, the result is
// the depth in one part, not the distance to the joint outline. Shading that reads -d can
// therefore show the joins.
float Union(float a, float b) { return std::min(a, b); }
// Takes b away from a: negating b swaps its inside and outside.
float Cut(float a, float b) { return std::max(a, -b); }
float Both(float a, float b) { return std::max(a, b); }

// Premultiplied RGBA floats; layers composite over what is there.
struct Canvas {
    int w, h;
    float unit;  // shape units per pixel
    P origin;    // shape coordinates of pixel (0, 0)'s centre
    std::vector<float> px;

    // The picture starts fully transparent, and the clip box starts as the whole picture.
    Canvas(int w_, int h_, float unit_, P origin_)
        : w(w_), h(h_), unit(unit_), origin(origin_), px(w_ * h_ * 4, 0.f), x1(w_), y1(h_) {}

    P At(int x, int y) const { return {origin.x + x * unit, origin.y + y * unit}; }

    // Limits the following layers to the pixels of a shape-space box (a small shape on a
    // large picture need not visit every pixel); ClipAll() lifts the limit.
    void ClipTo(P lo, P hi) {
        // The box gets at least a pixel of margin on each side so that smoothed edges are not cut
        // off, and is then held within the picture. An edge with `soft` above 4 reaches more than
        // two pixels out and could be cut.
        x0 = std::max(0, static_cast<int>(std::floor((lo.x - origin.x) / unit)) - 1);
        y0 = std::max(0, static_cast<int>(std::floor((lo.y - origin.y) / unit)) - 1);
        x1 = std::min(w, static_cast<int>(std::ceil((hi.x - origin.x) / unit)) + 2);
        y1 = std::min(h, static_cast<int>(std::ceil((hi.y - origin.y) / unit)) + 2);
    }
    void ClipAll() { x0 = y0 = 0, x1 = w, y1 = h; }
    // The clip box in pixels; x1 and y1 are one past the last pixel visited.
    int x0 = 0, y0 = 0, x1, y1;

    // Paints a shape whose colour may vary per point. `soft` widens the edge (pixels).
    template <class Sd, class Shade>
    void Layer(Sd sd, Shade shade, float alpha = 1, float soft = 1) {
        // The width of the edge ramp in shape units, which keeps it the same number of pixels at
        // any picture size.
        const float edge = unit * soft;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const P p = At(x, y);
                const float d = sd(p);
                // The ramp is centred on the outline: a point on it gets half cover, full cover
                // comes half a ramp inside and none half a ramp outside. On a 128-pixel square
                // with soft 1, that is 0.0078 either way.
                const float cov = Clamp01(0.5f - d / edge) * alpha;
                if (cov <= 0) continue;
                float r, g, b;
                shade(p, d, r, g, b);
                float* o = &px[(y * w + x) * 4];
                // The shade gives a plain colour, which is multiplied by its cover here; what lies
                // beneath keeps the remaining 1 - cov. The stored colours stay premultiplied,
                // which Finish relies on.
                o[0] = r * cov + o[0] * (1 - cov);
                o[1] = g * cov + o[1] * (1 - cov);
                o[2] = b * cov + o[2] * (1 - cov);
                o[3] = cov + o[3] * (1 - cov);
            }
    }
    template <class Sd>
    void Fill(Sd sd, float grey, float alpha = 1, float soft = 1) {
        Layer(sd, [grey](P, float, float& r, float& g, float& b) { r = g = b = grey; }, alpha, soft);
    }
    // A soft dark shadow of a shape, moved down by `drop` shape units.
    template <class Sd>
    void Shadow(Sd sd, float drop, float alpha, float soft) {
        // Looking the shape up `drop` higher moves its image lower, as y points down. Call this
        // before the shape's own layer, or the shadow would lie on top of it.
        Fill([&](P p) { return sd(P{p.x, p.y - drop}); }, 0.f, alpha, soft);
    }

    // Divides the alpha back out, so a smoothed edge keeps its full colour: a stored red of 0.4 at
    // alpha 0.5 becomes 0.8, byte 204, with only the alpha byte halved.
    ArtImage Finish(float fringe = 1.f) const {
        ArtImage img;
        img.width = w;
        img.height = h;
        img.pixels.resize(static_cast<std::size_t>(w) * h);
        for (int i = 0; i < w * h; ++i) {
            const float a = px[i * 4 + 3];
            // Clear pixels have no colour to recover, so they take `fringe`. White there keeps a
            // scaled picture from blending dark specks into its edges, and the threshold avoids
            // dividing by almost nothing.
            float r = fringe, g = fringe, b = fringe;
            if (a > 1e-4f) r = px[i * 4] / a, g = px[i * 4 + 1] / a, b = px[i * 4 + 2] / a;
            // Unsigned on purpose: an alpha of 255 shifted up by 24 would not fit a signed int.
            // The order in memory described below holds on a little-endian machine.
            auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(Clamp01(v) * 255)); };
            // Bytes in memory: R, G, B, A.
            img.pixels[i] = byte(r) | byte(g) << 8 | byte(b) << 16 | byte(a) << 24;
        }
        return img;
    }
};

// Places the outer pixel centres half a pixel inside the square: at 128 pixels the unit is
// 0.015625 and the centres run from -0.9922 to 0.9922.
Canvas Square(int s) { return Canvas(s, s, 2.f / s, {-1 + 1.f / s, -1 + 1.f / s}); }

// Outward normal of a shape at p, by central differences.
template <class Sd>
P Normal(Sd sd, P p) {
    // The step is in shape units. The differences need no division by it, since only their
    // direction is kept.
    const float e = 0.01f;
    P n{sd(P{p.x + e, p.y}) - sd(P{p.x - e, p.y}), sd(P{p.x, p.y + e}) - sd(P{p.x, p.y - e})};
    const float l = Len(n);
    // At the middle of a symmetric shape opposite samples are equal and the length is zero; the
    // zero vector then means no light or shade instead of a division by zero.
    return l > 0 ? n * (1 / l) : P{0, 0};
}

// Of unit length, so its dot product with a normal runs from -1 to 1: about 0.71 on a top or left
// edge, -0.71 on a bottom or right one.
const P kLight{-0.7071f, -0.7071f};  // towards the light: up and to the left

// ---- Board pieces ---------------------------------------------------------------------

ArtImage Block(int s) {
    Canvas c = Square(s);
    auto sd = [](P p) { return Box(p, {0, 0}, {0.92f, 0.92f}, 0.28f); };
    c.Layer(sd, [&](P p, float d, float& r, float& g, float& b) {
        const float inside = -d;
        const float rim = 1 - Smooth(0.f, 0.2f, inside);
        const float lit = Dot(Normal(sd, p), kLight);
        // A base tone, a slight fall towards the bottom right, and a bevel that fades out 0.2
        // inside the edge. Halfway through the bevel the rim is 0.5, so the middle of the top edge
        // reaches 1.009, clamped to 1, and the middle of the bottom edge 0.71.
        float v = 0.86f - 0.07f * (p.x + p.y) * 0.5f + rim * 0.34f * lit;
        if (inside < 1.5f * c.unit) v *= 0.82f;  // a crisp outline against the board
        r = g = b = Clamp01(v);
    });
    return c.Finish();
}

// Painted as a picture of its own in the same square as Block, so its highlights line up with that
// face when one is drawn over the other. Move them together if the block's shape changes.
ArtImage BlockShine(int s) {
    Canvas c = Square(s);
    auto face = [](P p) { return Box(p, {0, 0}, {0.72f, 0.72f}, 0.18f); };
    // A faint gloss over the upper half, then a bright streak and a spot at top left.
    c.Fill([&](P p) { return Both(face(p), p.y + 0.05f); }, 1.f, 0.10f, 6);
    c.Fill([](P p) { return Segment(p, {-0.42f, -0.70f}, {0.30f, -0.70f}, 0.05f); }, 1.f, 0.45f, 2);
    c.Fill([](P p) { return Circle(p, {-0.56f, -0.52f}, 0.11f); }, 1.f, 0.85f, 1.5f);
    return c.Finish();
}

ArtImage Cell(int s) {
    Canvas c = Square(s);
    auto sd = [](P p) { return Box(p, {0, 0}, {0.9f, 0.9f}, 0.22f); };
    c.Layer(sd, [&](P p, float d, float& r, float& g, float& b) {
        const float rim = 1 - Smooth(0.f, 0.22f, -d);
        // The minus sign makes the hollow. Halfway through the rim, the top edge comes out at
        // about 0.75 and the bottom one at about 0.97, the reverse of Block.
        const float lit = Dot(Normal(sd, p), kLight);
        // Sunk into the board: the edge facing the light is in shadow, the far one catches it.
        const float v = 0.86f - rim * 0.30f * lit;
        r = g = b = Clamp01(v);
    });
    return c.Finish();
}

ArtImage Glow(int s) {
    Canvas c = Square(s);
    auto sd = [](P p) { return Box(p, {0, 0}, {0.86f, 0.86f}, 0.26f); };
    // Subtracting from a distance grows the shape, here by 0.1 on every side, and the ten-pixel
    // edge turns it into a halo. The body and the rim follow so that they lie over it.
    c.Fill([&](P p) { return sd(p) - 0.1f; }, 1.f, 0.35f, 10);
    c.Layer(sd, [](P, float, float& r, float& g, float& b) { r = g = b = 1; }, 0.55f);
    // A band along the inside of the outline: the value is negative just where sd lies between
    // -0.1 and 0.
    c.Fill([&](P p) { return std::fabs(sd(p) + 0.05f) - 0.05f; }, 1.f, 0.9f);
    return c.Finish();
}

// ---- Nine-slice pictures: a rounded rectangle whose corner radius is `k` pixels -------

Canvas SliceCanvas(int k) {
    // Two corners and two middle pixels each way; k = 44 gives a 90-pixel picture. One unit is one
    // pixel here, so distances in these painters are pixel counts.
    const int t = 2 * k + 2;
    return Canvas(t, t, 1.f, {0.5f, 0.5f});
}
// The inset comes off the radius as well as the size, so inner and outer outlines stay parallel
// round the corners. It must not exceed k, or the radius turns negative.
float SliceShape(P p, int k, float inset = 0) {
    const float t = 2.f * k + 2;
    return Box(p, {t / 2, t / 2}, {t / 2 - inset, t / 2 - inset}, k - inset);
}

ArtImage Panel(int k) {
    Canvas c = SliceCanvas(k);
    // The outermost pixel centres lie half a pixel inside the edge. At k = 4 a tenth would be 0.4
    // and the border would vanish; the floor of 1.5 keeps one row of it.
    const float border = std::max(1.5f, k * 0.10f);
    c.Layer([&](P p) { return SliceShape(p, k); },
            [&](P, float d, float& r, float& g, float& b) { r = g = b = -d < border ? 1.f : 0.86f; });
    ArtImage img = c.Finish();
    img.fit = ArtFit::NineSlice;
    img.corner = k;
    return img;
}

ArtImage Button(int k) {
    Canvas c = SliceCanvas(k);
    const float t = 2.f * k + 2;
    // Less than k, so the lip lies wholly in the bottom corner rows and keeps its height when the
    // middle is stretched. With k = 25 the picture is 52 pixels high and the lip takes the last
    // six rows.
    const float lip = k * 0.24f;
    c.Layer([&](P p) { return SliceShape(p, k); },
            [&](P p, float d, float& r, float& g, float& b) {
                float v = 0.9f;
                if (p.y < t * 0.5f && -d > k * 0.12f) v = 1.f;  // lit upper face
                if (p.y > t - lip) v = 0.58f;                    // the pressable edge below
                r = g = b = v;
            });
    ArtImage img = c.Finish();
    img.fit = ArtFit::NineSlice;
    img.corner = k;
    return img;
}

ArtImage Field(int k) {
    Canvas c = SliceCanvas(k);
    const float border = std::max(1.5f, k * 0.12f);
    c.Layer([&](P p) { return SliceShape(p, k); },
            [&](P p, float d, float& r, float& g, float& b) {
                float v = 1.f;
                // The gradient ends at 0.6 of the corner, so it too stays out of the stretched
                // middle. The border is tested after it and so wins where both apply.
                if (p.y < k * 0.6f) v = 0.93f + 0.07f * (p.y / (k * 0.6f));  // shade under the top edge
                if (-d < border) v = 0.7f;
                r = g = b = v;
            });
    ArtImage img = c.Finish();
    img.fit = ArtFit::NineSlice;
    img.corner = k;
    return img;
}

// The keyboard's focus ring: a bright rounded outline, hollow so the control shows through.
ArtImage FocusOutline(int k) {
    Canvas c = SliceCanvas(k);
    // Paint never passes a k below 4, so even the three-pixel floor leaves the inner outline a
    // positive radius.
    const float thickness = std::max(3.f, k * 0.32f);
    c.Fill([&](P p) { return Cut(SliceShape(p, k), SliceShape(p, k, thickness)); }, 1.f);
    ArtImage img = c.Finish();
    img.fit = ArtFit::NineSlice;
    img.corner = k;
    return img;
}

// Opaque white written straight into the pixels, with no shape and so no smoothed edge. The size
// is fixed, whatever Paint is asked for.
ArtImage Flat() {
    Canvas c(4, 4, 1, {0, 0});
    std::fill(c.px.begin(), c.px.end(), 1.f);
    return c.Finish();
}

// ---- Pictures -----------------------------------------------------------------------

float HeartSd(P p) {
    // Heart with its tip at the bottom, lobes up, centred in the square.
    const float k = 1.3f;
    // Folds the right half onto the left, turns y upwards and scales by k. The tip, at q = (0, 0),
    // lands at y = 0.715 and the top of the lobes at about -0.72, which centres the heart.
    const P q{std::fabs(p.x) / k, -p.y / k + 0.55f};
    float d;
    // Above this diagonal the outline is the arc of a lobe. Below it, the nearest point is either
    // the notch at (0, 1) or the straight side along q.x = q.y, and the sign tells which side of
    // that line p is on.
    if (q.y + q.x > 1) {
        d = Len(q - P{0.25f, 0.75f}) - std::sqrt(2.f) / 4;
    } else {
        const P a = q - P{0, 1};
        const float m = 0.5f * std::max(q.x + q.y, 0.f);
        const P b = q - P{m, m};
        d = std::sqrt(std::min(Dot(a, a), Dot(b, b))) * (q.x - q.y > 0 ? 1.f : -1.f);
    }
    // Undoes the scaling of q. Without it distances would come out 1.3 times too small and edges
    // 1.3 times too soft.
    return d * k;
}

ArtImage Heart(int s) {
    Canvas c = Square(s);
    c.Shadow(HeartSd, 0.06f, 0.3f, 3);
    c.Layer(HeartSd, [](P p, float d, float& r, float& g, float& b) {
        const float rim = 1 - Smooth(0.f, 0.14f, -d);
        const float v = 0.95f - 0.12f * (p.x + p.y) * 0.5f - rim * 0.12f;
        r = g = b = Clamp01(v);
    });
    return c.Finish();
}

// Uses the same square as Heart, so the spots fall on its left lobe; they need moving if HeartSd
// changes.
ArtImage HeartShine(int s) {
    Canvas c = Square(s);
    c.Fill([](P p) { return Circle(p, {-0.36f, -0.42f}, 0.10f); }, 1.f, 0.8f, 1.5f);
    c.Fill([](P p) { return Segment(p, {-0.58f, -0.22f}, {-0.5f, 0.0f}, 0.04f); }, 1.f, 0.5f, 1.5f);
    return c.Finish();
}

float HandSd(P p) {
    float d = Segment(p, {-0.12f, -0.8f}, {-0.12f, 0.05f}, 0.16f);                   // index finger
    d = Union(d, Box(p, {0.1f, 0.44f}, {0.36f, 0.38f}, 0.22f));                       // palm
    d = Union(d, Segment(p, {0.08f, 0.08f}, {0.40f, 0.10f}, 0.14f));                  // folded fingers
    d = Union(d, Segment(p, {0.10f, 0.32f}, {0.44f, 0.33f}, 0.14f));
    d = Union(d, Segment(p, {0.10f, 0.56f}, {0.40f, 0.56f}, 0.13f));
    d = Union(d, Segment(p, {-0.30f, 0.50f}, {-0.50f, 0.16f}, 0.13f));                // thumb
    return d;
}

ArtImage Hand(int s) {
    Canvas c = Square(s);
    c.Shadow(HandSd, 0.05f, 0.3f, 3);
    // The hand grown by 0.05, painted before the face, which covers all but its outer band.
    c.Fill([](P p) { return HandSd(p) - 0.05f; }, 0.3f);  // outline
    c.Layer(HandSd, [](P p, float d, float& r, float& g, float& b) {
        const float rim = 1 - Smooth(0.f, 0.12f, -d);
        const float v = 1.f - rim * 0.12f - 0.05f * p.y;
        r = g = b = Clamp01(v);
    });
    // Creases between the folded fingers.
    c.Fill([](P p) { return Union(Segment(p, {0.14f, 0.21f}, {0.48f, 0.21f}, 0.012f),
                                  Segment(p, {0.14f, 0.45f}, {0.48f, 0.45f}, 0.012f)); },
           0.55f);
    c.Fill([](P p) { return Segment(p, {-0.20f, -0.62f}, {-0.04f, -0.62f}, 0.012f); }, 0.7f);  // nail line
    return c.Finish();
}

float TrophySd(P p) {
    // The cup is a box for the upper part and the lower half of a disc: -(p.y + 0.38) is negative
    // only below y = -0.38. The handles are cut in the same way to the halves of their rings
    // outside the cup.
    float bowl = Union(Box(p, {0, -0.56f}, {0.52f, 0.2f}, 0.04f),
                       Both(Circle(p, {0, -0.38f}, 0.52f), -(p.y + 0.38f)));
    bowl = Union(bowl, Both(Ring(p, {-0.52f, -0.42f}, 0.22f, 0.065f), p.x + 0.52f));  // handles
    bowl = Union(bowl, Both(Ring(p, {0.52f, -0.42f}, 0.22f, 0.065f), 0.52f - p.x));
    bowl = Union(bowl, Box(p, {0, 0.34f}, {0.09f, 0.22f}, 0.02f));   // stem
    bowl = Union(bowl, Box(p, {0, 0.62f}, {0.32f, 0.09f}, 0.04f));   // collar
    bowl = Union(bowl, Box(p, {0, 0.80f}, {0.46f, 0.10f}, 0.05f));   // plinth
    return bowl;
}

ArtImage Trophy(int s) {
    Canvas c = Square(s);
    c.Shadow(TrophySd, 0.05f, 0.3f, 3);
    c.Layer(TrophySd, [](P p, float d, float& r, float& g, float& b) {
        // The edges are in falling order, so the tone is 1 left of x = -0.3 and sinks to 0.88
        // right of x = 0.2.
        float v = 0.88f + 0.12f * Smooth(0.2f, -0.3f, p.x);
        // Darkens a band along the outline. As a union keeps only the depth within one part, it
        // also draws a line where two parts barely overlap, as across the cup near y = -0.37.
        if (-d < 0.035f) v = 0.7f;
        r = g = b = v;
    });
    return c.Finish();
}

ArtImage TrophyShine(int s) {
    Canvas c = Square(s);
    c.Fill([](P p) { return Segment(p, {-0.30f, -0.62f}, {-0.26f, -0.22f}, 0.05f); }, 1.f, 0.7f, 1.5f);
    // A star on the cup.
    P star[10];
    for (int i = 0; i < 10; ++i) {
        // Starts at -90 degrees, which is up as y points down, and steps by 36 degrees. Even
        // points are tips and odd ones notches; the first tip lies at (0.06, -0.64).
        const float a = -1.5708f + i * 3.14159265f / 5;
        const float r = (i % 2 == 0) ? 0.2f : 0.085f;
        star[i] = {r * std::cos(a) + 0.06f, r * std::sin(a) - 0.44f};
    }
    c.Fill([&](P p) { return Polygon(p, star); }, 1.f, 0.9f);
    return c.Finish();
}

ArtImage Spinner(int s) {
    Canvas c = Square(s);
    c.Layer([](P p) { return Ring(p, {0, 0}, 0.72f, 0.13f); },
            [](P, float, float& r, float& g, float& b) { r = g = b = 1; });
    // Fade the ring's alpha around the circle so a turning spinner shows a tail.
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const P p = c.At(x, y);
            const float a = std::atan2(p.y, p.x);  // -pi .. pi
            const float t = 0.12f + 0.88f * ((a + 3.14159265f) / 6.2831853f);
            // All four channels are scaled because the colours are premultiplied. Scaling alpha
            // alone would leave Finish dividing by too small a number; this way the ring stays
            // white and only its alpha fades.
            for (int k = 0; k < 4; ++k) c.px[(y * c.w + x) * 4 + k] *= t;
        }
    c.Fill([](P p) { return Circle(p, {0.72f, 0.f}, 0.13f); }, 1.f);  // the bright head
    return c.Finish();
}

// Paints one shaded block in a colour into a canvas, for the logo.
void LogoBlock(Canvas& c, P centre, float half, float r, float g, float b) {
    auto sd = [=](P p) { return Box(p, centre, {half, half}, half * 0.3f); };
    // Each block fills a small part of the logo: at 420 pixels, a patch about 125 pixels square.
    // The clip saves working out distances and normals for the rest.
    c.ClipTo({centre.x - half, centre.y - half}, {centre.x + half, centre.y + half});
    c.Layer(sd, [&](P p, float d, float& ro, float& go, float& bo) {
        const float rim = 1 - Smooth(0.f, half * 0.22f, -d);
        const float lit = Dot(Normal(sd, p), kLight);
        const float v = Clamp01(0.9f + rim * 0.35f * lit);
        ro = r * v, go = g * v, bo = b * v;
    });
    c.Fill([=](P p) { return Circle(p, {centre.x - half * 0.55f, centre.y - half * 0.55f}, half * 0.13f); }, 1.f, 0.85f);
    // The canvas belongs to the caller, so the limit must be lifted or whatever is painted next
    // would be cut to this block.
    c.ClipAll();
}

ArtImage Logo(int s) {
    Canvas c = Square(s);
    // A "Z" of seven blocks in the game's colours.
    const float cols[7][3] = {{0.92f, 0.28f, 0.28f}, {1.f, 0.59f, 0.16f}, {0.98f, 0.8f, 0.18f}, {0.38f, 0.79f, 0.33f},
                              {0.26f, 0.52f, 0.96f}, {0.63f, 0.37f, 0.9f},  {1.f, 0.43f, 0.75f}};
    const int cells[7][2] = {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {0, 2}, {1, 2}, {2, 2}};
    // One shadow for the whole letter, laid before the blocks, so that no block casts a shadow on
    // its neighbour.
    c.Shadow([](P p) { return Union(Union(Box(p, {0, -0.62f}, {0.94f, 0.3f}, 0.1f), Box(p, {0, 0}, {0.3f, 0.3f}, 0.1f)),
                                    Box(p, {0, 0.62f}, {0.94f, 0.3f}, 0.1f)); },
             0.05f, 0.35f, 4);
    for (int i = 0; i < 7; ++i) {
        // Cells are column and row. Cell (1, 2) is centred at (0, 0.63); blocks 0.58 wide at a
        // spacing of 0.63 leave a gap of 0.05.
        const P centre{-0.63f + cells[i][0] * 0.63f, -0.63f + cells[i][1] * 0.63f};
        LogoBlock(c, centre, 0.29f, cols[i][0], cols[i][1], cols[i][2]);
    }
    return c.Finish();
}

// ---- Icons --------------------------------------------------------------------------

float SpeakerSd(P p) {
    const P v[6] = {{-0.8f, -0.24f}, {-0.42f, -0.24f}, {-0.02f, -0.62f}, {-0.02f, 0.62f}, {-0.42f, 0.24f}, {-0.8f, 0.24f}};
    // Taking 0.04 off the distance grows the outline by that much and rounds its corners. The
    // other polygon icons use the same trick.
    return Polygon(p, v) - 0.04f;
}
float NotesSd(P p) {
    float d = Circle(p, {-0.40f, 0.50f}, 0.21f);
    d = Union(d, Circle(p, {0.44f, 0.36f}, 0.21f));
    d = Union(d, Box(p, {-0.245f, -0.04f}, {0.055f, 0.54f}, 0.02f));
    d = Union(d, Box(p, {0.595f, -0.18f}, {0.055f, 0.54f}, 0.02f));
    const P beam[4] = {{-0.30f, -0.58f}, {0.65f, -0.72f}, {0.65f, -0.48f}, {-0.30f, -0.34f}};
    return Union(d, Polygon(p, beam));
}
// A wedge with its point at (from, 0), opening to the right. `degrees` is measured from the axis
// to one side, so 48 spans 96 degrees in all.
float Cone(P p, float from, float degrees) {
    const float a = degrees * 3.14159265f / 180;
    return std::fabs(p.y) * std::cos(a) - (p.x - from) * std::sin(a);
}

// The distance for the named icon, or 1e9 for a name it does not know. FindSpec and Paint test for
// that value to decide whether an icon exists, so a new branch here is enough to add one. The name
// is compared again for each point sampled.
float IconSd(const std::string& art, P p) {
    if (art == "icon_pause")
        return Union(Box(p, {-0.28f, 0}, {0.14f, 0.56f}, 0.08f), Box(p, {0.28f, 0}, {0.14f, 0.56f}, 0.08f));
    if (art == "icon_play") {
        const P v[3] = {{-0.34f, -0.52f}, {0.56f, 0}, {-0.34f, 0.52f}};
        return Polygon(p, v) - 0.1f;
    }
    if (art == "icon_music_on") return NotesSd(p);
    if (art == "icon_music_off") {
        const float slash = Segment(p, {-0.72f, -0.72f}, {0.72f, 0.72f}, 0.07f);
        // The notes are first cut back 0.09 beyond the slash, then the slash is added, so a clear
        // gap parts the two.
        return Union(Cut(NotesSd(p), slash - 0.09f), slash);
    }
    if (art == "icon_sound_on") {
        float waves = Union(Ring(p, {-0.05f, 0}, 0.36f, 0.065f), Ring(p, {-0.05f, 0}, 0.64f, 0.065f));
        // The rings share their centre with the wedge's point, so what remains is arcs facing
        // right; the next line drops whatever lies left of x = 0.12, towards the speaker.
        waves = Both(waves, Cone(p, -0.05f, 48));
        waves = Both(waves, 0.12f - p.x);
        return Union(SpeakerSd(p), waves);
    }
    if (art == "icon_sound_off")
        return Union(SpeakerSd(p), Union(Segment(p, {0.22f, -0.26f}, {0.74f, 0.26f}, 0.07f),
                                         Segment(p, {0.22f, 0.26f}, {0.74f, -0.26f}, 0.07f)));
    if (art == "icon_home") {
        const P roof[3] = {{-0.66f, -0.06f}, {0, -0.68f}, {0.66f, -0.06f}};
        float d = Polygon(p, roof) - 0.1f;
        d = Union(d, Box(p, {0, 0.34f}, {0.5f, 0.40f}, 0.08f));
        d = Union(d, Box(p, {0.42f, -0.5f}, {0.09f, 0.2f}, 0.02f));  // chimney
        // Cut last, so the doorway goes through all that was joined before. It reaches y = 0.76,
        // just past the wall's foot at 0.74, and so is open at the bottom.
        return Cut(d, Box(p, {0, 0.52f}, {0.14f, 0.24f}, 0.06f));
    }
    if (art == "icon_replay") {
        const float r = 0.54f;
        float ring = Ring(p, {0, 0}, r, 0.09f);
        // A gap at the top right, measured as an arc length so its ends are smooth.
        const float a = std::atan2(p.y, p.x) * 180 / 3.14159265f;
        const float g0 = -100, g1 = -40;
        float gap;
        // Negative inside the gap, like any shape: at -70 degrees it is -30. Far from the gap the
        // value ignores the wrap at 180 degrees, which does no harm as only its sign matters
        // there.
        if (a > g0 && a < g1)
            gap = -std::min(a - g0, g1 - a);
        else
            gap = std::min(std::fabs(a - g0), std::fabs(a - g1));
        // Degrees become length along the ring, about 0.0094 each, to match the units of the
        // ring's distance before the two are combined.
        gap = gap * 3.14159265f / 180 * r;
        ring = Both(ring, -gap);
        const float t = g0 * 3.14159265f / 180;
        const P end{r * std::cos(t), r * std::sin(t)};
        const P tangent{-std::sin(t), std::cos(t)};
        const P radial{std::cos(t), std::sin(t)};
        // Arrowhead at the end of the arc, pointing the way it turns (clockwise).
        const P head[3] = {end + radial * 0.27f, end + tangent * -0.3f, end + radial * -0.27f};
        return Union(ring, Polygon(p, head) - 0.02f);
    }
    if (art == "icon_rank")
        return Union(Union(Box(p, {-0.52f, 0.30f}, {0.18f, 0.40f}, 0.06f), Box(p, {0, 0}, {0.18f, 0.70f}, 0.06f)),
                     Box(p, {0.52f, 0.44f}, {0.18f, 0.26f}, 0.06f));
    if (art == "icon_star") {
        P v[10];
        for (int i = 0; i < 10; ++i) {
            const float a = -1.5708f + i * 3.14159265f / 5;
            const float rr = (i % 2 == 0) ? 0.86f : 0.36f;
            // The star's tips reach 0.86 up but only 0.70 down, so the shift of 0.08 balances it
            // at about -0.78 and 0.78.
            v[i] = {rr * std::cos(a), rr * std::sin(a) + 0.08f};
        }
        return Polygon(p, v) - 0.04f;
    }
    if (art == "icon_gear") {
        // A wheel with eight teeth and a hole: the settings.
        float d = Circle(p, {0, 0}, 0.58f);
        for (int k = 0; k < 8; ++k) {
            const float a = k * 3.14159265f / 4;
            const float c = std::cos(a), s = std::sin(a);
            // Turns the point back by the tooth's angle, so one box on the x axis serves all
            // eight. For k = 2 the point (0, 0.72) becomes (0.72, 0), the middle of the tooth.
            // Teeth begin at 0.52, inside the wheel's 0.58, so no gap shows.
            const P q{c * p.x + s * p.y, -s * p.x + c * p.y};
            d = Union(d, Box(q, {0.72f, 0}, {0.2f, 0.15f}, 0.04f));
        }
        return Cut(d, Circle(p, {0, 0}, 0.24f));
    }
    if (art == "icon_close")
        return Union(Segment(p, {-0.5f, -0.5f}, {0.5f, 0.5f}, 0.13f), Segment(p, {-0.5f, 0.5f}, {0.5f, -0.5f}, 0.13f));
    if (art == "icon_crown") {
        const P v[7] = {{-0.74f, 0.42f}, {-0.78f, -0.34f}, {-0.38f, 0.02f}, {0, -0.5f},
                        {0.38f, 0.02f},  {0.78f, -0.34f},  {0.74f, 0.42f}};
        float d = Polygon(p, v) - 0.03f;
        d = Union(d, Circle(p, {-0.8f, -0.44f}, 0.11f));
        d = Union(d, Circle(p, {0, -0.62f}, 0.11f));
        d = Union(d, Circle(p, {0.8f, -0.44f}, 0.11f));
        return Union(d, Box(p, {0, 0.6f}, {0.76f, 0.11f}, 0.04f));
    }
    return 1e9f;
}

// ---- Colour marks: one simple symbol per palette colour, drawn over the block ----------

// The symbol of palette colour `index` (red, green, blue, yellow, purple, orange, pink,
// jade): dot, triangle, two upright bars, plus, square frame, cross, ring, two flat bars. Each keeps well
// inside the block's face and differs from the others in outline, not only in size, so
// they stay apart at the tray's size and in grey.
float MarkSd(int index, P p) {
    switch (index) {
        case 0: return Circle(p, {0, 0}, 0.38f);
        case 1: {
            const P v[3] = {{0, -0.46f}, {0.48f, 0.38f}, {-0.48f, 0.38f}};
            return Polygon(p, v);
        }
        case 2: return Union(Box(p, {-0.2f, 0}, {0.1f, 0.42f}, 0.02f), Box(p, {0.2f, 0}, {0.1f, 0.42f}, 0.02f));
        case 3: return Union(Box(p, {0, 0}, {0.44f, 0.13f}, 0.02f), Box(p, {0, 0}, {0.13f, 0.44f}, 0.02f));
        // The absolute value turns the box into its outline, 0.09 to each side: a frame from 0.27
        // to 0.45.
        case 4: return std::fabs(Box(p, {0, 0}, {0.36f, 0.36f}, 0.02f)) - 0.09f;
        case 5:
            return Union(Segment(p, {-0.36f, -0.36f}, {0.36f, 0.36f}, 0.12f),
                         Segment(p, {-0.36f, 0.36f}, {0.36f, -0.36f}, 0.12f));
        case 6: return Ring(p, {0, 0}, 0.28f, 0.1f);
        case 7: return Union(Box(p, {0, -0.2f}, {0.42f, 0.1f}, 0.02f), Box(p, {0, 0.2f}, {0.42f, 0.1f}, 0.02f));
        // So far outside that no pixel gets any cover; an unknown index paints an empty picture.
        default: return 1e9f;
    }
}

// Accepts "mark_" and a single digit from 0 to 7; "mark_8" and "mark_12" give -1. The length is
// tested first, so reading art[5] is within the text. A further mark needs this range widened as
// well as a case in MarkSd.
int MarkIndex(const std::string& art) {
    if (art.size() != 6 || art.rfind("mark_", 0) != 0 || art[5] < '0' || art[5] > '7') return -1;
    return art[5] - '0';
}

ArtImage Mark(int index, int s) {
    Canvas c = Square(s);
    c.Fill([index](P p) { return MarkSd(index, p); }, 1.f);
    return c.Finish();
}

// ---- High-contrast twins ----------------------------------------------------------------

// A board slot as a dark well with a bright rim, so every cell's edge is plain to see.
ArtImage ContrastCell(int s) {
    Canvas c = Square(s);
    auto sd = [](P p) { return Box(p, {0, 0}, {0.9f, 0.9f}, 0.18f); };
    // Only the outer edge is smoothed; the change of tone inside is a hard step. At 128 pixels the
    // rim is about nine pixels wide.
    c.Layer(sd, [](P, float d, float& r, float& g, float& b) { r = g = b = -d < 0.14f ? 1.f : 0.16f; });
    return c.Finish();
}

// A panel as a dark face inside a bright rim: on the dark shade of high contrast a dark
// panel alone would have no edge to see. The tint is the rim's colour; the face keeps a
// small share of it.
ArtImage ContrastPanel(int k) {
    Canvas c = SliceCanvas(k);
    const float rim = std::max(2.f, k * 0.09f);
    c.Layer([&](P p) { return SliceShape(p, k); },
            [&](P, float d, float& r, float& g, float& b) { r = g = b = -d < rim ? 1.f : kContrastPanelFace; });
    ArtImage img = c.Finish();
    img.fit = ArtFit::NineSlice;
    img.corner = k;
    return img;
}

// A block with a thick dark outline that parts it from its neighbours and the board.
ArtImage ContrastBlock(int s) {
    Canvas c = Square(s);
    auto sd = [](P p) { return Box(p, {0, 0}, {0.94f, 0.94f}, 0.2f); };
    c.Layer(sd, [](P, float d, float& r, float& g, float& b) { r = g = b = -d < 0.16f ? 0.05f : 1.f; });
    return c.Finish();
}

// The frame drawn over a block that only shows where the held piece would land: a white
// ring inside the block's dark outline, kept off its face by a dark line, so the preview
// is told from placed blocks of any colour without fading it into the black board.
ArtImage PreviewFrame(int s) {
    Canvas c = Square(s);
    auto sd = [](P p) { return Box(p, {0, 0}, {0.94f, 0.94f}, 0.2f); };
    // Only the band between the outline and the face: inside it the block shows through.
    auto band = [&](P p) { return std::max(sd(p) + 0.16f, -(sd(p) + 0.36f)); };
    c.Layer(band, [&](P p, float, float& r, float& g, float& b) { r = g = b = -sd(p) < 0.29f ? 1.f : 0.05f; });
    return c.Finish();
}

ArtImage Icon(const std::string& art, int s) {
    Canvas c = Square(s);
    auto sd = [&](P p) { return IconSd(art, p); };
    c.Shadow(sd, 0.05f, 0.28f, 2.5f);
    if (art == "icon_crown") {
        // The limit of 0.48 falls between the crown's foot at 0.45 and the top of its band at
        // 0.49, so just the band is darkened.
        c.Layer(sd, [](P p, float, float& r, float& g, float& b) { r = g = b = (p.y > 0.48f) ? 0.8f : 1.f; });
        c.Fill([](P p) { return Circle(p, {0, 0.08f}, 0.1f); }, 0.75f);
    } else {
        c.Fill(sd, 1.f);
    }
    return c.Finish();
}

}  // namespace

bool ArtPainter::FindSpec(const std::string& art, ArtSpec& out) const {
    static const std::map<std::string, ArtSpec> specs = {
        {"block", {ArtFit::Stretch, 128, 0, true}},
        {"cell", {ArtFit::Stretch, 128, 0, false}},
        {"glow", {ArtFit::Stretch, 128, 0, false}},
        {"panel", {ArtFit::NineSlice, 0, 44, false}},
        {"button", {ArtFit::NineSlice, 0, -1, false}},
        {"field", {ArtFit::NineSlice, 0, 24, false}},
        {"ring", {ArtFit::NineSlice, 0, 30, false}},
        {"panel_hc", {ArtFit::NineSlice, 0, 44, false}},
        {"cell_hc", {ArtFit::Stretch, 128, 0, false}},
        {"block_hc", {ArtFit::Stretch, 128, 0, false}},
        {"preview_frame_hc", {ArtFit::Stretch, 128, 0, false}},
        {"flat", {ArtFit::Stretch, 4, 0, false}},
        {"heart", {ArtFit::Stretch, 140, 0, true, true}},
        {"hand", {ArtFit::Stretch, 220, 0, false, true}},
        {"trophy", {ArtFit::Stretch, 300, 0, true, true}},
        {"spinner", {ArtFit::Stretch, 120, 0, false, true}},
        {"logo", {ArtFit::Stretch, 420, 0, false, true}},
    };
    auto it = specs.find(art);
    if (it != specs.end()) {
        out = it->second;
        return true;
    }
    if (art.rfind("icon_", 0) == 0 && IconSd(art, {0, 0}) < 1e8f) {
        out = {ArtFit::Stretch, 110, 0, false, true};
        return true;
    }
    if (MarkIndex(art) >= 0) {
        out = {ArtFit::Stretch, 128, 0, false, false};
        return true;
    }
    return false;
}

ArtImage ArtPainter::Paint(const std::string& art, int pixels) const {
    const int s = std::max(4, pixels);
    if (art == "block") return Block(s);
    if (art == "block#overlay") return BlockShine(s);
    if (art == "cell") return Cell(s);
    if (art == "glow") return Glow(s);
    if (art == "panel") return Panel(s);
    if (art == "button") return Button(s);
    if (art == "field") return Field(s);
    if (art == "ring") return FocusOutline(s);
    if (art == "panel_hc") return ContrastPanel(s);
    if (art == "cell_hc") return ContrastCell(s);
    if (art == "block_hc") return ContrastBlock(s);
    if (art == "preview_frame_hc") return PreviewFrame(s);
    if (MarkIndex(art) >= 0) return Mark(MarkIndex(art), s);
    if (art == "flat") return Flat();
    if (art == "heart") return Heart(s);
    if (art == "heart#overlay") return HeartShine(s);
    if (art == "hand") return Hand(s);
    if (art == "trophy") return Trophy(s);
    if (art == "trophy#overlay") return TrophyShine(s);
    if (art == "spinner") return Spinner(s);
    if (art == "logo") return Logo(s);
    if (art.rfind("icon_", 0) == 0 && IconSd(art, {0, 0}) < 1e8f) return Icon(art, s);
    return {};
}

}  // namespace zel
