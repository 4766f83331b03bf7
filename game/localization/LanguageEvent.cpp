/*
 * Keeps a list of listeners per event name on one manager component and reaches it through static
 * calls. Starting and triggering go through Manager(), which searches for a manager when the
 * stored one is gone, while stopping looks only at the stored one. One counter numbers the
 * listeners of all names.
 */
#include "game/localization/LanguageEvent.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"

namespace pd::game {

LanguageEvent::~LanguageEvent() {
    all_.Remove(this);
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
    // Manager() hands out a newly found manager only after this line, which is why StartListening
    // uses the dictionary without testing it.
    if (!found->eventDictionary) found->eventDictionary.emplace();
    return found;
}

int LanguageEvent::StartListening(const std::string& eventName, Listener listener) {
    LanguageEvent* m = Manager();
    if (!m || !listener) return 0;
    // Counting up before use makes the first id 1, so 0 stays free to mean "not listening".
    int id = ++nextId_;
    (*m->eventDictionary)[eventName].listeners.emplace_back(id, std::move(listener));
    return id;
}

void LanguageEvent::StopListening(const std::string& eventName, int listenerId) {
    LanguageEvent* m = Stored();
    if (!m || !m->eventDictionary || listenerId == 0) return;
    auto it = m->eventDictionary->find(eventName);
    if (it == m->eventDictionary->end()) return;
    auto& ls = it->second.listeners;
    for (auto l = ls.begin(); l != ls.end(); ++l)
        if (l->first == listenerId) {
            // Erasing invalidates the loop's iterator, so the search ends here; ids are not
            // repeated within a list.
            ls.erase(l);
            return;
        }
}

void LanguageEvent::TriggerEvent(const std::string& eventName) {
    LanguageEvent* m = Manager();
    if (!m || !m->eventDictionary) return;
    auto it = m->eventDictionary->find(eventName);
    if (it == m->eventDictionary->end()) return;
    // Listeners may add or remove listeners while the event runs.
    auto copy = it->second.listeners;
    // The round runs over the copy: a listener removed meanwhile is still called this time, and
    // one added waits for the next trigger.
    for (auto& [id, fn] : copy)
        if (fn) fn();
}

size_t LanguageEvent::ListenerCount(const std::string& eventName) const {
    if (!eventDictionary) return 0;
    auto it = eventDictionary->find(eventName);
    return it == eventDictionary->end() ? 0 : it->second.listeners.size();
}

void LanguageEvent::RegisterType() {
    TypeBuilder<LanguageEvent>("LanguageEvent");
}

}  // namespace pd::game
