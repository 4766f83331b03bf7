#pragma once
// Layout helpers: elements that report a preferred size (text, images, layout groups),
// a horizontal/vertical layout group that lines its children up, and a content size
// fitter that sizes its rect to what it holds. The interface runs the layout once a frame
// before drawing (widths first, then heights, so wrapped text knows its width), or at
// once through UISystem::ForceRebuildLayoutImmediate.
#include "engine/core/Component.h"
#include "engine/ui/text/TextLayout.h"

namespace pd {

class RectTransform;

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // axis 0: width, 1: height, canvas units.
    virtual float PreferredSize(int axis) = 0;
};

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

namespace LayoutUtility {
// Largest preferred size of the enabled layout elements on the object (0 when none).
float GetPreferredSize(const RectTransform* rt, int axis);
}  // namespace LayoutUtility

class LayoutGroup : public Component, public ILayoutElement {
public:
    static constexpr const char* kTypeName = "LayoutGroup";

    const RectOffset& padding() const { return padding_; }
    void SetPadding(RectOffset p) { padding_ = p; }
    float spacing() const { return spacing_; }
    void SetSpacing(float s) { spacing_ = s; }
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor a) { childAlignment_ = a; }
    bool childControlWidth() const { return childControlWidth_; }
    void SetChildControlWidth(bool v) { childControlWidth_ = v; }
    bool childControlHeight() const { return childControlHeight_; }
    void SetChildControlHeight(bool v) { childControlHeight_ = v; }
    bool childForceExpandWidth() const { return childForceExpandWidth_; }
    void SetChildForceExpandWidth(bool v) { childForceExpandWidth_ = v; }
    bool childForceExpandHeight() const { return childForceExpandHeight_; }
    void SetChildForceExpandHeight(bool v) { childForceExpandHeight_ = v; }
    bool reverseArrangement() const { return reverseArrangement_; }
    void SetReverseArrangement(bool v) { reverseArrangement_ = v; }

    bool isVertical() const { return vertical_; }

    // Layout pass steps (the interface calls them): measure from the children, then place
    // the children along one axis.
    void CalculateLayoutInput(int axis);
    void SetLayout(int axis);
    float PreferredSize(int axis) override { return preferred_[axis]; }

    static void RegisterType();

protected:
    explicit LayoutGroup(bool vertical) : vertical_(vertical) {}
    void Awake() override;

private:
    template <class Fn> void ForEachChild(Fn fn) const;
    float ChildSize(RectTransform* child, int axis) const;

    RectOffset padding_;
    float spacing_ = 0;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    bool childControlWidth_ = false;
    bool childControlHeight_ = false;
    bool childForceExpandWidth_ = true;
    bool childForceExpandHeight_ = true;
    bool reverseArrangement_ = false;
    bool vertical_ = false;
    float preferred_[2] = {0, 0};
};

class HorizontalLayoutGroup : public LayoutGroup {
    PD_COMPONENT(HorizontalLayoutGroup)
public:
    HorizontalLayoutGroup() : LayoutGroup(false) {}
    static void RegisterType();
};

class VerticalLayoutGroup : public LayoutGroup {
    PD_COMPONENT(VerticalLayoutGroup)
public:
    VerticalLayoutGroup() : LayoutGroup(true) {}
    static void RegisterType();
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter : public Component {
    PD_COMPONENT(ContentSizeFitter)
public:
    FitMode horizontalFit() const { return horizontalFit_; }
    void SetHorizontalFit(FitMode m) { horizontalFit_ = m; }
    FitMode verticalFit() const { return verticalFit_; }
    void SetVerticalFit(FitMode m) { verticalFit_ = m; }

    // Sizes the rect on one axis (layout pass step).
    void SetLayout(int axis);

    static void RegisterType();

protected:
    void Awake() override;

private:
    FitMode horizontalFit_ = FitMode::Unconstrained;
    FitMode verticalFit_ = FitMode::Unconstrained;
};

}  // namespace pd
