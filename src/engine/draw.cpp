// Builds a frame's draw list by walking every active canvas through its camera: pictures,
// labels, the text caret and particles in draw order, in screen pixels.
#include "engine/draw.h"

#include <algorithm>
#include <cmath>

#include "engine/particles.h"
#include "engine/scene.h"

namespace zel {

float EstimatedTextEms(const std::string& text, bool bold) {
    const float digit = bold ? 0.70f : 0.64f, space = bold ? 0.35f : 0.32f, other = bold ? 0.80f : 0.72f;
    float longest = 0, line = 0;
    bool inTag = false;
    for (unsigned char ch : text) {
        if (inTag) {
            inTag = ch != '>';
        } else if (ch == '<') {
            inTag = true;
        } else if (ch == '\n') {
            longest = std::max(longest, line);
            line = 0;
        } else if ((ch & 0xC0) != 0x80) {  // one per code point
            line += ch >= '0' && ch <= '9' ? digit : ch == ' ' ? space : other;
        }
    }
    return std::max(longest, line);
}

bool SameDrawItem(const DrawItem& a, const DrawItem& b) {
    return a.kind == b.kind && a.sprite == b.sprite && a.color == b.color && a.center == b.center &&
           a.size == b.size && a.rotation == b.rotation && a.fontPixels == b.fontPixels && a.align == b.align &&
           a.bold == b.bold && a.text == b.text;
}

namespace {

struct Walker {
    const Camera& cam;
    const ViewOptions& view;
    int w, h;
    DrawList& out;

    void Rect(const GameObject& o, DrawItem& item) const {
        float x0, y0, x1, y1;
        o.LocalRect(x0, y0, x1, y1);
        const Affine2 m = o.WorldMatrix();
        const Vec2 c = m.Apply({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f});
        const float ppu = cam.PixelsPerUnit(w, h);
        const Vec2 s = o.LossyScale();
        item.center = cam.WorldToScreen({c.x, c.y, 0}, w, h);
        item.size = {std::fabs((x1 - x0) * s.x) * ppu, std::fabs((y1 - y0) * s.y) * ppu};
        item.rotation = o.WorldRotationZ();
        item.source = &o;
    }

    void Visit(const GameObject& o) const {
        if (!o.activeInHierarchy()) return;
        for (auto& c : o.components()) {
            if (!c->enabled()) continue;
            if (auto* img = dynamic_cast<const Image*>(c.get())) {
                if (img->color.a <= 0) continue;
                DrawItem item;
                item.kind = DrawItem::Quad;
                item.sprite = img->sprite;
                if (view.highContrast && img->sprite && img->sprite->highContrast) item.sprite = img->sprite->highContrast;
                item.color = img->color;
                // A button that takes no presses is shown dimmed, so the player can tell.
                if (auto* b = o.GetComponent<Button>(); b && !b->interactable)
                    item.color = {item.color.r * 0.55f, item.color.g * 0.55f, item.color.b * 0.6f, item.color.a};
                Rect(o, item);
                out.items.push_back(item);
                if (view.colourMarks && img->sprite && img->sprite->mark) {
                    item.sprite = img->sprite->mark;
                    item.color = Color{1, 1, 1, img->color.a};
                    out.items.push_back(item);
                }
            } else if (auto* txt = dynamic_cast<const Text*>(c.get())) {
                if (txt->text.empty()) continue;
                DrawItem item;
                item.kind = DrawItem::Label;
                item.text = txt->text;
                item.color = txt->color;
                item.align = txt->align;
                item.bold = txt->bold;
                Rect(o, item);
                item.fontPixels = txt->fontSize * std::fabs(o.LossyScale().y) * cam.PixelsPerUnit(w, h);
                if (txt->shrinkToFit) {
                    const float ems = EstimatedTextEms(txt->text, txt->bold);
                    if (ems * item.fontPixels > item.size.x && ems > 0) item.fontPixels = item.size.x / ems;
                }
                out.items.push_back(item);
            } else if (auto* field = dynamic_cast<const InputField*>(c.get())) {
                const Text* label = field->textComponent;
                // An empty field says what it is for, in a paler tone of its text.
                if (field->text.empty() && !field->placeholder.empty() && label && label->gameObject().activeInHierarchy()) {
                    DrawItem hint;
                    hint.kind = DrawItem::Label;
                    hint.text = field->placeholder;
                    hint.color = {label->color.r, label->color.g, label->color.b, label->color.a * 0.45f};
                    hint.align = label->align;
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
                    item.color.a = 1 - p.age / p.life;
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
    out.items.clear();
    const Camera* cam = scene.MainCamera();
    if (!cam) return;
    out.clear = cam->background;
    Walker walker{*cam, scene.view(), w, h, out};
    for (auto& r : scene.roots())
        if (r->GetComponentInChildren<Canvas>()) walker.Visit(*r);
}

}  // namespace zel
