// Builds a frame's draw list by walking every active canvas through its camera: pictures,
// labels, the text caret and particles in draw order, in screen pixels.
#include "engine/draw.h"

#include <algorithm>
#include <cmath>

#include "engine/TextMetrics.h"
#include "engine/particles.h"
#include "engine/scene.h"

namespace zel {

namespace {

// The lines of a label as plain characters, markup tags dropped.
std::vector<std::u32string> PlainLines(const std::string& text) {
    // Starting with one empty line keeps lines.back() valid and the line count at least 1, even
    // for an empty text.
    std::vector<std::u32string> lines(1);
    bool inTag = false;
    for (char32_t c : DecodeUtf8(text)) {
        // Inside a tag everything up to the next '>' is dropped, line breaks included.
        if (inTag) {
            inTag = c != '>';
        } else if (c == '<') {
            inTag = true;
        } else if (c == '\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(c);
        }
    }
    return lines;
}

float LongestLineEms(const std::vector<std::u32string>& lines, bool bold) {
    float longest = 0;
    for (auto& line : lines) longest = std::max(longest, LineEms(line, bold));
    return longest;
}

}  // namespace

float EstimatedTextEms(const std::string& text, bool bold) { return LongestLineEms(PlainLines(text), bold); }

// Shrinking comes first and cutting second, both measured on the plain lines. A line of 10 ems at
// 40 pixels in a box 300 wide drops to 30 pixels; with a minimum of 32 it stops at 32, where its
// 320 pixels are still too wide, so it is cut.
FittedText FitText(const std::string& text, bool bold, float fontPixels, float minimumPixels, Vec2 box) {
    FittedText out{text, fontPixels, {}};
    std::vector<std::u32string> lines = PlainLines(text);
    const float n = static_cast<float>(lines.size());
    float ems = LongestLineEms(lines, bold);
    if (box.x <= 0 || box.y <= 0) {  // a label without a box of its own is not fitted
        out.size = {ems * fontPixels, n * kLineEms * fontPixels};
        return out;
    }
    // Too wide or too tall: smaller, down to the minimum.
    float px = fontPixels;
    if (ems * px > box.x && ems > 0) px = box.x / ems;
    if (n * kLineEms * px > box.y && box.y > 0) px = std::min(px, box.y / (n * kLineEms));
    // The floor wins over both limits above. It is itself capped at fontPixels, so a large minimum
    // never enlarges a label.
    px = std::max(px, std::min(minimumPixels, fontPixels));
    out.fontPixels = px;
    // Still too wide at the minimum: each line too long keeps what fits and ends in "…".
    // Labels with markup are their own texts (scores, names in colour) and only shrink.
    if (ems * px > box.x + 0.01f && text.find('<') == std::string::npos) {
        // The ellipsis's own width is set aside while characters are dropped from the end, and
        // spaces left there go too, so it follows the last kept word directly.
        const float ellipsis = LineEms(U"\u2026", bold);
        for (auto& line : lines) {
            if (LineEms(line, bold) * px <= box.x) continue;
            while (!line.empty() && (LineEms(line, bold) + ellipsis) * px > box.x) line.pop_back();
            while (!line.empty() && line.back() == U' ') line.pop_back();
            line.push_back(U'\u2026');
        }
        // The text has no '<' here, so its plain lines lack no markup and can be joined back into
        // the label's text.
        std::u32string joined;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            if (k) joined.push_back(U'\n');
            joined += lines[k];
        }
        out.text = EncodeUtf8(joined);
        // Cutting changed the widths, so the longest line is measured again for the size below.
        ems = LongestLineEms(lines, bold);
    }
    out.size = {ems * px, n * kLineEms * px};
    return out;
}

// textSize is not compared either: for a fitted label it follows from text, bold and fontPixels. A
// new field that changes the pixels has to be added here.
bool SameDrawItem(const DrawItem& a, const DrawItem& b) {
    return a.kind == b.kind && a.sprite == b.sprite && a.color == b.color && a.center == b.center &&
           a.size == b.size && a.rotation == b.rotation && a.fontPixels == b.fontPixels && a.align == b.align &&
           a.bold == b.bold && a.text == b.text;
}

