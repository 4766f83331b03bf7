/*
 * Turns the command line into an Options value in one left-to-right pass, then settles the
 * defaults that depend on more than one option. The file-local parsers only answer whether a text
 * is well formed and in range, and ParseOptions words the error and stops at the first one. Values
 * may be written into the Options before their range is checked, because a failed parse discards
 * the whole object. A repeated option overwrites its earlier value, except the screenshots and
 * dumps, which add up.
 */
#include "app/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pd::app {
namespace {

// The whole string has to be a number: "1.5" passes, "1.5s" fails because strtod stops before the
// end. On failure out keeps its old value.
bool ParseFloat(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a stale value would
    // reject a good number.
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    // strtod reads "inf" and "nan" without an error. NaN has to be stopped here, since the
    // callers' tests such as x < 0 or x > max are false for it and would let it through.
    if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Splits at the first colon, so the file name may hold more of them: "2.5:a:b.png" gives 2.5 and
// "a:b.png". The time may already be written to out when this returns false.
bool ParseTimedFile(const std::string& s, TimedFile& out) {
    size_t colon = s.find(':');
    if (colon == std::string::npos || colon + 1 >= s.size()) return false;
    if (!ParseFloat(s.substr(0, colon), out.time) || out.time < 0 || out.time > kMaxRunFor) return false;
    out.file = s.substr(colon + 1);
    return true;
}

// Reads "540x960" as 540 by 960, each side from 16 to 8192. In "540x960x2" the second part is
// "960x2", where strtol stops at the x, so it is refused.
bool ParseSize(const std::string& s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    char* e1 = nullptr;
    char* e2 = nullptr;
    std::string a = s.substr(0, x), b = s.substr(x + 1);
    long lw = std::strtol(a.c_str(), &e1, 10);
    long lh = std::strtol(b.c_str(), &e2, 10);
    // A number too large for long comes back as LONG_MAX or LONG_MIN, which the range test refuses
    // without looking at errno. What passes fits an int.
    if (a.empty() || b.empty() || *e1 || *e2 || lw < 16 || lh < 16 || lw > 8192 || lh > 8192) return false;
    w = static_cast<int>(lw);
    h = static_cast<int>(lh);
    return true;
}

}  // namespace

// Returns -1 when there is no count to give: a negative runFor, such as the default -1 for an
// open-ended run, or a step that is not positive. The negated tests also catch NaN.
long long FixedFrames(double runFor, double step) {
    if (!(runFor >= 0) || !(step > 0)) return -1;
    // Rounding matters because the quotient can fall just below a whole number: 0.3 / 0.1 is
    // 2.9999999999999996 in doubles, and truncation would lose the third frame.
    return std::llround(runFor / step);
}

// This text is kept by hand, so a new option or a changed range in ParseOptions has to be written
// here as well.
std::string HelpText() {
    return R"(Usage: paperdoll [options]
  --data-dir DIR          where progress, photographs and logs are kept
                          (default: $XDG_DATA_HOME/paperdoll or ~/.local/share/paperdoll)
  --resources DIR         the resources folder (default: the one next to the build)
  --size WxH              window or offscreen size in pixels (window 540x960, headless 1080x1920)
  --headless              draw offscreen through EGL; no window, no display needed
  --no-render             draw nothing (logic only)
  --fixed-dt SEC          fixed clock step (headless default 1/60)
  --run-for SEC           quit after SEC seconds of running (fixed frames headless)
  --screenshot SEC:FILE   write the screen as PNG at SEC seconds of running (repeatable)
  --dump SEC:FILE         write the live scene tree as JSON at SEC seconds (repeatable)
  --input FILE            replay touches from JSON lines {"t":..,"type":"down|move|up|tap","x":..,"y":..}
  --lang en|vi            device language
  --offline               no internet connection
  --remote-config FILE    JSON object of remote values served by the local service
  --ads fill|nofill|fail  how the local ad network answers loads (default fill)
  --ad-autoclose SEC      test ads close by themselves after SEC seconds
  --consent accept|decline|error   answer the consent step without the form
  --seed N                seed for the game's random draws (and the autoplayer's)
  --autoplay              the game plays itself through the touch path, targets found in the live scene
  --autoplay-buys         with --autoplay: now and then it buys a locked item it can afford
  --log FILE              log file (default: <data-dir>/paperdoll.log)
  --autoplay-hold SEC     with --autoplay: stay idle SEC seconds on each still moment, once (for benches)
  --memory-log FILE       each second of running, the peak resident set (MiB) since the last line
  --frame-log FILE        after every frame: run time (s), CPU of the whole process (ms), wall clock (ms)
  --help                  this text
)";
}

