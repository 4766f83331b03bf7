/*
 * Gives the label's canvas the world's main camera on waking and writes a price as plain decimal
 * digits; a reference that does not resolve just skips its step.
 */
#include "game/dressup/PriceTag.h"

#include <string>

#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace pd::game {

void PriceTag::Awake() {
    if (Canvas* c = _canvas.Get()) c->SetWorldCamera(Camera::main(world()));
}

void PriceTag::SetPrice(int value) {
    if (Text* t = _text.Get()) t->SetText(std::to_string(value));
}

void PriceTag::RegisterType() {
    if (TypeRegistry::Get().Find("PriceTag")) return;
    TypeBuilder<PriceTag>("PriceTag").Field("_text", &PriceTag::_text).Field("_canvas", &PriceTag::_canvas);
}

}  // namespace pd::game
