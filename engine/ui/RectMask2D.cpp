/*
 * Gives the masked object a RectTransform on waking if it has none, and registers the component
 * type at most once.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace pd {

void RectMask2D::Awake() {
    if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void RectMask2D::RegisterType() {
    if (TypeRegistry::Get().Find("RectMask2D")) return;
    TypeBuilder<RectMask2D>("RectMask2D");
}

}  // namespace pd
