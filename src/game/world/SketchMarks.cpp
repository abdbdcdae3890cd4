/*
 * Holds a list of sprite marks, builds strips and lettering out of them, measures them and draws
 * them as quads. `AddStrip` and `AddText` both end in `Add`, which notes the new index as changed,
 * as `Edit` does for an old one. `GetWorldBounds` then measures only the noted marks and joins the
 * stored boxes. Measuring and drawing share `Corners`, so the bounds match what is drawn.
 */
#include "world/SketchMarks.h"

#include "engine/core/Reflection.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace folio {

FOLIO_REGISTER(SketchMarks) { type.Base<Renderer>(); }

// A rectangle of zero size counts as a point, not as nothing: joining {0, 0, 0, 0} with {2, 1, 1,
// 1} gives {0, 0, 3, 2}.
Rect Union(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The comparisons are strict, so boxes that only share an edge do not overlap.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

Rect Grown(const Rect& r, float margin) {
    return {r.x - margin, r.y - margin, r.width + 2 * margin, r.height + 2 * margin};
}

// Lays whole frames end to end and cuts the last one. With a frame 1 unit wide, thickness 0.8 and
// a length of 0.9, the pieces are 0.8 and 0.1, the second with `length` 0.125. `thickness` must be
// above 0, since it sets the step of the loop.
int SketchMarks::AddStrip(const std::string& sprite, Vector2 from, Vector2 to, float thickness, Color color) {
    const SpriteFrame* frame = SpriteLibrary::Find(sprite);
    const float total = Vector2::Distance(from, to);
    if (!frame || total <= 0 || frame->size().x <= 0) return 0;
    const Vector2 axis = (to - from) / total;
    // Repeats keep the frame's proportions: a strip drawn thinner repeats more often.
    const float repeat = frame->size().x * thickness;
    int count = 0;
    // The small tolerance keeps rounding in `done` from adding a sliver at the end.
    for (float done = 0; done < total - 1e-4f; done += repeat, ++count) {
        const float piece = std::min(repeat, total - done);
        Add({sprite, from + axis * done, axis, {thickness, thickness}, piece / repeat, color});
    }
    return count;
}

namespace {

std::string LetterFrame(char c) {
    char name[16];
    // The name comes from the byte in hex, 'A' giving letter_41. Without the unsigned cast a byte
    // above 7f could be sign-extended into a longer name.
    std::snprintf(name, sizeof name, "letter_%02x", static_cast<unsigned char>(c));
    return name;
}

}  // namespace

// Skips characters without a frame and counts spaces, just as the pen in `AddText` moves, so a
// width measured here tells where following text can start.
float SketchMarks::TextWidth(const std::string& text, float scale) {
    float w = 0;
    for (char c : text)
        if (const SpriteFrame* f = SpriteLibrary::Find(LetterFrame(c))) w += f->size().x * scale;
    return w;
}

Rect SketchMarks::AddText(const std::string& text, Vector2 origin, float scale, Color color) {
    // Starts as a point at the origin, so the result takes in the origin even where no letter
    // touches it.
    Rect box{origin.x, origin.y, 0, 0};
    Vector2 pen = origin;
    for (char c : text) {
        std::string frame = LetterFrame(c);
        const SpriteFrame* f = SpriteLibrary::Find(frame);
        if (!f) continue;
        if (c != ' ') {
            SketchMark mark{std::move(frame), pen, {1, 0}, {scale, scale}, 1, color};
            box = Union(box, BoundsOf(mark));
            Add(std::move(mark));
        }
        pen.x += f->size().x * scale;
    }
    return box;
}

// The pivot is placed at the mark's position, and `length` cuts from the right only: a 2 x 1 frame
// with a centred pivot and length 0.5 runs from -1 to 0 along the axis. `axis` must be of unit
// length or the mark is scaled by it. The corner order, counterclockwise from bottom left, is the
// one `Draw` gives its texture coordinates in.
std::array<Vector2, 4> SketchMarks::Corners(const SketchMark& mark, const SpriteFrame& frame) {
    const Vector2 size{frame.size().x * mark.scale.x, frame.size().y * mark.scale.y};
    const float left = -frame.pivot.x * size.x, right = left + size.x * mark.length;
    const float bottom = -frame.pivot.y * size.y, top = bottom + size.y;
    const Vector2 along = mark.axis, up{-mark.axis.y, mark.axis.x};
    auto at = [&](float x, float y) { return mark.position + along * x + up * y; };
    return {at(left, bottom), at(right, bottom), at(right, top), at(left, top)};
}

bool SketchMarks::Corners(const SketchMark& mark, std::array<Vector2, 4>& out) {
    const SpriteFrame* frame = SpriteLibrary::Find(mark.sprite);
    if (!frame) return false;
    out = Corners(mark, *frame);
    return true;
}

Rect SketchMarks::BoundsOf(const SketchMark& mark) {
    std::array<Vector2, 4> c;
    // An unknown sprite gives a box of no width, which `DrawDoodles` takes as a reason to skip the
    // mark.
    if (!Corners(mark, c)) return {mark.position.x, mark.position.y, 0, 0};
    Rect box{c[0].x, c[0].y, 0, 0};
    for (Vector2 p : c) box = Union(box, Rect{p.x, p.y, 0, 0});
    return box;
}

void SketchMarks::Add(SketchMark mark) {
    m_marks.push_back(std::move(mark));
    m_changed.push_back(m_marks.size() - 1);
}

void SketchMarks::Clear() {
    m_marks.clear();
    m_boxes.clear();
    // Old indices must go too, as they could point past the end of the refilled list.
    m_changed.clear();
    m_boundsStale = true;
}

// The index is noted before the caller writes, so changes must be made before the next
// `GetWorldBounds`. A later `Add` may move the marks and leave the pointer dangling.
SketchMark* SketchMarks::Edit(size_t index) {
    if (index >= m_marks.size()) return nullptr;
    m_changed.push_back(index);
    return &m_marks[index];
}

bool SketchMarks::GetWorldBounds(Rect& out) const {
    if (m_marks.empty()) return false;
    // New library contents may change any frame's size or pivot, so every mark is measured again.
    if (m_libraryVersion != SpriteLibrary::version()) {
        m_libraryVersion = SpriteLibrary::version();
        m_changed.clear();
        for (size_t i = 0; i < m_marks.size(); ++i) m_changed.push_back(i);
    }
    if (!m_changed.empty()) {
        m_boxes.resize(m_marks.size());
        m_bound.resize(m_marks.size());
        for (size_t i : m_changed) {
            const SpriteFrame* frame = m_bound[i].Frame(m_marks[i].sprite);
            const SketchMark& mark = m_marks[i];
            Rect box{mark.position.x, mark.position.y, 0, 0};
            if (frame)
                for (Vector2 p : Corners(mark, *frame)) box = Union(box, Rect{p.x, p.y, 0, 0});
            m_boxes[i] = box;
        }
        m_changed.clear();
        m_boundsStale = true;
    }
    if (m_boundsStale) {
        // Seeded from a real box, because starting from an empty rectangle would pull the world
        // origin into the bounds.
        m_bounds = m_boxes.front();
        for (const Rect& box : m_boxes) m_bounds = Union(m_bounds, box);
        m_boundsStale = false;
    }
    out = m_bounds;
    return true;
}

void SketchMarks::Draw(RenderContext& context) {
    // Marks may have been added since the bounds were last asked for.
    m_bound.resize(m_marks.size());
    DrawList& list = context.list();
    const Texture* current = nullptr;
    bool begun = false;
    for (size_t i = 0; i < m_marks.size(); ++i) {
        const SketchMark& mark = m_marks[i];
        const Texture* image = nullptr;
        Rect uv;
        if (!context.SpriteImage(*this, m_bound[i], mark.sprite, image, uv)) continue;
        const SpriteFrame* frame = m_bound[i].Frame(mark.sprite);
        if (!frame) continue;
        // Neighbouring marks with the same image share one batch, while list order is kept.
        // `begun` opens the first batch even if its image is null.
        if (!begun || image != current) {
            list.Begin(sortingLayerIndex(), sortingOrder, image);
            current = image;
            begun = true;
        }
        // The texture is cut by the same share as the quad, so a shortened piece shows part of the
        // frame instead of a squeezed whole.
        const float u0 = uv.x, u1 = uv.x + uv.width * mark.length;
        const float top = uv.y, bottom = uv.y + uv.height;
        list.AddQuad(Corners(mark, *frame), {Vector2{u0, bottom}, {u1, bottom}, {u1, top}, {u0, top}},
                     Color32::From(mark.color));
    }
}

}  // namespace folio
