#pragma once

namespace pd {

class Input;

// A feed of pointer events that needs the frame's time to know what is due
// (a replayed script). Sources that receive events as they happen push them
// into Input directly instead.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Pump(double time, Input& input) = 0;
};

}  // namespace pd
