// JSON values into registered fields: numbers, texts, vectors, colours, enums, arrays,
// nested records, object references and resource paths.
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/assets/Loading.h"
#include "engine/core/GameObject.h"
#include "engine/core/HexColor.h"
#include "engine/core/Log.h"

namespace pd::assets_detail {

// Turns parsed JSON into values written at the raw addresses of registered fields. ReadRecord
// looks each key up in the type and hands its value to ReadValue, which picks a reader by field
// kind and recurses for arrays and nested records. A reader that fails goes through Fail and
// returns false, so the read stops there with the path of the bad value in ctx.error. Whatever was
// stored before that point stays stored, so a failed read leaves a partly filled instance.
// References written as {"ref":...} are only queued in ctx.refs, to be resolved after the whole
// tree exists.
bool ReadContext::Fail(const std::string& where, const std::string& message) {
    // With file "Views/Shop.json", where "size.x" and message "number out of range" the text is
    // "Views/Shop.json: size.x: number out of range"; an empty where, meaning the top level, drops
    // the middle part.
    if (error.empty()) error = file + ": " + (where.empty() ? "" : where + ": ") + message;
    return false;
}

// Join and Index build the path shown in messages as the readers descend: key "items", element 2,
// key "size" gives "items[2].size".
std::string Join(const std::string& where, const std::string& key) {
    return where.empty() ? key : where + "." + key;
}

std::string Index(const std::string& where, size_t i) {
    return where + "[" + std::to_string(i) + "]";
}

// The limit counts bytes, not characters, and leaves out the quotes and the dots. Control
// characters, line breaks among them, become '?', so a message stays on one line.
std::string Quote(const std::string& s) {
    constexpr size_t kMax = 80;
    std::string out = "\"";
    for (size_t i = 0; i < s.size() && i < kMax; ++i) {
        // Unsigned, because a plain char may be signed: UTF-8 bytes would then be negative, pass
        // the < 0x20 test and turn into '?'.
        unsigned char c = static_cast<unsigned char>(s[i]);
        out += c < 0x20 || c == 0x7f ? '?' : s[i];
    }
    if (s.size() > kMax) {
        // Do not leave half a UTF-8 sequence at the cut.
        while (out.size() > 1 && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
        // The loop above stops at the lead byte of the sequence, which has its high bit set as
        // well and must go too. The size > 1 tests keep the opening quote.
        if (out.size() > 1 && (static_cast<unsigned char>(out.back()) & 0x80)) out.pop_back();
        out += "...";
    }
    return out + "\"";
}

// The words carry their article so they can follow "got " in a message. All three number types
// read the same, and the default takes the library's remaining types, such as binary.
const char* JsonKind(const Json& v) {
    switch (v.type()) {
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "an array";
        case Json::value_t::string: return "a text";
        case Json::value_t::boolean: return "a bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "a number";
        case Json::value_t::null: return "null";
        default: return "nothing";
    }
}

// Works in two passes: a scan of the raw text that only counts brackets, then the real parse.
// Malformed text may pass the scan, since the parser rejects it afterwards. On failure err holds
// one line starting with the file name and the result is empty.
std::optional<Json> ParseJson(const std::string& text, const std::string& file, std::string& err) {
    // nlohmann's parser is iterative, but our readers are not: refuse deep trees up front.
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > Resources::kMaxJsonDepth) {
                err = file + ": nested deeper than " + std::to_string(Resources::kMaxJsonDepth) + " levels";
                return std::nullopt;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    std::string msg;
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." -> "line 1, column 2: ..."
        msg = e.what();
        // Each prefix is cut only when it is really there, so a message worded differently passes
        // through whole. The 15 below is the length of "parse error at ".
        if (msg.rfind("[json.exception.", 0) == 0 && msg.find("] ") != std::string::npos)
            msg = msg.substr(msg.find("] ") + 2);
        if (msg.rfind("parse error at ", 0) == 0) msg = msg.substr(15);
    } catch (const std::exception& e) {
        // Catches what is not a JSON error, such as running out of memory, so that a failed load
        // is still reported through err.
        msg = std::string("unreadable JSON (") + e.what() + ")";
    }
    // Shortened before the bytes are cleaned: a UTF-8 sequence split here does no harm, as the
    // loop below turns each non-ASCII byte into '?'.
    if (msg.size() > 200) msg = msg.substr(0, 200) + "...";
    // The parser quotes what it last read, which may be any bytes at all.
    for (char& ch : msg) {
        auto u = static_cast<unsigned char>(ch);
        if (u < 0x20) ch = ' ';
        else if (u >= 0x80) ch = '?';
    }
    err = file + ": " + msg;
    return std::nullopt;
}

namespace {

// Width and signedness of an Int or Float field, once the registry records them; until
// then a field is taken to be int or float, which every registered type uses today.
template <class FI> auto NumericWidth(const FI& f, int)
    -> decltype(static_cast<unsigned>(f.numBytes), std::pair<unsigned, bool>()) {
    // Callers pass 0, an int, so this overload wins whenever FieldInfo has numBytes. If it does
    // not, the return type fails to form, the overload drops out, and the long version below is
    // chosen.
    return {static_cast<unsigned>(f.numBytes), static_cast<bool>(f.numSigned)};
}
template <class FI> std::pair<unsigned, bool> NumericWidth(const FI&, long) {
    // Width 0 means not recorded: ReadInt then takes sizeof(int), and ReadFloatField falls through
    // to float.
    return {0, true};
}

// Writes exactly sizeof(T) bytes at p, so the caller must choose T to match the field's width; a
// wider T would overwrite the neighbouring member. That is why the callers cast before they call.
template <class T> void Store(void* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

bool AsWhole(const Json& v, long long& out, bool& tooBig) {
    tooBig = false;
    // Tested before is_number_integer, which is true for unsigned values as well; get<long long>
    // would wrap one above LLONG_MAX into a negative number.
    if (v.is_number_unsigned()) {
        auto u = v.get<unsigned long long>();
        // The comma expression sets the flag and then returns false.
        if (u > static_cast<unsigned long long>(LLONG_MAX)) return tooBig = true, false;
        out = static_cast<long long>(u);
        return true;
    }
    if (v.is_number_integer()) {
        out = v.get<long long>();
        return true;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (!std::isfinite(d) || d != std::floor(d)) return false;
        // Converting a double outside the range of long long is undefined, so the limit sits a
        // little below LLONG_MAX, which is about 9.22e18.
        if (std::fabs(d) > 9.0e18) return tooBig = true, false;
        out = static_cast<long long>(d);
        return true;
    }
    return false;
}

// Reads into long long first, checks against the range of the field's real width, and only then
// narrows, so a value that does not fit is an error and never wraps.
bool ReadInt(ReadContext& ctx, const FieldInfo& f, void* addr, const Json& v, const std::string& where) {
    long long n = 0;
    bool tooBig = false;
    if (!AsWhole(v, n, tooBig)) {
        if (tooBig) return ctx.Fail(where, "number out of range");
        return ctx.Fail(where,
                        std::string("expected a whole number, got ") + (v.is_number() ? "a fraction" : JsonKind(v)));
    }
    auto [bytes, isSigned] = NumericWidth(f, 0);
    if (bytes == 0) bytes = sizeof(int);
    long long lo, hi;
    if (isSigned) {
        // One signed byte gives -(1 << 7) = -128 up to 127, and one unsigned byte 0 to 255. Eight
        // bytes are handled apart because the shift would overflow. An unsigned 64-bit field stops
        // at LLONG_MAX, the most AsWhole can deliver.
        lo = bytes >= 8 ? LLONG_MIN : -(1LL << (bytes * 8 - 1));
        hi = bytes >= 8 ? LLONG_MAX : (1LL << (bytes * 8 - 1)) - 1;
    } else {
        lo = 0;
        hi = bytes >= 8 ? LLONG_MAX : (1LL << (bytes * 8)) - 1;
    }
    if (n < lo || n > hi) return ctx.Fail(where, std::to_string(n) + " is out of range");
    switch (bytes) {
        case 1: isSigned ? Store(addr, static_cast<int8_t>(n)) : Store(addr, static_cast<uint8_t>(n)); break;
        case 2: isSigned ? Store(addr, static_cast<int16_t>(n)) : Store(addr, static_cast<uint16_t>(n)); break;
        case 8: isSigned ? Store(addr, static_cast<int64_t>(n)) : Store(addr, static_cast<uint64_t>(n)); break;
        default: isSigned ? Store(addr, static_cast<int32_t>(n)) : Store(addr, static_cast<uint32_t>(n)); break;
    }
    return true;
}

bool Number(ReadContext& ctx, const Json& v, const std::string& where, double& out) {
    if (!v.is_number()) return ctx.Fail(where, std::string("expected a number, got ") + JsonKind(v));
    out = v.get<double>();
    if (!std::isfinite(out)) return ctx.Fail(where, "number out of range");
    return true;
}

bool Float(ReadContext& ctx, const Json& v, const std::string& where, float& out) {
    double d;
    if (!Number(ctx, v, where, d)) return false;
    // Checked before the cast, since converting a double beyond the range of float is undefined:
    // 1e38 passes, 1e39 is refused.
    if (std::fabs(d) > FLT_MAX) return ctx.Fail(where, "number out of range");
    out = static_cast<float>(d);
    return true;
}

bool ReadFloatField(ReadContext& ctx, const FieldInfo& f, void* addr, const Json& v, const std::string& where) {
    double d;
    if (!Number(ctx, v, where, d)) return false;
    auto [bytes, isSigned] = NumericWidth(f, 0);
    (void)isSigned;
    // Where long double is as wide as double this first branch takes both. A recorded width of 0
    // ends in the float branch.
    if (bytes == sizeof(double)) Store(addr, d);
    else if (bytes == sizeof(long double) && bytes != sizeof(float)) Store(addr, static_cast<long double>(d));
    else {
        if (std::fabs(d) > FLT_MAX) return ctx.Fail(where, "number out of range");
        Store(addr, static_cast<float>(d));
    }
    return true;
}

// [a, b, ...] with minN..maxN numbers, or {"x":..} with keys from `names` (missing = `fill`).
bool Floats(ReadContext& ctx, const Json& v, const std::string& where, const char* names, size_t minN, size_t maxN,
            float* out, float fill, size_t* count = nullptr) {
    // out must have room for one float per letter of names, and maxN must not exceed that number.
    // The fill goes in first, so entries the JSON leaves out keep it.
    size_t n = std::strlen(names);
    for (size_t i = 0; i < n; ++i) out[i] = fill;
    if (v.is_array()) {
        if (v.size() < minN || v.size() > maxN) {
            std::string want =
                minN == maxN ? std::to_string(minN) : std::to_string(minN) + " to " + std::to_string(maxN);
            return ctx.Fail(where, "expected " + want + " numbers, got " + std::to_string(v.size()));
        }
        for (size_t i = 0; i < v.size(); ++i)
            if (!Float(ctx, v[i], Index(where, i), out[i])) return false;
        if (count) *count = v.size();
        return true;
    }
    if (v.is_object()) {
        // minN applies to arrays only. With names "xyz" and fill 0, {"y":5} gives 0, 5, 0, and an
        // empty object gives nothing but fill.
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string& k = it.key();
            const char* pos = k.size() == 1 ? std::strchr(names, k[0]) : nullptr;
            // strchr also finds the terminating zero of names, so a key made of a single NUL
            // character would otherwise index one past the last entry.
            if (!pos || k[0] == '\0') {
                std::string keys;
                for (size_t i = 0; i < n; ++i) keys += (i ? ", " : "") + std::string(1, names[i]);
                return ctx.Fail(Join(where, k), "unknown key " + Quote(k) + " (expected " + keys + ")");
            }
            if (!Float(ctx, it.value(), Join(where, k), out[pos - names])) return false;
        }
        // For an object this is the number of keys present, not which ones, so a caller that cares
        // about a certain key must look at v itself.
        if (count) *count = v.size();
        return true;
    }
    return ctx.Fail(where, std::string("expected an array of numbers, got ") + JsonKind(v));
}

bool ReadColor(ReadContext& ctx, const Json& v, const std::string& where, Color& out) {
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            return ctx.Fail(where, "expected \"#RRGGBB\" or \"#RRGGBBAA\", got " + Quote(s));
        if (!ParseHexColor(s, &out)) return ctx.Fail(where, "bad hex colour " + Quote(s));
        return true;
    }
    float c[4];
    // The fill of 1 makes a missing alpha opaque: [1, 0, 0] gives (1, 0, 0, 1). In the object form
    // it fills missing colour channels too, so {"r":0.5} gives (0.5, 1, 1, 1).
    if (!Floats(ctx, v, where, "rgba", 3, 4, c, 1)) return false;
    for (float x : c)
        if (x < 0 || x > 1) return ctx.Fail(where, "colour channels run from 0 to 1");
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

bool ReadEnum(ReadContext& ctx, const FieldInfo& f, void* addr, const Json& v, const std::string& where) {
    const EnumInfo* e = f.enumInfo;
    int value = 0;
    if (v.is_string()) {
        const std::string& name = v.get_ref<const std::string&>();
        if (!e) return ctx.Fail(where, "this enum has no registered names; give its number");
        if (!e->ValueOf(name, value)) return ctx.Fail(where, e->name + " has no value " + Quote(name));
    } else if (v.is_number()) {
        long long n;
        bool tooBig;
        // The range test comes last because n has no value when AsWhole returns false.
        if (!AsWhole(v, n, tooBig) || n < INT_MIN || n > INT_MAX)
            return ctx.Fail(where, "expected a name or a whole number");
        value = static_cast<int>(n);
        // Only an enum with registered names can refuse an unknown number; without them whatever
        // fits in an int is stored.
        if (e && !e->NameOf(value)) return ctx.Fail(where, e->name + " has no value " + std::to_string(value));
    } else {
        return ctx.Fail(where, std::string("expected an enum name or number, got ") + JsonKind(v));
    }
    f.enumSet(addr, value);
    return true;
}

// Takes three forms: null empties the handle, an object names a target inside the tree being
// loaded, and a text names a template file. The last is loaded and assigned at once, while the
// object form has to wait for the tree.
bool ReadRef(ReadContext& ctx, const FieldInfo& f, void* addr, const Json& v, const std::string& where) {
    auto* ref = static_cast<RefBase*>(addr);
    if (v.is_null()) {
        ref->Reset();
        return true;
    }
    if (v.is_object()) {
        // Strange keys are refused before "ref" is read, so a misspelt "component" is reported and
        // not silently dropped.
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it.key() != "ref" && it.key() != "component")
                return ctx.Fail(Join(where, it.key()), "unknown reference field " + Quote(it.key()));
        auto r = v.find("ref");
        if (r == v.end() || !r->is_string()) return ctx.Fail(where, "expected {\"ref\":\"path\"}");
        std::string component;
        if (auto c = v.find("component"); c != v.end()) {
            if (!c->is_string()) return ctx.Fail(Join(where, "component"), "expected a component type name");
            if (f.kind != FieldKind::ComponentRef)
                return ctx.Fail(Join(where, "component"), "this field holds an object, not a component");
            component = c->get<std::string>();
        }
        if (!ctx.refs) return ctx.Fail(where, "references to objects work only inside a template or scene");
        // The queue keeps the address of the handle and of its field info, so neither may move or
        // be destroyed before the references are resolved.
        ctx.refs->push_back({ref, &f, r->get<std::string>(), component, where});
        return true;
    }
    if (v.is_string()) {
        // A path text names a template: the field holds its prototype.
        const std::string& path = v.get_ref<const std::string&>();
        // Must come before LoadTemplate: this file is itself still loading, and asking for it
        // again would count as a load that needs itself. The empty path queued here stands for the
        // template's root.
        if (!ctx.selfTemplate.empty() && path == ctx.selfTemplate) {
            if (ctx.refs) ctx.refs->push_back({ref, &f, "", "", where});
            return true;
        }
        if (!ctx.impl) return ctx.Fail(where, "no Resources for this world");
        std::string err;
        GameObject* proto = ctx.impl->LoadTemplate(path, err);
        if (!proto) return ctx.Fail(where, err);
        if (f.kind == FieldKind::ObjectRef) {
            ref->Assign(proto);
            return true;
        }
        // A component field cannot hold the prototype object, so it gets the component of the
        // field's type found on it. A template without one is an error.
        Object* c = FindComponentFor(f, proto, "", err);
        if (!c) return ctx.Fail(where, "template " + Quote(path) + ": " + err);
        ref->Assign(c);
        return true;
    }
    return ctx.Fail(where, std::string("expected {\"ref\":\"path\"} or a template path, got ") + JsonKind(v));
}

bool ReadResource(ReadContext& ctx, const FieldInfo& f, void* addr, const Json& v, const std::string& where) {
    if (v.is_null()) {
        f.setResource(addr, nullptr);
        return true;
    }
    if (!v.is_string()) return ctx.Fail(where, std::string("expected a resource path, got ") + JsonKind(v));
    if (!ctx.impl) return ctx.Fail(where, "no Resources for this world");
    std::string err;
    auto r = ctx.impl->LoadResource(f.refType, v.get<std::string>(), err);
    // Comes before the general failure below, so only sprites are forgiven; another kind of
    // resource that fails to load ends the read.
    if (!r && f.refType == "Sprite") {
        // One damaged picture costs only itself: the rest of the object still draws. The
        // picture's loader has already logged the error naming its file.
        Log::Warning(ctx.file + ": " + where + ": " + err + "; drawn without it");
        f.setResource(addr, nullptr);
        return true;
    }
    if (!r) return ctx.Fail(where, err);
    f.setResource(addr, std::move(r));
    return true;
}

}  // namespace

