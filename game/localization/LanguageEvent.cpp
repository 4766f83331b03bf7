/*
 * Sends language changes through one instance's signal: connecting and triggering both go through
 * Manager, which reuses the stored instance while it lives and otherwise searches the registered
 * ones and stores what it finds.
 */
#include "game/localization/LanguageEvent.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"

namespace pd::game {

LanguageEvent::~LanguageEvent() {
    all_.Remove(this);
    // Destroying an instance that is not the stored one leaves the current manager in place.
    if (manager_ == this) manager_ = nullptr;
}

LanguageEvent* LanguageEvent::Stored() {
    return manager_ && manager_->IsAlive() ? manager_ : nullptr;
}

LanguageEvent* LanguageEvent::Manager() {
    if (LanguageEvent* e = Stored()) return e;
    LanguageEvent* found = all_.Find<LanguageEvent>(true);
    manager_ = found;
    if (!found) {
        Log::Error("There needs to be one active LanguageEvent script on a GameObject in your scene.");
        return nullptr;
    }
    return found;
}

Connection LanguageEvent::OnChange(const Object* owner, Listener listener) {
    LanguageEvent* m = Manager();
    if (!m || !listener) return {};
    return m->_changed.Connect(owner, std::move(listener));
}

void LanguageEvent::TriggerChange() {
    if (LanguageEvent* m = Manager()) m->_changed.Emit();
}

void LanguageEvent::RegisterType() {
    TypeBuilder<LanguageEvent>("LanguageEvent");
}

}  // namespace pd::game
