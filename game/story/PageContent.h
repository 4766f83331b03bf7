#pragma once
// Marks the content of a diary page in a chapter template; it has no behaviour.
#include "engine/core/Component.h"

namespace pd::game {

class PageContent : public Component {
    PD_COMPONENT(PageContent)
public:
    static void RegisterType();
};

}  // namespace pd::game
