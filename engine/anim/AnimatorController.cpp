/*
 * Builds an AnimatorController from a JSON description and later loads the sprites its keys name.
 * FromJson hands a new controller to a ControllerParser, which fills it in place; the first
 * mistake stops the parse, the controller is dropped and the caller gets null with a message
 * naming the field. Names become indices by lookup in lists already filled, so parameters and
 * clips must be read before states, and states before the default state and transitions. Sprite
 * keys hold only a path until ResolveSprites runs with a World that has a Renderer.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/render/Renderer.h"

namespace pd {

using nlohmann::json;

// Holds one parse. Its bool methods return false once error is set, and callers return at once, so
// the message kept is that of the first mistake. Out-parameters may be half written after a
// failure, which is harmless because FromJson then discards the controller.
struct ControllerParser {
    std::string file;
    std::string error;
    // A reference, so the controller passed in must outlive the parser.
    AnimatorController& out;

    // Returns false so that a check can record its message and leave in one statement.
    bool Fail(const std::string& field, const std::string& what) {
        // With file "hero.json" this gives text such as: hero.json: states[2].clip: no clip named
        // "run".
        error = (file.empty() ? std::string("AnimatorController") : file) + ": " + field + ": " + what;
        return false;
    }

    // Unknown keys are refused: a misspelt "exitTime" would otherwise change timing silently.
    bool OnlyKeys(const json& j, const std::string& field, std::initializer_list<const char*> allowed) {
        // The callers check is_object first, because asking an iterator for key() throws on a JSON
        // value that is not an object.
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool ok = false;
            for (const char* a : allowed)
                if (it.key() == a) ok = true;
            // The root is checked with an empty field, so its keys are reported bare, without a
            // leading dot.
            if (!ok) return Fail(field.empty() ? it.key() : field + "." + it.key(), "unknown field");
        }
        return true;
    }

    // Accepts integers as well as fractions, and leaves v as it was on failure, so a default set
    // beforehand survives.
    bool Number(const json& j, const std::string& field, float& v, bool nonNegative = false) {
        if (!j.is_number()) return Fail(field, "expected a number");
        double d = j.get<double>();
        // Checked as a double before narrowing: the limit of 1e9 either way also keeps the cast to
        // float within range.
        if (!std::isfinite(d) || std::fabs(d) > 1e9) return Fail(field, "number out of range");
        if (nonNegative && d < 0) return Fail(field, "must not be negative");
        v = static_cast<float>(d);
        return true;
    }

    // Text must be non-empty unless the caller passes false, as is done for a track's path and the
    // controller's name.
    bool String(const json& j, const std::string& field, std::string& v, bool nonEmpty = true) {
        if (!j.is_string()) return Fail(field, "expected a text");
        v = j.get<std::string>();
        if (nonEmpty && v.empty()) return Fail(field, "must not be empty");
        return true;
    }

    // Strict: 0, 1 and "true" are refused, not converted.
    bool Bool(const json& j, const std::string& field, bool& v) {
        if (!j.is_boolean()) return Fail(field, "expected true or false");
        v = j.get<bool>();
        return true;
    }

    // Splits a property name into a kind and an axis, where -1 means the whole value. "rotation.z"
    // gives Rotation with axis 2, "scale" gives Scale with axis -1, and "alpha.x" is refused
    // because alpha and sprite have no axes.
    static bool PropertyOf(const std::string& s, AnimProperty& p, int& axis) {
        std::string base = s;
        axis = -1;
        // Only a dot in the second-to-last place counts as an axis suffix; the size test keeps the
        // index from wrapping on short text and demands at least one character before the dot.
        if (s.size() > 2 && s[s.size() - 2] == '.') {
            char c = s.back();
            // The letters x, y and z are consecutive, so one range test is enough and the
            // subtraction below yields 0, 1 or 2.
            if (c < 'x' || c > 'z') return false;
            axis = c - 'x';
            base = s.substr(0, s.size() - 2);
        }
        if (base == "position") p = AnimProperty::Position;
        else if (base == "rotation") p = AnimProperty::Rotation;
        else if (base == "scale") p = AnimProperty::Scale;
        else if (base == "alpha" && axis < 0) p = AnimProperty::Alpha;
        else if (base == "sprite" && axis < 0) p = AnimProperty::Sprite;
        else return false;
        return true;
    }

    // The expected form of the value depends on the track's property and axis, so both must be set
    // before any key is read.
    bool Key(const json& j, const std::string& field, const AnimTrack& track, AnimKey& key) {
        if (!j.is_object()) return Fail(field, "expected an object {\"time\":..,\"value\":..}");
        if (!OnlyKeys(j, field, {"time", "value"})) return false;
        if (!j.contains("time")) return Fail(field + ".time", "missing");
        if (!j.contains("value")) return Fail(field + ".value", "missing");
        if (!Number(j["time"], field + ".time", key.time, true)) return false;
        const json& v = j["value"];
        const std::string vf = field + ".value";
        // The path is only stored here; ResolveSprites turns it into a sprite later.
        if (track.property == AnimProperty::Sprite) return String(v, vf, key.spritePath);
        bool vector = track.axis < 0 && track.property != AnimProperty::Alpha;
        // A single number goes into value.x whatever the axis: a "position.z" key of 4 is stored
        // as x = 4, and the track's axis tells which component it means.
        if (!vector) return Number(v, vf, key.value.x);
        // Shorthand for a uniform scale: 2 becomes {2, 2, 2}. Position and rotation have no such
        // form and need three numbers.
        if (track.property == AnimProperty::Scale && v.is_number()) {
            float s = 0;
            if (!Number(v, vf, s)) return false;
            key.value = {s, s, s};
            return true;
        }
        if (!v.is_array() || v.size() != 3) return Fail(vf, "expected [x, y, z]");
        // The chain stops at the first bad component, so the message names that one, such as
        // value[1].
        return Number(v[0], vf + "[0]", key.value.x) && Number(v[1], vf + "[1]", key.value.y) &&
               Number(v[2], vf + "[2]", key.value.z);
    }

    // Reads one track and leaves its keys in time order with at least one present, which Clip
    // relies on. The binding index is not set here; Parse assigns it at the end, when all clips
    // are known.
    bool Track(const json& j, const std::string& field, AnimTrack& t) {
        if (!j.is_object()) return Fail(field, "expected an object");
        if (!OnlyKeys(j, field, {"path", "property", "component", "interpolation", "keys"})) return false;
        // An empty path is accepted, unlike an empty component name below.
        if (j.contains("path") && !String(j["path"], field + ".path", t.path, false)) return false;
        std::string prop;
        if (!j.contains("property")) return Fail(field + ".property", "missing");
        if (!String(j["property"], field + ".property", prop)) return false;
        if (!PropertyOf(prop, t.property, t.axis))
            return Fail(field + ".property",
                        "unknown property \"" + prop + "\" (position, rotation, scale [.x/.y/.z], alpha, sprite)");
        if (j.contains("component")) {
            if (t.property != AnimProperty::Alpha && t.property != AnimProperty::Sprite)
                return Fail(field + ".component", "only alpha and sprite tracks name a component");
            if (!String(j["component"], field + ".component", t.component)) return false;
        }
        if (j.contains("interpolation")) {
            std::string s;
            if (!String(j["interpolation"], field + ".interpolation", s)) return false;
            if (s == "linear") t.interpolation = AnimInterpolation::Linear;
            else if (s == "step") t.interpolation = AnimInterpolation::Step;
            else if (s == "smooth") t.interpolation = AnimInterpolation::Smooth;
            else return Fail(field + ".interpolation", "unknown \"" + s + "\" (linear, step, smooth)");
        }
        // Sprites cannot be blended, so this overrides whatever interpolation was given, though a
        // misspelt one has already been refused above.
        if (t.property == AnimProperty::Sprite) t.interpolation = AnimInterpolation::Step;
        if (!j.contains("keys")) return Fail(field + ".keys", "missing");
        const json& keys = j["keys"];
        // At least one key is required because Clip calls keys.back() on the result.
        if (!keys.is_array() || keys.empty()) return Fail(field + ".keys", "expected a non-empty array");
        for (std::size_t i = 0; i < keys.size(); ++i) {
            AnimKey k;
            if (!Key(keys[i], field + ".keys[" + std::to_string(i) + "]", t, k)) return false;
            t.keys.push_back(std::move(k));
        }
        // Keys may be listed in any order. The stable sort keeps file order among keys with equal
        // times, so two keys at 0.5 stay first and second as written.
        std::stable_sort(t.keys.begin(), t.keys.end(),
                         [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
        return true;
    }

    // Reads a clip given either under "clips" or inline in a state. Without a "length" the clip
    // ends at its latest key or event: keys up to 0.5 and an event at 0.8 give a length of 0.8.
    bool Clip(const json& j, const std::string& field, AnimationClip& c) {
        if (!j.is_object()) return Fail(field, "expected an object");
        if (!OnlyKeys(j, field, {"length", "loop", "tracks", "events"})) return false;
        bool hasLength = j.contains("length");
        if (hasLength && !Number(j["length"], field + ".length", c.length, true)) return false;
        if (j.contains("loop") && !Bool(j["loop"], field + ".loop", c.loop)) return false;
        // Gathers the latest time over tracks and events; used only when no length was given.
        float last = 0;
        if (j.contains("tracks")) {
            const json& tr = j["tracks"];
            if (!tr.is_array()) return Fail(field + ".tracks", "expected an array");
            for (std::size_t i = 0; i < tr.size(); ++i) {
                AnimTrack t;
                if (!Track(tr[i], field + ".tracks[" + std::to_string(i) + "]", t)) return false;
                // The keys are sorted by now, so the last one has the track's greatest time.
                last = std::max(last, t.keys.back().time);
                c.tracks.push_back(std::move(t));
            }
        }
        if (j.contains("events")) {
            const json& ev = j["events"];
            if (!ev.is_array()) return Fail(field + ".events", "expected an array");
            for (std::size_t i = 0; i < ev.size(); ++i) {
                const std::string f = field + ".events[" + std::to_string(i) + "]";
                const json& e = ev[i];
                if (!e.is_object()) return Fail(f, "expected an object {\"time\":..,\"name\":..}");
                if (!OnlyKeys(e, f, {"time", "name"})) return false;
                AnimEvent a;
                if (!e.contains("time")) return Fail(f + ".time", "missing");
                if (!e.contains("name")) return Fail(f + ".name", "missing");
                if (!Number(e["time"], f + ".time", a.time, true) || !String(e["name"], f + ".name", a.name))
                    return false;
                last = std::max(last, a.time);
                c.events.push_back(std::move(a));
            }
            // Sorting comes before the clamp below, which cannot upset the order: with length 1,
            // events at 0.9, 1.2 and 1.5 become 0.9, 1 and 1, still in their written sequence.
            std::stable_sort(c.events.begin(), c.events.end(),
                             [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
        }
        // Must come before the clamp, which needs the final length. A given length is kept even
        // when it is shorter than the keys, and the keys themselves are not cut.
        if (!hasLength) c.length = last;
        // An event past the end would never be reached; it fires with the end instead.
        for (auto& e : c.events) e.time = std::min(e.time, c.length);
        return true;
    }

    // Two forms are read: "open" or "!open" as plain text, or an object with "param" and an
    // optional "value". The result stores the parameter's index, so the parameters must already be
    // loaded.
    bool Condition(const json& j, const std::string& field, AnimCondition& c) {
        std::string name;
        if (j.is_string()) {
            name = j.get<std::string>();
            // "!open" becomes name "open" with value false. A lone "!" leaves an empty name, which
            // the lookup below rejects since no parameter has one. The object form takes its name
            // literally, so a leading "!" there is part of the name.
            if (!name.empty() && name[0] == '!') {
                c.value = false;
                name = name.substr(1);
            }
        } else if (j.is_object()) {
            if (!OnlyKeys(j, field, {"param", "value"})) return false;
            if (!j.contains("param")) return Fail(field + ".param", "missing");
            if (!String(j["param"], field + ".param", name)) return false;
            if (j.contains("value") && !Bool(j["value"], field + ".value", c.value)) return false;
        } else {
            return Fail(field, "expected a parameter name or {\"param\":..,\"value\":..}");
        }
        c.parameter = out.FindParameter(name);
        if (c.parameter < 0) return Fail(field, "no parameter named \"" + name + "\"");
        // The index was just checked to be non-negative, so the cast is valid. An inverted trigger
        // such as "!jump" is refused here.
        if (out.parameters_[static_cast<std::size_t>(c.parameter)].type == AnimParamType::Trigger && !c.value)
            return Fail(field, "trigger \"" + name + "\" can only be tested as set");
        return true;
    }

    // Reads the sections in order of dependence, not in the order they appear in the file, so a
    // file may list transitions before states.
    bool Parse(const json& root) {
        if (!root.is_object()) return Fail("(root)", "expected an object");
        if (!OnlyKeys(root, "", {"name", "parameters", "clips", "states", "defaultState", "transitions"})) return false;
        if (root.contains("name") && !String(root["name"], "name", out.name_, false)) return false;

        if (root.contains("parameters")) {
            const json& ps = root["parameters"];
            if (!ps.is_array()) return Fail("parameters", "expected an array");
            for (std::size_t i = 0; i < ps.size(); ++i) {
                const std::string f = "parameters[" + std::to_string(i) + "]";
                const json& p = ps[i];
                if (!p.is_object()) return Fail(f, "expected an object");
                if (!OnlyKeys(p, f, {"name", "type", "default"})) return false;
                AnimParameter a;
                if (!p.contains("name")) return Fail(f + ".name", "missing");
                if (!String(p["name"], f + ".name", a.name)) return false;
                // Lookups stop at the first match, so a second parameter of the same name could
                // never be reached.
                if (out.FindParameter(a.name) >= 0)
                    return Fail(f + ".name", "\"" + a.name + "\" is already a parameter");
                // The type may be left out, which makes the parameter a trigger.
                std::string type = "trigger";
                if (p.contains("type") && !String(p["type"], f + ".type", type)) return false;
                if (type == "trigger") a.type = AnimParamType::Trigger;
                else if (type == "bool") a.type = AnimParamType::Bool;
                else return Fail(f + ".type", "unknown type \"" + type + "\" (trigger, bool)");
                if (p.contains("default") && !Bool(p["default"], f + ".default", a.defaultValue)) return false;
                out.parameters_.push_back(std::move(a));
            }
        }

        // Named clips first; states refer to them by name or carry their own.
        std::vector<std::string> clipNames;
        if (root.contains("clips")) {
            const json& cs = root["clips"];
            if (!cs.is_object()) return Fail("clips", "expected an object of named clips");
            // This JSON type keeps object keys sorted, so clips get their indices by name, not by
            // their place in the file.
            for (auto it = cs.begin(); it != cs.end(); ++it) {
                AnimationClip c;
                c.name = it.key();
                if (!Clip(it.value(), "clips." + it.key(), c)) return false;
                out.clips_.push_back(std::move(c));
                // Kept in step with clips_, so a position in this list is also the clip's index.
                // Inline clips are added to clips_ later without a name here, so other states
                // cannot refer to them.
                clipNames.push_back(it.key());
            }
        }

        if (!root.contains("states")) return Fail("states", "missing");
        const json& ss = root["states"];
        if (!ss.is_array() || ss.empty()) return Fail("states", "expected a non-empty array");
        for (std::size_t i = 0; i < ss.size(); ++i) {
            const std::string f = "states[" + std::to_string(i) + "]";
            const json& s = ss[i];
            if (!s.is_object()) return Fail(f, "expected an object");
            if (!OnlyKeys(s, f, {"name", "clip", "speed"})) return false;
            AnimState st;
            if (!s.contains("name")) return Fail(f + ".name", "missing");
            if (!String(s["name"], f + ".name", st.name)) return false;
            if (st.name == "Any") return Fail(f + ".name", "\"Any\" is reserved for transitions from any state");
            if (out.FindState(st.name) >= 0) return Fail(f + ".name", "\"" + st.name + "\" is already a state");
            // A negative speed is accepted here; playback then holds the pose instead of running
            // backwards.
            if (s.contains("speed") && !Number(s["speed"], f + ".speed", st.speed)) return false;
            const json* clip = s.contains("clip") ? &s["clip"] : nullptr;
            if (clip && clip->is_string()) {
                auto it = std::find(clipNames.begin(), clipNames.end(), clip->get<std::string>());
                if (it == clipNames.end())
                    return Fail(f + ".clip", "no clip named \"" + clip->get<std::string>() + "\"");
                st.clip = static_cast<int>(it - clipNames.begin());
            } else {
                // Covers an inline clip as well as a missing or null one. The last two give a clip
                // with no tracks under the state's name, so each state has a valid clip index.
                AnimationClip c;
                c.name = st.name;
                if (clip && !clip->is_null() && !Clip(*clip, f + ".clip", c)) return false;
                // Taken before the push, so it is the index the new clip is about to get: with 3
                // clips present it is 3.
                st.clip = static_cast<int>(out.clips_.size());
                out.clips_.push_back(std::move(c));
            }
            out.states_.push_back(std::move(st));
        }

        if (root.contains("defaultState")) {
            std::string d;
            if (!String(root["defaultState"], "defaultState", d)) return false;
            // FindState gives -1 for an unknown name, which is refused at once, so a finished
            // controller does not keep it.
            out.defaultState_ = out.FindState(d);
            if (out.defaultState_ < 0) return Fail("defaultState", "no state named \"" + d + "\"");
        }

        if (root.contains("transitions")) {
            const json& ts = root["transitions"];
            if (!ts.is_array()) return Fail("transitions", "expected an array");
            for (std::size_t i = 0; i < ts.size(); ++i) {
                const std::string f = "transitions[" + std::to_string(i) + "]";
                const json& t = ts[i];
                if (!t.is_object()) return Fail(f, "expected an object");
                if (!OnlyKeys(t, f, {"from", "to", "conditions", "exitTime", "toSelf"})) return false;
                AnimTransition tr;
                std::string from, to;
                if (!t.contains("from")) return Fail(f + ".from", "missing");
                if (!t.contains("to")) return Fail(f + ".to", "missing");
                if (!String(t["from"], f + ".from", from) || !String(t["to"], f + ".to", to)) return false;
                // For "Any" the field keeps its initial value and no lookup is made, as no state
                // can bear that name. "Any" as a target fails below for the same reason.
                if (from != "Any") {
                    tr.from = out.FindState(from);
                    if (tr.from < 0) return Fail(f + ".from", "no state named \"" + from + "\"");
                }
                tr.to = out.FindState(to);
                if (tr.to < 0) return Fail(f + ".to", "no state named \"" + to + "\"");
                if (t.contains("conditions")) {
                    const json& cs = t["conditions"];
                    if (!cs.is_array()) return Fail(f + ".conditions", "expected an array");
                    for (std::size_t k = 0; k < cs.size(); ++k) {
                        AnimCondition c;
                        if (!Condition(cs[k], f + ".conditions[" + std::to_string(k) + "]", c)) return false;
                        tr.conditions.push_back(c);
                    }
                }
                if (t.contains("exitTime")) {
                    tr.hasExitTime = true;
                    if (!Number(t["exitTime"], f + ".exitTime", tr.exitTime, true)) return false;
                }
                if (t.contains("toSelf") && !Bool(t["toSelf"], f + ".toSelf", tr.toSelf)) return false;
                // An empty conditions array counts as none. An exit time on its own is enough.
                if (!tr.hasExitTime && tr.conditions.empty())
                    return Fail(f, "needs conditions or an exitTime (it would fire every frame)");
                out.transitions_.push_back(std::move(tr));
            }
        }

        // Every track writes through a binding shared across clips.
        for (auto& c : out.clips_)
            for (auto& t : c.tracks) {
                // The axis is not part of the match, so "position.x" and "position.y" tracks on
                // one path share a binding, as do tracks of different clips that drive the same
                // property.
                auto& b = out.bindings_;
                auto it = std::find_if(b.begin(), b.end(), [&](const AnimBinding& x) {
                    return x.path == t.path && x.property == t.property && x.component == t.component;
                });
                if (it == b.end()) {
                    b.push_back({t.path, t.property, t.component});
                    // The push may move the vector's storage and leave the old iterator dangling,
                    // so it is taken afresh.
                    it = b.end() - 1;
                }
                // Stored as an index, which stays right while the list grows.
                t.binding = static_cast<int>(it - b.begin());
            }
        return true;
    }
};

// Returns the finished controller, or null with error filled in. On success error is left
// untouched, so callers should test the pointer, not the text.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const json& j, std::string& error,
                                                                 const std::string& file) {
    auto c = std::make_shared<AnimatorController>();
    // Fields are set in declaration order: file, an empty error, then the controller to fill.
    ControllerParser p{file, {}, *c};
    // nlohmann throws on a few malformed accesses; none should get here, but a hostile file
    // must never take the game down.
    try {
        if (!p.Parse(j)) {
            error = p.error;
            return nullptr;
        }
    } catch (const std::exception& e) {
        error = (file.empty() ? std::string("AnimatorController") : file) + ": " + e.what();
        return nullptr;
    }
    return c;
}

// Converts to the sorted JSON type and calls the overload above, so both inputs follow the same
// rules. The conversion copies the document and loses its key order, which the parser does not
// depend on.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::ordered_json& j, std::string& error,
                                                                 const std::string& file) {
    return FromJson(json(j), error, file);
}

// Exact, case-sensitive search that gives -1 when nothing matches. The parser also calls it on the
// partly filled list to catch duplicate state names.
int AnimatorController::FindState(const std::string& n) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == n) return static_cast<int>(i);
    return -1;
}

// Works like FindState, over the parameters. Conditions store the index it returns, so the order
// of parameters_ must not change after parsing.
int AnimatorController::FindParameter(const std::string& n) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == n) return static_cast<int>(i);
    return -1;
}

// Loads the sprites named by sprite keys, once per controller. It can be called repeatedly: until
// a renderer exists it does nothing, and after the loading pass it returns at once.
void AnimatorController::ResolveSprites(const World& world) {
    if (spritesResolved_) return;
    Renderer* r = Renderer::Of(world);
    if (!r) return;  // try again once a renderer exists
    // Set before loading, so a path that yields no sprite is not tried again on later calls.
    spritesResolved_ = true;
    for (auto& c : clips_)
        for (auto& t : c.tracks)
            if (t.property == AnimProperty::Sprite)
                for (auto& k : t.keys)
                    if (!k.sprite && !k.spritePath.empty()) k.sprite = r->LoadSprite(k.spritePath);
}

}  // namespace pd
