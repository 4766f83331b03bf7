#pragma once
// Name-keyed events the localized components follow ("change_lang"). One LanguageEvent must
// be in the loaded scenes; the class-wide handle finds it again after a scene change, and
// the new one starts with an empty dictionary.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace pd::game {

class LanguageEvent : public Component {
    PD_COMPONENT(LanguageEvent)
public:
    using Listener = std::function<void()>;
    static constexpr const char* CHANGE_LANG = "change_lang";

    // An ordered list of listeners, each with the id StopListening takes.
    struct Event {
        std::vector<std::pair<int, Listener>> listeners;
    };

    LanguageEvent() = default;

    // Returns the listener's id (0 when there is no manager to add it to).
    static int StartListening(const std::string& eventName, Listener listener);
    static void StopListening(const std::string& eventName, int listenerId);
    static void TriggerEvent(const std::string& eventName);

    // The live manager, searched for when the stored one is gone; null (logged) when none.
    static LanguageEvent* Manager();
    size_t ListenerCount(const std::string& eventName) const;

    std::optional<std::map<std::string, Event>> eventDictionary;

    static void RegisterType();

private:
    // Without searching: StopListening must not bring a manager back.
    static LanguageEvent* Stored();
    inline static ObjectId managerId_{};
    inline static const void* managerWorld_ = nullptr;
    inline static int nextId_ = 0;
};

}  // namespace pd::game
