#pragma once
// The consent step of the boot: updates the player's consent information, shows the
// consent form when it is required, and starts the ad services only when ads may be
// requested (or the consent service failed).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace pd {
class World;
}

namespace pd::game {

class ConsentManager : public Component {
    PD_COMPONENT(ConsentManager)
public:
    bool _isDebug = false;
    std::vector<std::string> _testDeviceIds;

    ConsentManager() = default;
    ConsentManager(const ConsentManager&) = default;
    ~ConsentManager() override;

    // The manager woken last; null before one exists and once it is gone.
    static ConsentManager* Instance();

    void InitConsent(std::function<void()> callback, std::function<void()> pauseFunc, std::function<void()> resumeFunc);
    void PauseGame();
    void ResumeGame();

protected:
    void Awake() override;

private:
    std::function<void()> _callback;
    std::function<void()> _pauseFunc;
    std::function<void()> _resumeFunc;

    inline static ConsentManager* instance_ = nullptr;
};

}  // namespace pd::game
