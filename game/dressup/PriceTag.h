#pragma once
// The coin price label on a locked item (a world-space canvas with one text label).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace pd {
class Canvas;
class Text;
}  // namespace pd

namespace pd::game {

class PriceTag : public Component {
    PD_COMPONENT(PriceTag)
public:
    void SetPrice(int value);
    static void RegisterType();

    Ref<Text> _text;
    Ref<Canvas> _canvas;

protected:
    void Awake() override;
};

}  // namespace pd::game
