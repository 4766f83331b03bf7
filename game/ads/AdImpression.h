#pragma once
// Impression logging shared by the app-open and medium-rectangle ads: the "ad_impression"
// analytics event (retried with a doubling delay while analytics is not ready) and the
// revenue report to attribution.
#include <string>

#include "engine/routine/Routine.h"
#include "engine/store/Json.h"

namespace pd {
class Component;
}
namespace pd::platform {
struct AdValue;
struct ResponseInfo;
}  // namespace pd::platform

namespace pd::game {

struct AdImpression {
    static constexpr const char* kPlatform = "Admob";
    static constexpr float kFirstRetryDelay = 2.0f;

    // Builds the six parameters, sends or schedules the event on `owner`, reports the
    // revenue. Returns the value in currency units.
    static double Log(Component* owner, const platform::AdValue& value, const platform::ResponseInfo& response,
                      const std::string& format);
    static Json Parameters(const platform::AdValue& value, const platform::ResponseInfo& response,
                           const std::string& format);
    // Waits `delay`; sends when analytics is ready, else waits twice as long, without end.
    static Routine SendImpressionWhenReady(Json parameters, float delay);
};

}  // namespace pd::game
