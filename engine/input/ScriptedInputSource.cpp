/*
 * Turns JSON lines into a time-sorted list of steps and replays them into Input's queue. Text goes
 * through LoadText, which trims each line, has ParseLine check it and passes good steps to Add.
 * The cursor next_ splits the list into steps already played and steps still pending; Pump moves
 * it forward and Add inserts only behind it. Played steps stay in the list.
 */
#include "engine/input/ScriptedInputSource.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/input/Input.h"

namespace pd {
namespace {

// A real event line is well under this; longer ones are refused unparsed.
constexpr std::size_t kMaxLineLength = 1024;
// Lets a step at t fire on the frame whose clock reads t even when the
// summed frame steps land a hair short of it.
constexpr double kTimeTolerance = 1e-4;

void LogToStderr(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

// Gives nothing for a missing key, a value of another type such as "5" in quotes, or a number that
// is not finite, so callers need one test for all three.
std::optional<double> FiniteNumber(const nlohmann::json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_number()) return std::nullopt;
    const double v = it->get<double>();
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// The step on this line, or the reason it is not one.
std::optional<ScriptedInputSource::Step> ParseLine(std::string_view line, std::string* error) {
    using Kind = ScriptedInputSource::Kind;
    // Checked before parsing to bound the work spent on a line: 1024 characters pass, 1025 do not.
    if (line.size() > kMaxLineLength) {
        *error = "line longer than " + std::to_string(kMaxLineLength) + " characters";
        return std::nullopt;
    }
    // With exceptions off, malformed text comes back as a discarded value, so a bad line costs
    // only itself and loading goes on.
    const nlohmann::json obj = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (obj.is_discarded() || !obj.is_object()) {
        *error = "not a JSON object";
        return std::nullopt;
    }
    ScriptedInputSource::Step step;
    const auto t = FiniteNumber(obj, "t");
    if (!t || *t < 0.0) {
        *error = "field \"t\" must be a number of seconds >= 0";
        return std::nullopt;
    }
    step.t = *t;
    auto type = obj.find("type");
    static constexpr std::pair<std::string_view, Kind> kKinds[] = {
        {"down", Kind::Down}, {"move", Kind::Move}, {"up", Kind::Up}, {"tap", Kind::Tap}};
    bool known = false;
    // The string test must come first, because get_ref throws on a value of another type. Names
    // match exactly, so "Down" is refused.
    if (type != obj.end() && type->is_string()) {
        const std::string& name = type->get_ref<const std::string&>();
        for (const auto& [text, kind] : kKinds) {
            if (name == text) {
                step.kind = kind;
                known = true;
            }
        }
    }
    if (!known) {
        *error = "field \"type\" must be one of down, move, up, tap";
        return std::nullopt;
    }
    // Any finite number is accepted, negatives included; Input compares positions with the screen
    // when the event is applied.
    for (const char* key : {"x", "y"}) {
        const auto v = FiniteNumber(obj, key);
        if (!v) {
            *error = std::string("field \"") + key + "\" must be a number of pixels";
            return std::nullopt;
        }
        (key[0] == 'x' ? step.x : step.y) = static_cast<float>(*v);
    }
    return step;
}

}  // namespace

// An empty function is replaced here, so log_ can be called without a test everywhere else.
ScriptedInputSource::ScriptedInputSource(LogFn log) : log_(log ? std::move(log) : LogFn(LogToStderr)) {}

bool ScriptedInputSource::LoadFile(const std::string& path) {
    // Binary mode leaves line endings as they are; LoadText strips the '\r' of a CRLF file itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log_("input: cannot read touch script \"" + path + "\"");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Rejected lines do not change the result: a readable file returns true even if it is empty or
    // yields no steps.
    LoadText(text.str(), path);
    return true;
}

void ScriptedInputSource::LoadText(std::string_view text, const std::string& name) {
    std::size_t lineNo = 0;
    while (!text.empty()) {
        // Counted before blank lines are skipped, so the number in a message matches the line in
        // the file.
        ++lineNo;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline takes the rest of the text and ends the loop. For "a\nb"
        // the first pass removes two characters and the second removes what is left.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (line.empty()) continue;
        std::string error;
        if (auto step = ParseLine(line, &error)) {
            Add(*step);
        } else {
            log_("input: " + name + ":" + std::to_string(lineNo) + ": " + error + "; line skipped");
        }
    }
}

// A step whose time has already passed goes to the front of the pending ones and fires at the next
// Pump. With times 1, 2, 3 and the first two played, adding 0.5 puts it at index 2, before 3.
void ScriptedInputSource::Add(const Step& step) {
    // Keep file order among equal times; never reorder steps already handed out.
    auto at = std::upper_bound(steps_.begin() + static_cast<std::ptrdiff_t>(next_), steps_.end(), step.t,
                               [](double t, const Step& s) { return t < s.t; });
    steps_.insert(at, step);
}

void ScriptedInputSource::Pump(double time, Input& input) {
    // A clock of 0.99995 already releases a step at 1.0, since 0.99995 + 0.0001 reaches it. After
    // a long frame every overdue step is pushed at once, in order, and Input spreads the presses
    // and releases over frames.
    while (next_ < steps_.size() && steps_[next_].t <= time + kTimeTolerance) {
        const Step& s = steps_[next_++];
        // All steps share pointer id 0, so a script plays a single finger: a second "down" with no
        // "up" between is taken by Input as movement of the held contact.
        auto push = [&](PointerEventType type) { input.Push({type, s.x, s.y, 0}); };
        switch (s.kind) {
            case Kind::Down: push(PointerEventType::Down); break;
            case Kind::Move: push(PointerEventType::Move); break;
            case Kind::Up: push(PointerEventType::Up); break;
            case Kind::Tap:
                push(PointerEventType::Down);
                push(PointerEventType::Up);
                break;
        }
    }
}

}  // namespace pd
