/*
 * Provides vibration, language choice, link opening and a stored random id on top of SDL, the
 * environment and the file system. Options fixed at construction steer these paths, and an absent
 * logger or link opener has a built-in fallback. The haptic device is opened by the first
 * vibration that needs it and released by the destructor. The language and link rules are static
 * functions that read no member state.
 */
#include "engine/device/Device.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>

#include "engine/store/Files.h"

namespace pd {
namespace {

constexpr const char* kIdFile = "device_id";
constexpr std::size_t kIdLength = 16;
constexpr std::size_t kMaxUrlLength = 4096;

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

bool IsVietnameseLocale(std::string_view locale) {
    // The two letters must end the tag or be followed by a separator: "vi_VN.UTF-8" passes, while
    // "vie" fails on its third character.
    if (locale.size() < 2 || !EqualsNoCase(locale.substr(0, 2), "vi")) return false;
    if (locale.size() == 2) return true;
    const char next = locale[2];
    return next == '_' || next == '-' || next == '.' || next == '@';
}

bool IsValidId(std::string_view id) {
    if (id.size() != kIdLength) return false;
    for (char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string NewId() {
    std::random_device rd;
    // Two draws fill the high and low halves. The loop writes the top four bits first, shifting by
    // 60 for i = 0 and by 0 for i = 15, so leading zeros are kept.
    const std::uint64_t bits = (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id(kIdLength, '0');
    for (std::size_t i = 0; i < kIdLength; ++i) id[i] = kHex[(bits >> (4 * (kIdLength - 1 - i))) & 0xF];
    return id;
}

}  // namespace

Device::Device() : Device(Options{}) {}

// offline_ must read options_, since the parameter has been moved from by then; this relies on
// options_ being declared first. An unknown language is only logged, and ResolveLanguage later
// falls through to the environment.
Device::Device(Options options) : options_(std::move(options)), offline_(options_.offline) {
    if (!options_.language.empty() && !EqualsNoCase(options_.language, "en") &&
        !EqualsNoCase(options_.language, "vi")) {
        Log("device: unknown language '" + options_.language + "', following the system's");
    }
}

Device::~Device() {
    // The device is closed before its subsystem, which is quit only if this object started it.
    if (haptic_) SDL_HapticClose(haptic_);
    if (hapticSubsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void Device::Log(const std::string& line) const {
    if (options_.logger) {
        options_.logger(line);
    } else {
        std::clog << line << '\n';
    }
}

bool Device::OpenHaptic() {
    // One attempt per Device: failure is remembered as a null haptic_, so a device plugged in
    // later is not picked up.
    if (hapticTried_) return haptic_ != nullptr;
    hapticTried_ = true;
    if (SDL_WasInit(SDL_INIT_HAPTIC) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return false;
        hapticSubsystem_ = true;
    }
    if (SDL_NumHaptics() <= 0) return false;
    haptic_ = SDL_HapticOpen(0);
    // A device that cannot rumble is closed again and counts as none, which sends Vibrate to its
    // log line.
    if (haptic_ && SDL_HapticRumbleInit(haptic_) != 0) {
        SDL_HapticClose(haptic_);
        haptic_ = nullptr;
    }
    return haptic_ != nullptr;
}

void Device::Vibrate(int ms) {
    if (ms <= 0) return;
    if (options_.useHaptics && OpenHaptic() && SDL_HapticRumblePlay(haptic_, 1.0f, static_cast<Uint32>(ms)) == 0) {
        return;
    }
    Log("vibrate " + std::to_string(ms) + " ms");
}

std::string Device::ResolveLanguage(std::string_view override, const char* lcAll, const char* lcMessages,
                                    const char* lang) {
    if (EqualsNoCase(override, "vi")) return "vi";
    if (EqualsNoCase(override, "en")) return "en";
    // POSIX order: the first one set decides, even when it is not Vietnamese.
    for (const char* value : {lcAll, lcMessages, lang}) {
        // An empty variable counts as unset: with LC_ALL empty, LC_MESSAGES unset and LANG "vi_VN"
        // the result is "vi".
        if (value && *value) return IsVietnameseLocale(value) ? "vi" : "en";
    }
    return "en";
}

std::string Device::DeviceLanguage() const {
    return ResolveLanguage(options_.language, std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

std::string Device::GroupSeparator() const {
    const char* numeric = std::getenv("LC_NUMERIC");
    // LC_NUMERIC takes the LC_MESSAGES slot, so the separator can differ from the language: with
    // LC_ALL unset, LC_NUMERIC "vi_VN" and LC_MESSAGES "en_US" give "." beside "en".
    return ResolveLanguage(options_.language, std::getenv("LC_ALL"), numeric, std::getenv("LANG")) == "vi" ? "." : ",";
}

bool Device::IsAllowedUrl(std::string_view url) {
    if (url.empty() || url.size() > kMaxUrlLength) return false;
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F) return false;  // spaces, controls, raw non-ASCII
    }
    const std::size_t sep = url.find("://");
    if (sep == std::string_view::npos || sep + 3 >= url.size()) return false;
    const std::string_view scheme = url.substr(0, sep);
    return EqualsNoCase(scheme, "http") || EqualsNoCase(scheme, "https") || EqualsNoCase(scheme, "market");
}

bool Device::OpenURL(const std::string& url) {
    if (!IsAllowedUrl(url)) {
        Log("device: refused to open a link that is not a plain http, https or market address");
        return false;
    }
    if (options_.urlOpener) return options_.urlOpener(url);
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log(std::string("device: could not open link: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::string Device::AndroidId(const std::filesystem::path& dataFolder) {
    // The cached id holds only for the folder it came from; another folder is read afresh and
    // replaces it.
    if (!id_.empty() && idFolder_ == dataFolder) return id_;
    const std::filesystem::path file = dataFolder / kIdFile;
    std::string error;
    if (std::optional<std::string> text = ReadText(file, nullptr, 256)) {
        std::string id = *text;
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r' || id.back() == ' ')) {
            id.pop_back();
        }
        // Upper-case digits are folded before the check, so a file holding them keeps its id
        // instead of getting a new one.
        for (char& c : id) c = Lower(c);
        if (IsValidId(id)) {
            idFolder_ = dataFolder;
            id_ = id;
            return id_;
        }
        Log("device: " + file.string() + " does not hold a 16-digit hex id; making a new one");
    }
    std::string id = NewId();
    if (!WriteFileAtomic(file, id, &error)) {
        // Still hand out the id, so it at least holds for this run.
        Log("device: cannot keep the device id: " + error);
    }
    idFolder_ = dataFolder;
    id_ = id;
    return id_;
}

}  // namespace pd
