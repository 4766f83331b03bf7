/*
 * Checks how Input turns queued pointer events into the mouse state of each frame. Events come
 * from a touch script, from SDL events translated by SdlInputSource, or straight from the test
 * through Push. Next runs one frame on a fixed clock and returns what that frame showed, and most
 * checks compare that whole result. The frame counter starts at zero for each test and only goes
 * up, so script times count from the first Next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/input/SdlInputSource.h"

namespace pd {
namespace {

constexpr double kDt = 1.0 / 60.0;

// What one frame showed.
struct Frame {
    // down and up each last one frame. held is true from the press frame on and already false in
    // the release frame.
    bool down, held, up;
    float x, y;
    // Floats are compared exactly, so the expected points must be ones the scaling hits without
    // rounding.
    bool operator==(const Frame&) const = default;
};

// Lets a failed comparison print both frames readably. It sits in the namespace of Frame so that
// the test library can find it.
std::ostream& operator<<(std::ostream& os, const Frame& f) {
    return os << "{down " << f.down << " held " << f.held << " up " << f.up << " at " << f.x << "," << f.y << "}";
}

class InputTest : public ::testing::Test {
protected:
    ScriptedInputSource& Script(const std::string& text) {
        auto source = std::make_unique<ScriptedInputSource>([this](const std::string& l) { log_.push_back(l); });
        source->LoadText(text, "touches.jsonl");
        // input_ owns the source from here on, and the reference stays usable only as long as
        // input_ keeps it. The cast is valid because the source just added is a
        // ScriptedInputSource.
        return static_cast<ScriptedInputSource&>(input_.AddSource(std::move(source)));
    }
    // Runs one frame on the fixed clock and reports it.
    Frame Next() {
        // The time is multiplied out rather than summed, so rounding does not build up: frame 30
        // falls at 0.5 seconds.
        input_.BeginFrame(frame_++ * kDt);
        const ScreenPoint p = input_.MousePosition();
        return {input_.GetMouseButtonDown(0), input_.GetMouseButton(0), input_.GetMouseButtonUp(0), p.x, p.y};
    }
    // Queues an event directly, without a source. Distinct ids stand for distinct pointers.
    void Push(PointerEventType type, float x, float y, PointerId id = 0) { input_.Push({type, x, y, id}); }

    Input input_;
    int frame_ = 0;
    std::vector<std::string> log_;
};

TEST_F(InputTest, TouchesOutsideTheScreenAreDroppedAndSaidOnce) {
    // Sets the limits that events are checked against: x from 0 to 1079 and y from 0 to 1919.
    input_.SetScreenSize(1080, 1920);
    std::vector<std::string> said;
    input_.SetOnDropped([&](const std::string& l) { said.push_back(l); });
    Push(PointerEventType::Down, 1654, 7458);
    Push(PointerEventType::Up, 1654, 7458);
    EXPECT_EQ(Next(), (Frame{false, false, false, 0, 0}));
    EXPECT_EQ(Next(), (Frame{false, false, false, 0, 0}));
    // Negative coordinates are dropped too, but without a second message, as the count at the end
    // shows.
    Push(PointerEventType::Down, -1, 100, 1);
    Push(PointerEventType::Up, -1, 100, 1);
    EXPECT_EQ(Next(), (Frame{false, false, false, 0, 0}));
    // On the screen: taken; a move off the edge leaves the pointer where it was.
    Push(PointerEventType::Down, 1079, 1919, 2);
    EXPECT_EQ(Next(), (Frame{true, true, false, 1079, 1919}));
    Push(PointerEventType::Move, 1200, 1919, 2);
    EXPECT_EQ(Next(), (Frame{false, true, false, 1079, 1919}));
    // A release off the edge must still count, or the pointer would stay held for good. It is
    // shown at the last point on the screen.
    Push(PointerEventType::Up, 1200, 1919, 2);
    EXPECT_EQ(Next(), (Frame{false, false, true, 1079, 1919}));
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("(1654, 7458)"), std::string::npos) << said[0];
}

TEST_F(InputTest, TapIsADownFrameThenAnUpFrame) {
    Script(R"({"t":0.5,"type":"tap","x":540,"y":1500})");
    // Frames 0 to 29 come before the tap is due, and the pointer rests at the origin until its
    // first event.
    for (int i = 0; i < 30; ++i) ASSERT_EQ(Next(), (Frame{false, false, false, 0, 0})) << i;
    EXPECT_EQ(Next(), (Frame{true, true, false, 540, 1500}));  // t = 0.5
    // A single script line gives both the press and the release, and the release waits for the
    // next frame.
    EXPECT_EQ(Next(), (Frame{false, false, true, 540, 1500}));
    EXPECT_EQ(Next(), (Frame{false, false, false, 540, 1500}));
    EXPECT_FALSE(input_.HasPendingEvents());
}

TEST_F(InputTest, HoldLastsAcrossFramesAndFollowsMoves) {
    auto& script = Script(
        "{\"t\":0.1,\"type\":\"down\",\"x\":100,\"y\":200}\n"
        "{\"t\":0.2,\"type\":\"move\",\"x\":150,\"y\":260}\n"
        "{\"t\":0.2,\"type\":\"move\",\"x\":160,\"y\":270}\n"
        "{\"t\":0.3,\"type\":\"up\",\"x\":170,\"y\":280}\n");
    std::vector<Frame> frames;
    // At 60 frames a second the steps at 0.1, 0.2 and 0.3 seconds fall on frames 6, 12 and 18;
    // frame 19 shows the state afterwards.
    for (int i = 0; i <= 19; ++i) frames.push_back(Next());
    EXPECT_EQ(frames[6], (Frame{true, true, false, 100, 200}));
    for (size_t i = 7; i <= 11; ++i) EXPECT_EQ(frames[i], (Frame{false, true, false, 100, 200})) << i;
    EXPECT_EQ(frames[12], (Frame{false, true, false, 160, 270})) << "moves of one frame: last wins";
    EXPECT_EQ(frames[17], (Frame{false, true, false, 160, 270}));
    // The release brings its own point, so the pointer moves to it without a move event.
    EXPECT_EQ(frames[18], (Frame{false, false, true, 170, 280}));
    EXPECT_EQ(frames[19], (Frame{false, false, false, 170, 280}));
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(input_.TouchCount(), 0);
}

TEST_F(InputTest, PressAndReleaseInOneFrameStillGetAFrameEach) {
    // Queued directly, as a fast click would arrive from SDL.
    Push(PointerEventType::Move, 5, 5);
    // The move before this press is used up in the same frame. The move after it has to wait, or
    // the press would show at (30, 40) instead of where it happened.
    Push(PointerEventType::Down, 10, 20);
    Push(PointerEventType::Move, 30, 40);
    Push(PointerEventType::Up, 50, 60);
    Push(PointerEventType::Down, 70, 80);
    Push(PointerEventType::Up, 90, 100);
    EXPECT_EQ(Next(), (Frame{true, true, false, 10, 20})) << "the press frame shows the press point";
    EXPECT_EQ(Next(), (Frame{false, false, true, 50, 60}));
    EXPECT_EQ(Next(), (Frame{true, true, false, 70, 80}));
    // Six events took four frames: each press and each release has its own, while moves take none.
    EXPECT_EQ(Next(), (Frame{false, false, true, 90, 100}));
    EXPECT_EQ(Next(), (Frame{false, false, false, 90, 100}));
}

TEST_F(InputTest, ScriptKeepsFileOrderAtEqualTimesAndSortsTheRest) {
    // Sorting by time must be stable. The press at 0 comes first, and the three steps at 0.05 keep
    // their file order of up, down, up; swapping any of them would break the press and release
    // pairs.
    auto& script = Script(
        "{\"t\":0.05,\"type\":\"up\",\"x\":2,\"y\":2}\n"
        "{\"t\":0,\"type\":\"down\",\"x\":1,\"y\":1}\n"
        "{\"t\":0.05,\"type\":\"down\",\"x\":3,\"y\":3}\n"
        "{\"t\":0.05,\"type\":\"up\",\"x\":4,\"y\":4}\n");
    ASSERT_EQ(script.Steps().size(), 4u);
    EXPECT_EQ(Next(), (Frame{true, true, false, 1, 1}));
    EXPECT_EQ(Next(), (Frame{false, true, false, 1, 1}));
    EXPECT_EQ(Next(), (Frame{false, true, false, 1, 1}));
    EXPECT_EQ(Next(), (Frame{false, false, true, 2, 2}));  // t = 0.05
    // These steps were due at frame 3 as well, but a press and a release cannot share a frame, so
    // they spill over into frames 4 and 5.
    EXPECT_EQ(Next(), (Frame{true, true, false, 3, 3}));
    EXPECT_EQ(Next(), (Frame{false, false, true, 4, 4}));
}

TEST_F(InputTest, MalformedScriptLinesAreReportedAndSkipped) {
    // One bad line, and a piece of text its report has to contain.
    struct Case {
        std::string line;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"not json", "not a JSON object"},
        {"[1,2,3]", "not a JSON object"},
        {R"({"type":"tap","x":1,"y":2})", "\"t\""},
        {R"({"t":-1,"type":"tap","x":1,"y":2})", "\"t\""},
        {R"({"t":"soon","type":"tap","x":1,"y":2})", "\"t\""},
        {R"({"t":1,"type":"swipe","x":1,"y":2})", "\"type\""},
        {R"({"t":1,"type":"tap","y":2})", "\"x\""},
        {R"({"t":1,"type":"tap","x":1,"y":null})", "\"y\""},
        {R"({"t":1,"type":"tap","x":1,"y":2,"pad":")" + std::string(2000, 'a') + "\"}", "longer than"},
        {R"({"t":1,"type":"tap","x":1,"y":2)", "not a JSON object"},
    };
    std::string text = "{\"t\":0,\"type\":\"tap\",\"x\":1,\"y\":1}\n\n";
    // The bad lines end in a carriage return and line feed, while the good tap after them ends
    // with the text, without a line break.
    for (const Case& c : cases) text += c.line + "\r\n";
    text += "{\"t\":2,\"type\":\"tap\",\"x\":1,\"y\":1}";
    auto& script = Script(text);
    // Just the two good taps remain, and a tap counts as one step although it later gives two
    // events.
    EXPECT_EQ(script.Steps().size(), 2u);
    ASSERT_EQ(log_.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string where = "touches.jsonl:" + std::to_string(i + 3) + ":";
        EXPECT_NE(log_[i].find(where), std::string::npos) << log_[i];
        EXPECT_NE(log_[i].find(cases[i].says), std::string::npos) << log_[i];
    }
}

TEST_F(InputTest, ScriptFileIsReadAndAMissingOneReported) {
    // The process id in the name keeps test runs at the same time from sharing a file.
    const auto path = std::filesystem::temp_directory_path() / ("pd_touches_" + std::to_string(::getpid()) + ".jsonl");
    std::ofstream(path) << "{\"t\":0,\"type\":\"tap\",\"x\":540,\"y\":960}\n{oops\n";
    ScriptedInputSource source([this](const std::string& l) { log_.push_back(l); });
    EXPECT_TRUE(source.LoadFile(path.string()));
    EXPECT_EQ(source.Steps().size(), 1u);
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find(path.string() + ":2:"), std::string::npos) << log_[0];
    std::filesystem::remove(path);

    log_.clear();
    // The file has just been removed, so this load must return false and name the path in its one
    // message.
    EXPECT_FALSE(source.LoadFile(path.string()));
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find(path.string()), std::string::npos) << log_[0];
}

// Coordinates are in window units. The default device 0 is an ordinary mouse, and
// SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Positions are fractions of the window from 0 to 1, as SDL reports touches. SDL_MOUSE_TOUCHID
// marks a touch that SDL made from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST_F(InputTest, SdlTouchIsScaledToPixelsAndItsMouseEchoIgnored) {
    SdlInputSource sdl(input_);
    // The window measures 540 by 960 units but 1080 by 1920 pixels. A touch at (0.25, 0.5)
    // therefore lands on (270, 960), and mouse positions are doubled.
    sdl.SetWindowSize(540, 960, 1080, 1920);  // a high-density screen
    EXPECT_TRUE(sdl.HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f)));
    // This is the touch above seen again as a mouse click: (135, 480) in window units is the same
    // spot. Taking both would count one press twice.
    EXPECT_FALSE(sdl.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 135, 480, SDL_TOUCH_MOUSEID)));
    EXPECT_EQ(Next(), (Frame{true, true, false, 270, 960}));
    EXPECT_EQ(input_.TouchCount(), 1);
    sdl.HandleEvent(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    sdl.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 270, 480, SDL_TOUCH_MOUSEID));
    EXPECT_EQ(Next(), (Frame{false, false, true, 540, 960}));
    EXPECT_EQ(Next(), (Frame{false, false, false, 540, 960}));

    // The mouse, in window units, and the touch SDL makes up for it.
    EXPECT_FALSE(sdl.HandleEvent(Finger(SDL_FINGERDOWN, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID)));
    EXPECT_TRUE(sdl.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200)));
    EXPECT_EQ(Next(), (Frame{true, true, false, 200, 400}));
    // The made-up touch was ignored, so the click is the only pointer down.
    EXPECT_EQ(input_.TouchCount(), 1);
}

TEST_F(InputTest, MultiTouchSwitchDecidesWhetherExtraFingersCount) {
    SdlInputSource sdl(input_);
    sdl.SetWindowSize(1080, 1920, 1080, 1920);
    // Each pass lifts both fingers before it ends, so the second pass starts with none down.
    for (bool multi : {true, false}) {
        SCOPED_TRACE(multi ? "multi-touch on" : "multi-touch off");
        input_.SetMultiTouchEnabled(multi);
        sdl.HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
        sdl.HandleEvent(Finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f));
        // Two frames are run so that both queued presses are dealt with before counting, even if
        // each takes a frame.
        Next();
        Next();
        EXPECT_EQ(input_.TouchCount(), multi ? 2 : 1);
        sdl.HandleEvent(Finger(SDL_FINGERMOTION, 2, 0.2f, 0.2f));
        sdl.HandleEvent(Finger(SDL_FINGERUP, 2, 0.2f, 0.2f));
        EXPECT_EQ(Next(), (Frame{false, true, false, 540, 960})) << "the second finger never moves the pointer";
        // With multi-touch on, the second finger has just been lifted; with it off, it was never
        // counted.
        EXPECT_EQ(input_.TouchCount(), 1);
        sdl.HandleEvent(Finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
        EXPECT_EQ(Next(), (Frame{false, false, true, 540, 960}));
    }

    // Turning it off drops fingers already down.
    input_.SetMultiTouchEnabled(true);
    sdl.HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    sdl.HandleEvent(Finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f));
    Next();
    Next();
    input_.SetMultiTouchEnabled(false);
    // No frame runs in between, so the extra finger must go as soon as the switch is turned off.
    EXPECT_EQ(input_.TouchCount(), 1);
}

TEST_F(InputTest, LosingFocusReleasesAHeldPointer) {
    SdlInputSource sdl(input_);
    // No window size was set, and the point comes through unscaled.
    sdl.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
    EXPECT_TRUE(Next().down);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // A button let go outside the window may never be reported, so losing focus has to release it.
    // The event has no position of its own, and the release shows at the last known point.
    sdl.HandleEvent(focus);
    EXPECT_EQ(Next(), (Frame{false, false, true, 10, 20}));
}

}  // namespace
}  // namespace pd