bool ReadVec3(ReadContext& ctx, const Json& v, const std::string& where, Vec3& out) {
    float c[3];
    // Two numbers are enough: [3, 4] gives (3, 4, 0).
    if (!Floats(ctx, v, where, "xyz", 2, 3, c, 0)) return false;
    out = {c[0], c[1], c[2]};
    return true;
}

bool ReadRotation(ReadContext& ctx, const Json& v, const std::string& where, Quat& out) {
    float c[4];
    size_t n = 0;
    if (!Floats(ctx, v, where, "xyzw", 3, 4, c, 0, &n)) return false;
    // Three numbers are Euler angles and four a quaternion. An object counts as a quaternion once
    // it has "w", however few keys it holds: {"z":90} is Euler (0, 0, 90), while {"w":1} is the
    // quaternion (0, 0, 0, 1).
    bool quaternion = v.is_array() ? n == 4 : v.contains("w");
    if (!quaternion) {
        out = Quat::Euler({c[0], c[1], c[2]});
        return true;
    }
    Quat q{c[0], c[1], c[2], c[3]};
    // The dot product is the squared length, so this refuses lengths under about 1e-6, which
    // cannot be normalised meaningfully. Other lengths are accepted and scaled: [0, 0, 0, 2]
    // becomes (0, 0, 0, 1).
    if (Quat::Dot(q, q) < 1e-12f) return ctx.Fail(where, "a rotation quaternion cannot be zero");
    out = q.Normalized();
    return true;
}

