#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputSource.h"
#include "engine/input/PointerEvent.h"

namespace pd {

// Replays touches from JSON lines, one event a line:
//   {"t":1.25,"type":"down|move|up|tap","x":540,"y":1500}
// t is seconds on the clock given to Input::BeginFrame, x and y screen
// pixels from the top left. "tap" is a press and a release, which Input
// spreads over two frames. Events due in the same frame keep file order.
class ScriptedInputSource final : public InputSource {
public:
    using LogFn = std::function<void(const std::string&)>;

    enum class Kind { Down, Move, Up, Tap };
    struct Step {
        double t = 0.0;
        Kind kind = Kind::Tap;
        float x = 0.0f;
        float y = 0.0f;
    };

    // log receives one line per problem; by default lines go to stderr.
    explicit ScriptedInputSource(LogFn log = nullptr);

    // Adds the file's events. False (with one line logged) when the file
    // cannot be read; bad lines are logged with their number and skipped.
    bool LoadFile(const std::string& path);
    // The same for text already in memory; name is used in messages.
    void LoadText(std::string_view text, const std::string& name);
    void Add(const Step& step);

    void Pump(double time, Input& input) override;

    // Every step has been handed to Input.
    bool Finished() const { return next_ >= steps_.size(); }
    std::size_t Remaining() const { return steps_.size() - next_; }
    const std::vector<Step>& Steps() const { return steps_; }

private:
    LogFn log_;
    std::vector<Step> steps_;  // sorted by t, stable
    std::size_t next_ = 0;
};

}  // namespace pd
