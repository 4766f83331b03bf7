/*
 * Measures and places interface children one axis at a time. CalculateLayoutInput stores a group's
 * preferred size, which parents and size fitters read back through LayoutUtility, so nested groups
 * have to be measured before whatever contains them. SetLayout then divides the group's current
 * rect among its children, so a group's own rect must be settled before its children are placed.
 * Both steps walk the children through the same filter and the same size rule, which keeps
 * measuring and placing in agreement.
 */
#include "engine/ui/Layout.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace pd {

// Takes the maximum, not the sum: a 64 wide image beside a layout group that wants 120 gives 120.
// Negative answers lose to the starting 0.
float LayoutUtility::GetPreferredSize(const RectTransform* rt, int axis) {
    if (!rt) return 0;
    float best = 0;
    for (const auto& c : rt->gameObject()->components()) {
        if (!c->IsAlive() || !c->enabled()) continue;
        if (auto* e = dynamic_cast<ILayoutElement*>(c.get())) best = std::max(best, e->PreferredSize(axis));
    }
    return best;
}

void LayoutGroup::Awake() {
    if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

// Inactive children and those without a RectTransform are skipped, so they take neither space nor
// spacing. `fn` runs while the child list is being walked and must not add or remove children.
template <class Fn> void LayoutGroup::ForEachChild(Fn fn) const {
    const auto& kids = transform()->children();
    auto visit = [&](Transform* t) {
        GameObject* g = t->gameObject();
        if (!g->IsAlive() || !g->activeInHierarchy()) return;
        if (RectTransform* rt = g->GetComponent<RectTransform>()) fn(rt);
    };
    if (reverseArrangement_)
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) visit(*it);
    else
        for (Transform* t : kids) visit(t);
}

// A controlled child counts with its preferred size, which is 0 if nothing on it reports one; any
// other child keeps the size its rect has now.
float LayoutGroup::ChildSize(RectTransform* child, int axis) const {
    bool control = axis == 0 ? childControlWidth_ : childControlHeight_;
    if (control) return LayoutUtility::GetPreferredSize(child, axis);
    Vec2 s = child->rect().size();
    return axis == 0 ? s.x : s.y;
}

// Sizes add up along the group's direction and the largest wins across it. In a horizontal group,
// children 50 and 70 wide with spacing 10 and padding 5 on each side give 50 + 70 + 10 + 10 = 140.
void LayoutGroup::CalculateLayoutInput(int axis) {
    int along = vertical_ ? 1 : 0;
    float pad = static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
    float total = 0;
    int n = 0;
    ForEachChild([&](RectTransform* c) {
        float s = ChildSize(c, axis);
        total = axis == along ? total + s : std::max(total, s);
        ++n;
    });
    // The check on n keeps an empty group from subtracting one spacing.
    if (axis == along && n > 1) total += spacing_ * static_cast<float>(n - 1);
    preferred_[axis] = total + pad;
}

void LayoutGroup::SetLayout(int axis) {
    RectTransform* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->rect();
    float size = axis == 0 ? r.width : r.height;
    float padStart = static_cast<float>(axis == 0 ? padding_.left : padding_.top);
    float inner = size - static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
    // The anchors are numbered row by row in a 3 by 3 grid: MiddleRight is 5, so column 2 and row
    // 1, which gives 1.0 across and 0.5 down.
    int col = static_cast<int>(childAlignment_) % 3, row = static_cast<int>(childAlignment_) / 3;
    float align = static_cast<float>(axis == 0 ? col : row) * 0.5f;  // 0 at the left / top edge
    bool control = axis == 0 ? childControlWidth_ : childControlHeight_;
    bool expand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
    auto place = [axis](RectTransform* c, float pos, float s) {
        c->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, s);
    };

    if (axis == (vertical_ ? 1 : 0)) {
        float total = 0;
        int n = 0;
        ForEachChild([&](RectTransform* c) {
            total += ChildSize(c, axis);
            ++n;
        });
        if (n == 0) return;
        total += spacing_ * static_cast<float>(n - 1);
        // Negative when the children don't fit. Nothing is shrunk then: left or top alignment
        // overflows at the far end, centre alignment at both.
        float extra = inner - total;
        float grow = 0, slotExtra = 0;
        // Spare room goes into the children if the group controls their size, otherwise into the
        // slots around them. With 300 inside, two children of 100 and spacing 20, extra is 80:
        // controlled children become 140 each, while others stay 100 in slots of 140. Clearing
        // extra keeps it from shifting the start as well.
        if (expand && extra > 0) {
            if (control) grow = extra / static_cast<float>(n);
            else slotExtra = extra / static_cast<float>(n);
            extra = 0;
        }
        float pos = padStart + extra * align;
        ForEachChild([&](RectTransform* c) {
            float s = ChildSize(c, axis) + grow;
            // slotExtra places a child within its own slot: 40 spare at centre alignment moves it
            // by 20.
            place(c, pos + slotExtra * align, s);
            pos += s + slotExtra + spacing_;
        });
    } else {
        ForEachChild([&](RectTransform* c) {
            float s = ChildSize(c, axis);
            // Across the direction, a controlled child fills the inner size or is capped at it. An
            // uncontrolled child keeps its size even with expand set, and is just aligned.
            if (control) s = expand ? inner : std::min(s, inner);
            place(c, padStart + (inner - s) * align, s);
        });
    }
}