// With no explicit type the field's own lookup decides. With one, the type must be a registered
// component that fits the field, and the first live component of that type or of one derived from
// it is returned.
Object* FindComponentFor(const FieldInfo& f, GameObject* go, const std::string& explicitType, std::string& err) {
    TypeRegistry& reg = TypeRegistry::Get();
    if (explicitType.empty()) {
        Object* o = f.findComponent ? f.findComponent(go) : nullptr;
        if (!o) err = Quote(go->name()) + " has no " + f.refType;
        return o;
    }
    const TypeInfo* named = reg.Find(explicitType);
    if (!named || !named->isComponent) {
        err = "unknown component type " + Quote(explicitType);
        return nullptr;
    }
    const TypeInfo* fieldType = reg.Find(f.refType);
    // Can only be checked when the field's type is registered; if it is not, the loop below relies
    // on the field's own lookup instead.
    if (fieldType && !named->IsA(fieldType)) {
        err = explicitType + " is not a " + f.refType;
        return nullptr;
    }
    Object* first = f.findComponent ? f.findComponent(go) : nullptr;
    for (auto& c : go->components()) {
        if (!c->IsAlive()) continue;
        const TypeInfo* ti = reg.Find(c->TypeName());
        if (!ti || !ti->IsA(named)) continue;
        // Without the field's type in the registry only the first match is provably one.
        if (!fieldType && first != static_cast<Object*>(c.get())) continue;
        return c.get();
    }
    err = Quote(go->name()) + " has no " + explicitType;
    return nullptr;
}