// Reading starts at index 0, so args must not contain the program's name. Seeing --help does not
// end the parse: a bad option after it still fails. On success error is left as it was.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like: "--log --headless" logs to a file called
        // "--headless".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            // Moving i on keeps the loop from reading the value as an option. The reference a
            // still names the option itself, so later error messages are right.
            out = args[++i];
            return true;
        };
        std::string v;
        // Quotes v, which stays empty for options that store straight into o. Those call this only
        // for an empty value, so the message still shows what was given.
        auto bad = [&](const char* what) {
            error = a + ": " + what + " (got \"" + v + "\")";
            return std::nullopt;
        };
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--no-render") o.noRender = true;
        else if (a == "--offline") o.offline = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--autoplay-buys") o.autoplayBuys = true;
        else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
            if (o.dataDir.empty()) return bad("expected a folder, not an empty name");
        } else if (a == "--resources") {
            if (!value(o.resourcesDir)) return std::nullopt;
        } else if (a == "--input") {
            if (!value(o.inputFile)) return std::nullopt;
            if (o.inputFile.empty()) return bad("expected a file of touches, not an empty name");
        } else if (a == "--remote-config") {
            if (!value(o.remoteConfig)) return std::nullopt;
        } else if (a == "--log") {
            if (!value(o.logFile)) return std::nullopt;
            if (o.logFile.empty()) return bad("expected a file, not an empty name");
        } else if (a == "--frame-log") {
            if (!value(o.frameLog)) return std::nullopt;
            if (o.frameLog.empty()) return bad("expected a file, not an empty name");
        } else if (a == "--autoplay-hold") {
            if (!value(v)) return std::nullopt;
            if (!ParseFloat(v, o.autoplayHold) || o.autoplayHold < 0 || o.autoplayHold > 600)
                return bad("expected seconds from 0 to 600");
        } else if (a == "--memory-log") {
            if (!value(o.memoryLog)) return std::nullopt;
            if (o.memoryLog.empty()) return bad("expected a file, not an empty name");
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            if (!ParseSize(v, o.width, o.height)) return bad("expected WxH, e.g. 540x960");
        } else if (a == "--fixed-dt") {
            if (!value(v)) return std::nullopt;
            // The lower bound refuses an explicit 0, so a fixedDt of 0 after the loop means the
            // option was not given.
            if (!ParseFloat(v, o.fixedDt) || o.fixedDt < kMinFixedDt || o.fixedDt > 1)
                return bad("expected seconds from 0.0001 to 1");
        } else if (a == "--run-for") {
            if (!value(v)) return std::nullopt;
            // Zero is a valid length, and negative values are refused, so the open-ended -1 comes
            // only from leaving the option out.
            if (!ParseFloat(v, o.runFor) || o.runFor < 0 || o.runFor > kMaxRunFor)
                return bad("expected seconds from 0 to 604800 (a week)");
        } else if (a == "--ad-autoclose") {
            if (!value(v)) return std::nullopt;
            // ParseFloat writes a double while the field is a float, hence the local. Without the
            // option the field keeps its -1.
            double seconds = 0;
            if (!ParseFloat(v, seconds) || seconds < 0 || seconds > kMaxRunFor) return bad("expected seconds");
            o.adAutoclose = static_cast<float>(seconds);
        } else if (a == "--screenshot" || a == "--dump") {
            if (!value(v)) return std::nullopt;
            // Entries are kept in command-line order and are not sorted by time here.
            TimedFile tf;
            if (!ParseTimedFile(v, tf)) return bad("expected SEC:FILE, SEC from 0 to 604800");
            (a == "--screenshot" ? o.screenshots : o.dumps).push_back(tf);
        } else if (a == "--lang") {
            if (!value(v)) return std::nullopt;
            if (v != "en" && v != "vi") return bad("expected en or vi");
            o.lang = v;
        } else if (a == "--ads") {
            if (!value(v)) return std::nullopt;
            if (v != "fill" && v != "nofill" && v != "fail") return bad("expected fill, nofill or fail");
            o.ads = v;
        } else if (a == "--consent") {
            if (!value(v)) return std::nullopt;
            if (v != "accept" && v != "decline" && v != "error") return bad("expected accept, decline or error");
            o.consent = v;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            errno = 0;
            unsigned long long s = std::strtoull(v.c_str(), &end, 10);
            // strtoull accepts a minus sign and wraps: "-1" would become 18446744073709551615 with
            // errno still 0, so the first character is tested too.
            if (v.empty() || *end || errno || v[0] == '-') return bad("expected a whole number");
            // The field is optional, so seed 0 stays distinct from no seed at all.
            o.seed = s;
        } else {
            error = "unknown option " + a + " (see --help)";
            return std::nullopt;
        }
    }
    // Done after the loop so that --headless and --fixed-dt work in either order.
    if (o.headless && o.fixedDt == 0) o.fixedDt = 1.0 / 60.0;
    if (o.noRender && o.fixedDt == 0) o.fixedDt = 1.0 / 60.0;
    // Needs the step settled just above. A week at 1/60 s is 36,288,000 frames and passes; a week
    // at 0.0001 s is 6,048,000,000 and is refused. A real-clock run has step 0 and skips the test.
    if (o.fixedDt > 0 && o.runFor > 0 && o.runFor / o.fixedDt > kMaxFrames) {
        char line[160];
        std::snprintf(line, sizeof line, "--run-for %g at --fixed-dt %g would take more than %.0f frames", o.runFor,
                      o.fixedDt, kMaxFrames);
        error = line;
        return std::nullopt;
    }
    return o;
}

}  // namespace pd::app