void ContentSizeFitter::Awake() {
    if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void ContentSizeFitter::SetLayout(int axis) {
    FitMode mode = axis == 0 ? horizontalFit_ : verticalFit_;
    if (mode == FitMode::Unconstrained) return;
    RectTransform* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt) return;
    float s = 0;
    // PreferredSize includes a LayoutGroup on this same object, so that group must have been
    // measured on this axis first. MinSize comes down to the group's padding, or 0 without a
    // group.
    if (mode == FitMode::PreferredSize) {
        s = LayoutUtility::GetPreferredSize(rt, axis);
    } else if (auto* g = gameObject()->GetComponent<LayoutGroup>()) {
        s = static_cast<float>(axis == 0 ? g->padding().horizontal() : g->padding().vertical());
    }
    Vec2 cur = rt->rect().size();
    // A rect that already has the size is left alone, so a settled layout writes nothing.
    if ((axis == 0 ? cur.x : cur.y) != s)
        rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, s);
}

void LayoutGroup::RegisterType() {
    auto& reg = TypeRegistry::Get();
    if (reg.Find("LayoutGroup")) return;
    if (!reg.Find("RectOffset"))
        TypeBuilder<RectOffset>("RectOffset")
            .Field("left", &RectOffset::left)
            .Field("right", &RectOffset::right)
            .Field("top", &RectOffset::top)
            .Field("bottom", &RectOffset::bottom);
    // SetLayout divides these values into rows and columns, so their order matters. The separate
    // check keeps an enum that is already registered.
    if (!reg.FindEnum(typeid(TextAnchor)))
        reg.AddEnum<TextAnchor>("TextAnchor", {{"UpperLeft", 0},
                                               {"UpperCenter", 1},
                                               {"UpperRight", 2},
                                               {"MiddleLeft", 3},
                                               {"MiddleCenter", 4},
                                               {"MiddleRight", 5},
                                               {"LowerLeft", 6},
                                               {"LowerCenter", 7},
                                               {"LowerRight", 8}});
    TypeBuilder<LayoutGroup>("LayoutGroup")
        .Field("padding", &LayoutGroup::padding_)
        .Field("spacing", &LayoutGroup::spacing_)
        .Field("childAlignment", &LayoutGroup::childAlignment_)
        .Field("childControlWidth", &LayoutGroup::childControlWidth_)
        .Field("childControlHeight", &LayoutGroup::childControlHeight_)
        .Field("childForceExpandWidth", &LayoutGroup::childForceExpandWidth_)
        .Field("childForceExpandHeight", &LayoutGroup::childForceExpandHeight_)
        .Field("reverseArrangement", &LayoutGroup::reverseArrangement_);
}

// The base goes first because the builder below refers to it; its own check lets both group types
// call it.
void HorizontalLayoutGroup::RegisterType() {
    LayoutGroup::RegisterType();
    if (TypeRegistry::Get().Find("HorizontalLayoutGroup")) return;
    TypeBuilder<HorizontalLayoutGroup>("HorizontalLayoutGroup").Base<LayoutGroup>();
}

void VerticalLayoutGroup::RegisterType() {
    LayoutGroup::RegisterType();
    if (TypeRegistry::Get().Find("VerticalLayoutGroup")) return;
    TypeBuilder<VerticalLayoutGroup>("VerticalLayoutGroup").Base<LayoutGroup>();
}

void ContentSizeFitter::RegisterType() {
    auto& reg = TypeRegistry::Get();
    if (reg.Find("ContentSizeFitter")) return;
    // The numbers must match the order in which FitMode declares its values.
    if (!reg.FindEnum(typeid(FitMode)))
        reg.AddEnum<FitMode>("FitMode", {{"Unconstrained", 0}, {"MinSize", 1}, {"PreferredSize", 2}});
    TypeBuilder<ContentSizeFitter>("ContentSizeFitter")
        .Field("horizontalFit", &ContentSizeFitter::horizontalFit_)
        .Field("verticalFit", &ContentSizeFitter::verticalFit_);
}

}  // namespace pd
