#pragma once
// Clocks of the running world. Game time is scaled (a scale of 0 pauses it); real time is not.
namespace pd {

struct Time {
    // The clocks since start are doubles: a float loses whole frames over a long session.
    double time = 0;              // game seconds since start
    float deltaTime = 0;          // game seconds this frame
    double unscaledTime = 0;      // real seconds since start
    float unscaledDeltaTime = 0;  // real seconds this frame
    float timeScale = 1;
    long long frameCount = 0;
    int targetFrameRate = 60;  // caps the window's loop; -1 = uncapped
    bool vSync = true;
    float maximumDeltaTime = 1.0f / 3.0f;  // a stall never becomes one giant step
};

}  // namespace pd
