#pragma once
// Work that may run beside the frames (decoding a picture, giving memory back). The desktop
// gives it a thread. The browser build has none (threads there need a cross-origin isolated
// page), so there the work runs on the main thread when its result is first asked for.
#include <future>

namespace pd {

#if defined(__EMSCRIPTEN__)
inline constexpr std::launch kBackgroundLaunch = std::launch::deferred;
// A picture decoded for a larger draw is read a slice a frame instead, so no frame pays
// for a whole one.
inline constexpr bool kDecodeInSlices = true;
#else
inline constexpr std::launch kBackgroundLaunch = std::launch::async;
inline constexpr bool kDecodeInSlices = false;
#endif

}  // namespace pd
