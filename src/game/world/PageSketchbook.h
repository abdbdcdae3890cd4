#pragma once
// Dresses a page as a sheet of a sketchbook, behind the play area: a ruled margin down its left
// side, the page's number and name lettered in pencil near the top of the first view, and light
// doodles, graphite smudges and eraser marks scattered over the paper. The page whose no-portal
// hatching comes first in the page plan also letters a key for it under its name.
//
// Nothing it draws crosses the play area: every mark keeps `clearance` units from the page's
// outlines, from ledges, water and refusing walls, and from every exit's goal, and lies on paper,
// not inside solid ground. Where a mark does not fit it is moved or left out, never squeezed in.
// Doodles are placed by a generator seeded with the page's scene name, so a page looks the same
// each time it is opened and no two pages alike.
//
// The title comes from the page plan ("game_configs"): a page's number counts pages across
// chapters from 1, and a page the plan leaves unnamed is called by the plan's
// pageDisplayNameFormat with "%" replaced by that number, as the level select names it.
//
// Needs a SketchMarks on the same object. Data fields: "clearance" (units), "marginInset"
// (units from the page's left edge to the margin rule), "letterScale" (of the name; the number
// is half as tall again), "doodlesPerArea" (doodles per 100 square units of page).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

#include <string>
#include <vector>

namespace folio {

class PageOutlines;
class SketchMarks;

class PageSketchbook : public Component {
    FOLIO_TYPE(PageSketchbook)
public:
    float clearance = 0.35f;
    float marginInset = 1.6f;
    float letterScale = 0.85f;
    float doodlesPerArea = 2.0f;

    enum class Kind { Margin, Title, Key, Doodle };
    struct Placement {
        Kind kind;
        Rect bounds;  // world units, what the marks of this piece cover
    };
    // Where each piece landed, as of this object's first frame.
    const std::vector<Placement>& placements() const { return m_placements; }
    // The lettered title, e.g. "1  The Blank Page".
    const std::string& title() const { return m_title; }

    void Start() override;

private:
    struct Surroundings;
    // What the page holds that the dressing must keep clear of, and what it letters.
    Surroundings Survey(const Rect& page) const;
    void DrawMargin(const Surroundings& s);
    void DrawTitle(const Surroundings& s);
    void DrawKey(Vector2 base, float scale);
    void DrawDoodles(const Surroundings& s);
    bool Fits(const Surroundings& s, const Rect& box, float gap) const;

    Ref<SketchMarks> m_marks;
    std::vector<Placement> m_placements;
    std::string m_title;
};

}  // namespace folio
