/*
 * Calls RegisterType on each user interface type from one place, so start-up code has a single
 * function to call. The calls run in the listed order, with RectTransform first and Graphic ahead
 * of Image and Text.
 */
#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace pd {

void RegisterUiTypes() {
    RectTransform::RegisterType();
    Canvas::RegisterType();
    CanvasGroup::RegisterType();
    Graphic::RegisterType();
    Image::RegisterType();
    Text::RegisterType();
    Button::RegisterType();
    RectMask2D::RegisterType();
    ScrollRect::RegisterType();
    LayoutGroup::RegisterType();
    HorizontalLayoutGroup::RegisterType();
    VerticalLayoutGroup::RegisterType();
    ContentSizeFitter::RegisterType();
}

}  // namespace pd