// Driven by the keys in the JSON, not by the fields of the type, so a field that is not mentioned
// keeps the value the instance already had. An unknown key is an error, which catches misspelt
// names.
bool ReadRecord(ReadContext& ctx, const TypeInfo& type, void* instance, const Json& v, const std::string& where,
                int depth, bool skipType) {
    if (!v.is_object()) return ctx.Fail(where, "expected an object of " + type.name + " fields, got " + JsonKind(v));
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& key = it.key();
        const FieldInfo* f = type.FindField(key);
        if (!f) {
            if (skipType && key == "type") continue;
            return ctx.Fail(Join(where, key), type.name + " has no field " + Quote(key));
        }
        if (!ReadValue(ctx, *f, f->addr(instance), it.value(), Join(where, key), depth + 1)) return false;
    }
    return true;
}

// addr must point to an object of exactly the type f.kind stands for, because the casts below are
// unchecked. The readers judge the JSON value, never the address.
bool ReadValue(ReadContext& ctx, const FieldInfo& f, void* addr, const Json& v, const std::string& where, int depth) {
    if (depth > Resources::kMaxJsonDepth) return ctx.Fail(where, "nested too deep");
    switch (f.kind) {
        case FieldKind::Int: return ReadInt(ctx, f, addr, v, where);
        case FieldKind::Float: return ReadFloatField(ctx, f, addr, v, where);
        case FieldKind::Bool:
            if (!v.is_boolean()) return ctx.Fail(where, std::string("expected true or false, got ") + JsonKind(v));
            *static_cast<bool*>(addr) = v.get<bool>();
            return true;
        case FieldKind::String:
            if (!v.is_string()) return ctx.Fail(where, std::string("expected a text, got ") + JsonKind(v));
            *static_cast<std::string*>(addr) = v.get<std::string>();
            return true;
        case FieldKind::Vec2: {
            float c[2];
            if (!Floats(ctx, v, where, "xy", 2, 2, c, 0)) return false;
            *static_cast<Vec2*>(addr) = {c[0], c[1]};
            return true;
        }
        case FieldKind::Vec3: return ReadVec3(ctx, v, where, *static_cast<Vec3*>(addr));
        case FieldKind::Vec4: {
            float c[4];
            if (!Floats(ctx, v, where, "xyzw", 4, 4, c, 0)) return false;
            *static_cast<Vec4*>(addr) = {c[0], c[1], c[2], c[3]};
            return true;
        }
        case FieldKind::Color: return ReadColor(ctx, v, where, *static_cast<Color*>(addr));
        case FieldKind::Quat: return ReadRotation(ctx, v, where, *static_cast<Quat*>(addr));
        case FieldKind::Enum: return ReadEnum(ctx, f, addr, v, where);
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef: return ReadRef(ctx, f, addr, v, where);
        case FieldKind::Resource: return ReadResource(ctx, f, addr, v, where);
        case FieldKind::Array: {
            if (!v.is_array()) return ctx.Fail(where, std::string("expected an array, got ") + JsonKind(v));
            // Checked before the resize, so an oversized array is refused without allocating for
            // it.
            if (v.size() > Resources::kMaxArrayLength)
                return ctx.Fail(where, "more than " + std::to_string(Resources::kMaxArrayLength) + " elements");
            if (!f.element || !f.resize || !f.at) return ctx.Fail(where, "this array cannot be loaded");
            // Sized once, before any element is read: ReadRef queues the addresses of elements,
            // and growing the array between elements could move them. An empty JSON array empties
            // the field.
            f.resize(addr, v.size());
            for (size_t i = 0; i < v.size(); ++i)
                if (!ReadValue(ctx, *f.element, f.at(addr, i), v[i], Index(where, i), depth + 1)) return false;
            return true;
        }
        case FieldKind::Struct:
            if (!f.structType) return ctx.Fail(where, "the record type of this field is not registered");
            // The record and its fields each add one, so a nested record uses up two levels of the
            // depth limit where an array uses one. Passing false for skipType means a "type" key
            // in here must be a real field.
            return ReadRecord(ctx, *f.structType, addr, v, where, depth + 1, false);
    }
    return ctx.Fail(where, "this field cannot be loaded");
}

}  // namespace pd::assets_detail
