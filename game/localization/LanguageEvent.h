#pragma once
// The language change the localized components follow. One LanguageEvent must be in the
// loaded scenes; the class-wide handle finds it again after a scene change, and the new one
// starts with no handlers.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/LiveComponents.h"
#include "engine/core/Signal.h"

namespace pd::game {

class LanguageEvent : public Component {
    PD_COMPONENT(LanguageEvent)
public:
    using Listener = std::function<void()>;

    LanguageEvent() { all_.Add(this); }
    LanguageEvent(const LanguageEvent& o) : Component(o) { all_.Add(this); }
    ~LanguageEvent() override;

    // Calls listener at each language change until owner is destroyed (or, with no owner,
    // until the connection is ended). Not connected (logged) when there is no manager.
    static Connection OnChange(const Object* owner, Listener listener);
    static void TriggerChange();

    // The live manager, searched for when the stored one is gone; null (logged) when none.
    static LanguageEvent* Manager();
    size_t ListenerCount() const { return _changed.Count(); }

    static void RegisterType();

private:
    // The stored manager, without searching.
    static LanguageEvent* Stored();
    inline static LiveComponents all_;
    inline static LanguageEvent* manager_ = nullptr;
    Signal<> _changed;
};

}  // namespace pd::game
