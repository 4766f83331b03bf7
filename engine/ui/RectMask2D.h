#pragma once
// Cuts what its children draw, and where they can be hit, to its own rect (scroll view
// viewports). Masks nest: a child shows only inside every mask above it.
#include "engine/core/Component.h"

namespace pd {

class RectMask2D : public Component {
    PD_COMPONENT(RectMask2D)
public:
    static void RegisterType();

protected:
    void Awake() override;
};

}  // namespace pd
