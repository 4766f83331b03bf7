#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

struct _SDL_Haptic;

namespace pd {

// The phone's services the game asks for, as the desktop build provides them.
// Owned by the app; one per run.
class Device {
public:
    using Logger = std::function<void(const std::string&)>;
    // Hands a checked link to the system. Returns false when it could not.
    using UrlOpener = std::function<bool(const std::string&)>;

    struct Options {
        // --offline: report the internet as unreachable.
        bool offline = false;
        // --lang: "en" or "vi"; empty to follow the environment.
        std::string language;
        // Use an SDL haptic device when one is present. Headless runs turn it off
        // so that a plugged-in game pad cannot change what a test sees.
        bool useHaptics = true;
        // Log lines (vibrations without a haptic device, refused links); std::clog
        // when empty.
        Logger logger;
        // How links are opened; SDL_OpenURL when empty.
        UrlOpener urlOpener;
    };

    Device();
    explicit Device(Options options);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Rumbles the first haptic device for `ms` milliseconds, or logs
    // "vibrate <ms> ms" when there is none.
    void Vibrate(int ms);

    bool IsInternetReachable() const { return !offline_; }
    void SetOffline(bool offline) { offline_ = offline; }
    // Where links go instead of the system browser (tests, tools).
    void SetUrlOpener(UrlOpener opener) { options_.urlOpener = std::move(opener); }

    // "vi" or "en".
    std::string DeviceLanguage() const;
    // The digit-group separator of the device's number format: "." for Vietnamese, ","
    // otherwise (the language override, else LC_ALL, LC_NUMERIC, LANG decide, as above).
    std::string GroupSeparator() const;

    // Opens an http, https or market link. Anything else, or a link carrying
    // spaces or control characters, is refused and logged. No shell is involved.
    bool OpenURL(const std::string& url);

    // The stand-in for Android's "android_id": 16 lower-case hex digits, made once
    // at random and kept in "<dataFolder>/device_id".
    std::string AndroidId(const std::filesystem::path& dataFolder);

    // The rules behind DeviceLanguage(), free of the environment: an override of
    // "en" or "vi" wins; else the first set of LC_ALL, LC_MESSAGES, LANG decides
    // ("vi", "vi_VN.UTF-8", ... give "vi"); else "en".
    static std::string ResolveLanguage(std::string_view override, const char* lcAll, const char* lcMessages,
                                       const char* lang);
    static bool IsAllowedUrl(std::string_view url);

private:
    void Log(const std::string& line) const;
    bool OpenHaptic();

    Options options_;
    bool offline_ = false;
    bool hapticTried_ = false;
    bool hapticSubsystem_ = false;
    _SDL_Haptic* haptic_ = nullptr;
    std::filesystem::path idFolder_;
    std::string id_;
};

}  // namespace pd