namespace {

// Holds references only, so it must not outlive the scene and list it was made with. Items are
// appended to `out` in draw order, later ones on top.
struct Walker {
    const Camera& cam;
    const ViewOptions& view;
    const Language& language;
    int w, h;
    DrawList& out;

    // Fills in the place, size, rotation and source of `item` and leaves the rest alone. The
    // centre is that of the local rectangle, not the object's origin, so an off-centre rectangle
    // lands correctly.
    void Rect(const GameObject& o, DrawItem& item) const {
        float x0, y0, x1, y1;
        o.LocalRect(x0, y0, x1, y1);
        const Affine2 m = o.WorldMatrix();
        const Vec2 c = m.Apply({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f});
        const float ppu = cam.PixelsPerUnit(w, h);
        const Vec2 s = o.LossyScale();
        item.center = cam.WorldToScreen({c.x, c.y, 0}, w, h);
        // The size is taken before rotation, and fabs keeps it positive for a mirrored object: 100
        // units wide at scale -2 and 1.5 pixels per unit gives 300 pixels.
        item.size = {std::fabs((x1 - x0) * s.x) * ppu, std::fabs((y1 - y0) * s.y) * ppu};
        item.rotation = o.WorldRotationZ();
        item.source = &o;
    }

    // An inactive object hides its whole subtree, while a disabled component hides only itself.
    // Components come before children, so children are drawn over their parent.
    void Visit(const GameObject& o) const {
        if (!o.activeInHierarchy()) return;
        for (auto& c : o.components()) {
            if (!c->enabled()) continue;
            if (auto* img = dynamic_cast<const Image*>(c.get())) {
                // Tested before the contrast frame makes the colour opaque, so a fully transparent
                // image stays hidden in high contrast too.
                if (img->color.a <= 0) continue;
                DrawItem item;
                item.kind = DrawItem::Quad;
                item.sprite = img->sprite;
                if (view.highContrast && img->sprite && img->sprite->highContrast) item.sprite = img->sprite->highContrast;
                item.color = img->color;
                // A button that takes no presses is shown dimmed, so the player can tell.
                if (auto* b = o.GetComponent<Button>(); b && !b->interactable)
                    item.color = {item.color.r * 0.55f, item.color.g * 0.55f, item.color.b * 0.6f, item.color.a};
                const bool framed = view.highContrast && img->contrastFrame;
                if (framed) item.color.a = 1;
                Rect(o, item);
                out.items.push_back(item);
                // The item is reused for the layers above the picture: push_back has copied it,
                // and its rectangle still holds. The mark's white replaces the tint, so a dimmed
                // button keeps an undimmed mark.
                if (view.colourMarks && img->sprite && img->sprite->mark) {
                    item.sprite = img->sprite->mark;
                    item.color = Color{1, 1, 1, framed ? 1 : img->color.a};
                    out.items.push_back(item);
                }
                // The frame is added last, over both picture and mark.
                if (framed) {
                    item.sprite = img->contrastFrame;
                    item.color = img->contrastFrame->color;
                    out.items.push_back(item);
                }
            } else if (auto* txt = dynamic_cast<const Text*>(c.get())) {
                if (txt->text.empty()) continue;
                DrawItem item;
                item.kind = DrawItem::Label;
                // Translation, digit grouping and boxes for missing glyphs all come before
                // fitting, since each can change the width that FitText measures.
                std::string shown = txt->translate ? language.Tr(txt->text) : txt->text;
                if (txt->number) shown = language.GroupDigits(shown);
                item.text = WithMissingGlyphsBoxed(shown);
                item.color = txt->color;
                item.align = txt->align;
                item.bold = txt->bold;
                // Sets item.size, which FitText takes below as the box.
                Rect(o, item);
                item.fontPixels = txt->fontSize * std::fabs(o.LossyScale().y) * cam.PixelsPerUnit(w, h);
                // A floor of 0 lets the text shrink as far as the box asks instead of being cut.
                // Otherwise 40 pixels with a minimumScale of 0.5 stop at 20.
                const float least = txt->shrinkToFit ? 0.0f : item.fontPixels * txt->minimumScale;
                FittedText fit = FitText(item.text, txt->bold, item.fontPixels, least, item.size);
                item.text = std::move(fit.text);
                item.fontPixels = fit.fontPixels;
                item.textSize = fit.size;
                out.items.push_back(item);
            } else if (auto* field = dynamic_cast<const InputField*>(c.get())) {
                // May be null: then no hint is shown, and the caret keeps the item's default
                // colour and alignment.
                const Text* label = field->textComponent;
                // An empty field says what it is for, in a paler tone of its text.
                if (field->text.empty() && !field->placeholder.empty() && label && label->gameObject().activeInHierarchy()) {
                    DrawItem hint;
                    hint.kind = DrawItem::Label;
                    hint.text = field->placeholder;
                    hint.color = {label->color.r, label->color.g, label->color.b, label->color.a * 0.45f};
                    hint.align = label->align;
                    // The hint takes the label's rectangle, not the field's, so it appears where
                    // the typed text would.
                    Rect(label->gameObject(), hint);
                    hint.fontPixels = label->fontSize * std::fabs(label->gameObject().LossyScale().y) * cam.PixelsPerUnit(w, h);
                    out.items.push_back(hint);
                }
                if (!field->isFocused()) continue;
                DrawItem item;
                item.kind = DrawItem::Caret;
                Rect(o, item);
                item.text = field->text;
                if (label) {
                    item.align = label->align;
                    item.fontPixels = label->fontSize * std::fabs(o.LossyScale().y) * cam.PixelsPerUnit(w, h);
                    // The caret follows the text where a long text is drawn smaller.
                    if (label->shrinkToFit) {
                        DrawItem shown;
                        Rect(label->gameObject(), shown);
                        const float ems = EstimatedTextEms(field->text, label->bold);
                        // The same width rule as in FitText with no floor: 12 ems at 40 pixels
                        // need 480, so a label 360 wide gives 30.
                        if (ems * item.fontPixels > shown.size.x && ems > 0) item.fontPixels = shown.size.x / ems;
                    }
                    item.color = label->color;
                }
                out.items.push_back(item);
            } else if (auto* ps = dynamic_cast<const ParticleSystem*>(c.get())) {
                const float ppu = cam.PixelsPerUnit(w, h);
                for (auto& p : ps->particles()) {
                    DrawItem item;
                    item.kind = DrawItem::Quad;
                    item.sprite = ps->startFrame;
                    item.color = ps->startFrame ? ps->startFrame->color : Color{};
                    // Replaces the frame colour's own alpha. A quarter through its life a particle
                    // has alpha 0.75 and, below, 1 - 0.6 * 0.25 = 0.85 of its size; at the end it
                    // is clear and at 0.4.
                    item.color.a = 1 - p.age / p.life;
                    // Particle positions are used as world places, without the object's matrix.
                    item.center = cam.WorldToScreen({p.position.x, p.position.y, 0}, w, h);
                    const float shrink = 1 - 0.6f * p.age / p.life;  // bursts fade and shrink away
                    item.size = {p.size * shrink * ppu, p.size * shrink * ppu};
                    item.rotation = p.rotation;
                    item.source = &o;
                    out.items.push_back(item);
                }
            }
        }
        for (auto& ch : o.children()) Visit(*ch);
    }
};

}  // namespace

void BuildDrawList(const Scene& scene, int w, int h, DrawList& out) {
    // Cleared before the camera test, so a scene without a camera gives an empty list, not the
    // last frame's items.
    out.items.clear();
    const Camera* cam = scene.MainCamera();
    if (!cam) return;
    out.clear = cam->background;
    out.language = scene.language().code();
    Walker walker{*cam, scene.view(), scene.language(), w, h, out};
    // A root counts when a Canvas is found in its tree, and is then walked from the root down.
    for (auto& r : scene.roots())
        if (r->GetComponentInChildren<Canvas>()) walker.Visit(*r);
}

}  // namespace zel
