/*
 * Exercises the command-line parser and the frame count derived from its result. ParseOptions
 * takes the arguments without a program name and returns a result that tests false on failure,
 * with the reason left in the string passed as its second argument. The tests cover one long valid
 * line, a table of rejected ones, and the conversion of a run length and a fixed step into whole
 * frames.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

using pd::app::ParseOptions;

TEST(Options, ParsesTheWholeCommandLine) {
    std::string err;
    auto o = ParseOptions({"--data-dir",
                           "/tmp/d",
                           "--size",
                           "1080x1920",
                           "--headless",
                           "--run-for",
                           "2.5",
                           "--screenshot",
                           "0.5:a.png",
                           "--screenshot",
                           "1:b.png",
                           "--dump",
                           "2:t.json",
                           "--input",
                           "in.jsonl",
                           "--lang",
                           "vi",
                           "--offline",
                           "--remote-config",
                           "rc.json",
                           "--ads",
                           "nofill",
                           "--ad-autoclose",
                           "2",
                           "--consent",
                           "decline",
                           "--seed",
                           "7",
                           "--log",
                           "x.log",
                           "--resources",
                           "res",
                           "--autoplay",
                           "--autoplay-buys",
                           "--autoplay-hold",
                           "3.5",
                           "--frame-log",
                           "frames.txt"},
                          err);
    // Stops here on failure, since the checks below read through the result.
    ASSERT_TRUE(o) << err;
    EXPECT_EQ(o->width, 1080);
    EXPECT_EQ(o->height, 1920);
    EXPECT_DOUBLE_EQ(o->fixedDt, 1.0 / 60.0);  // headless runs on the fixed clock
    EXPECT_DOUBLE_EQ(o->runFor, 2.5);
    // A repeated option adds to a list in command-line order; the size must hold before the
    // entries are indexed.
    ASSERT_EQ(o->screenshots.size(), 2u);
    EXPECT_DOUBLE_EQ(o->screenshots[0].time, 0.5);
    EXPECT_EQ(o->screenshots[1].file, "b.png");
    EXPECT_EQ(o->dumps[0].file, "t.json");
    EXPECT_EQ(o->lang, "vi");
    EXPECT_TRUE(o->offline);
    EXPECT_EQ(o->ads, "nofill");
    EXPECT_EQ(o->consent, "decline");
    EXPECT_EQ(*o->seed, 7u);
    EXPECT_TRUE(o->autoplay);
    EXPECT_TRUE(o->autoplayBuys);
    EXPECT_DOUBLE_EQ(o->autoplayHold, 3.5);
    EXPECT_EQ(o->frameLog, "frames.txt");
    // With no arguments autoplay and its buying stay off and the hold is 0.
    EXPECT_EQ(ParseOptions({}, err)->autoplayHold, 0);
    EXPECT_FALSE(ParseOptions({}, err)->autoplay);
    EXPECT_FALSE(ParseOptions({}, err)->autoplayBuys);
}

TEST(Options, RejectsBadValuesWithOneLineNamingTheOption) {
    // Each row starts with the option its message must name. In the last row it is the pair that
    // is too much: 600000 s in steps of 0.001 s is 600 million frames.
    const std::vector<std::vector<std::string>> bad = {
        {"--size", "big"},
        {"--size", "10x10"},
        {"--run-for", "-1"},
        {"--fixed-dt", "0"},
        {"--lang", "fr"},
        {"--ads", "maybe"},
        {"--consent", "yes"},
        {"--screenshot", "x.png"},
        {"--seed", "-3"},
        {"--run-for", "nan"},
        {"--data-dir"},
        {"--bogus"},
        {"--run-for", "1e30"},
        {"--fixed-dt", "1e-9"},
        {"--data-dir", ""},
        {"--input", ""},
        {"--log", ""},
        {"--frame-log", ""},
        {"--autoplay-hold", "-1"},
        {"--autoplay-hold", "1e9"},
        {"--screenshot", "1e30:a.png"},
        {"--run-for", "600000", "--fixed-dt", "0.001"},
    };
    for (const auto& args : bad) {
        // Fresh for each row, so an earlier message cannot satisfy the search below.
        std::string err;
        EXPECT_FALSE(ParseOptions(args, err)) << args[0];
        EXPECT_NE(err.find(args[0]), std::string::npos) << err;
        EXPECT_EQ(err.find('\n'), std::string::npos);
    }
}

TEST(Options, LongFixedRunsAreCountedInWholeFrames) {
    // 36000 s at 60 frames a second is 2,160,000, exact although 1/60 has no exact binary form.
    EXPECT_EQ(pd::app::FixedFrames(36000, 1.0 / 60.0), 2'160'000);
    EXPECT_EQ(pd::app::FixedFrames(2.5, 1.0 / 60.0), 150);
    EXPECT_EQ(pd::app::FixedFrames(0, 1.0 / 60.0), 0);
    // A negative length comes back as -1, not as -60 frames.
    EXPECT_EQ(pd::app::FixedFrames(-1, 1.0 / 60.0), -1);
    std::string err;
    // No step is given here, so the count also shows that --no-render alone selects the 1/60 s
    // step.
    auto o = ParseOptions({"--no-render", "--run-for", "36000"}, err);
    ASSERT_TRUE(o) << err;
    EXPECT_EQ(pd::app::FixedFrames(o->runFor, o->fixedDt), 2'160'000);
}
