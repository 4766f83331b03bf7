/*
 * Decodes PNG pictures and reads JSON descriptions and shader text from disk, giving back plain
 * values and logging what goes wrong. A picture can be taken whole, in bands or in slices; these
 * three ways compare its size with the one the caller expects and share one failure flag. The JSON
 * readers load the text in one go, parse it without exceptions and check a value's type before
 * taking it. Render textures and materials come back null when an essential is missing, while a
 * bad sprite or material field is logged and skipped.
 */
#include "engine/assets/RenderFiles.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/HexColor.h"
#include "engine/core/Log.h"
#include "engine/store/Files.h"
#include "engine/store/Png.h"

namespace pd::assets {
namespace {

// JSON numbers are doubles; keep them inside float range before narrowing.
float ToFloat(const nlohmann::json& v) {
    // Callers test is_number() first, because get<double>() throws on other JSON types.
    double d = v.get<double>();
    const double lim = 3.0e38;
    // Converting a double that float cannot hold is undefined, so 1e39 becomes 3.0e38, just under
    // float's largest value of about 3.4e38.
    return static_cast<float>(d > lim ? lim : (d < -lim ? -lim : d));
}

}  // namespace

bool ReadTextFile(const std::filesystem::path& p, std::string* out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    // An empty file sets the fail bit on ss, not on in, so the call still returns true with an
    // empty string. The JSON readers then refuse that text as not being an object.
    ss << in.rdbuf();
    *out = ss.str();
    return true;
}

// ---------------------------------------------------------------- pictures

PictureFile::PictureFile(std::filesystem::path file) : file_(std::move(file)) {}

bool PictureFile::ReadSize(const std::filesystem::path& file, int* width, int* height, std::string* error) {
    std::string why;
    if (ReadPngSize(file, width, height, &why)) return true;
    if (error) *error = why.empty() ? file.string() + ": cannot read picture" : why;
    return false;
}

// The flag sits behind a shared pointer, so this const method can set it, and copies of the object
// and the steps made by Sliced see the same one. Nothing clears it: after the first failure a
// later one is silent, even for another reason.
void PictureFile::Report(const std::string& why) const {
    // Once: a broken file would otherwise be reported each time it is asked for.
    if (!*failed_) Log::Error(why);
    *failed_ = true;
}

bool PictureFile::Whole(int w, int h, std::vector<std::uint8_t>& rgba) const {
    std::string err;
    auto img = LoadPng(file_, &err);
    // The caller asked for w x h pixels, so a picture of another size is refused and rgba keeps
    // its old contents.
    if (img && img->width == w && img->height == h) {
        rgba = std::move(img->rgba);
        return true;
    }
    Report(img ? file_.string() + ": the picture changed size since it was loaded" : err);
    return false;
}

bool PictureFile::Bands(int w, int h, std::size_t bandBytes, const BandSink& sink) const {
    bool resized = false;
    std::string err;
    const bool ok = LoadPngBands(
        file_, bandBytes,
        [&](int width, int height, int firstRow, int rows, const std::uint8_t* rgba) {
            // The size is compared before the caller's sink runs, so no row of a resized picture
            // reaches it. The result is kept in resized because a stopped decode does not say by
            // itself why it stopped.
            resized = width != w || height != h;
            return !resized && sink(firstRow, rows, rgba);
        },
        &err);
    if (!ok) Report(resized ? file_.string() + ": the picture changed size since it was loaded" : err);
    return ok;
}

PictureFile::SliceStep PictureFile::Sliced(int w, int h) const {
    std::string err;
    std::optional<std::vector<std::uint8_t>> bytes = ReadBytes(file_, &err);
    if (!bytes) {
        Report(err);
        return nullptr;
    }
    // std::function needs a callable that can be copied, hence the shared pointer. Copies of the
    // returned step therefore advance one common decoder instead of each starting from the top.
    auto slices = std::make_shared<PngSlices>(std::move(*bytes));
    if (!slices->Open(&err)) {
        // The decoder was given only bytes, so the file name has to be added here.
        Report(file_.string() + ": " + err);
        return nullptr;
    }
    if (slices->Width() != w || slices->Height() != h) {
        Report(file_.string() + ": the picture changed size since it was loaded");
        return nullptr;
    }
    // The step holds this file's record only through its report flag and name.
    return [slices, file = file_, failed = failed_](int rows, std::vector<std::uint8_t>& rgba) {
        std::string why;
        switch (slices->Next(rows, rgba, &why)) {
            case PngSlices::Step::More: return Slice::More;
            case PngSlices::Step::Done: return Slice::Done;
            case PngSlices::Step::Failed: break;
        }
        // The same once-only rule as Report, written out because the step captures no this and may
        // outlive the PictureFile that made it.
        if (!*failed) Log::Error(file.string() + ": " + why);
        *failed = true;
        return Slice::Failed;
    };
}

std::optional<PngImage> PictureFile::ReadNow(const std::filesystem::path& file) {
    return LoadPng(file);
}

// ---------------------------------------------------------------- sprites

SpriteSidecar ReadSpriteSidecar(const std::filesystem::path& side) {
    SpriteSidecar out;
    std::string text;
    const std::string where = side.string();
    if (!ReadTextFile(side, &text)) {
        Log::Error(where + ": cannot read");
        return out;
    }
    // The last argument turns exceptions off: malformed text gives a discarded value, which the
    // next check catches together with valid JSON that is not an object.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error(where + ": not a JSON object");
        return out;
    }
    if (j.contains("ppu")) {
        const auto& v = j["ppu"];
        // The range is tested on the double, before narrowing; 0 and 1e6 themselves are refused.
        if (v.is_number() && v.get<double>() > 0 && v.get<double>() < 1e6) out.ppu = ToFloat(v);
        else Log::Error(where + ": field \"ppu\" must be a positive number");
    }
    if (j.contains("covers")) {
        const auto& v = j["covers"];
        if (!v.is_boolean()) Log::Error(where + ": field \"covers\" must be true or false");
        else out.covers = v.get<bool>();
    }
    if (j.contains("pieces")) {
        const auto& v = j["pieces"];
        // An empty list counts as an error, since an empty pieces already means the whole picture.
        // Once ok turns false both loops below stop, so no later entry is looked at.
        bool ok = v.is_array() && !v.empty();
        std::vector<std::array<int, 4>> pieces;
        for (std::size_t i = 0; ok && i < v.size(); ++i) {
            const auto& r = v[i];
            ok = r.is_array() && r.size() == 4;
            std::array<int, 4> p{};
            for (std::size_t k = 0; ok && k < 4; ++k) {
                // Read as long long first, so a number too big for int is refused before it is
                // narrowed. Values run from 0 to 65535, and 8.0 fails because JSON holds it as a
                // floating-point number.
                ok = r[k].is_number_integer() && r[k].get<long long>() >= 0 && r[k].get<long long>() < 1 << 16;
                if (ok) p[k] = r[k].get<int>();
            }
            // A rectangle needs an area: [4, 4, 0, 16] is refused for its zero width.
            ok = ok && p[2] > 0 && p[3] > 0;
            pieces.push_back(p);
        }
        // All or nothing: the pieces must cover every visible pixel, so keeping only the good ones
        // would leave holes in the picture.
        if (ok) out.pieces = std::move(pieces);
        else Log::Error(where + ": field \"pieces\" must be a list of [x, y, width, height] in pixels");
    }
    if (j.contains("pivot")) {
        const auto& v = j["pivot"];
        if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
            out.pivot = Vec2{ToFloat(v[0]), ToFloat(v[1])};
        else Log::Error(where + ": field \"pivot\" must be [x, y]");
    }
    return out;
}

// ---------------------------------------------------------------- render textures

std::optional<RenderTextureFile> ReadRenderTextureFile(const std::filesystem::path& file) {
    std::string text;
    if (!ReadTextFile(file, &text)) {
        Log::Error(file.string() + ": cannot read render texture");
        return std::nullopt;
    }
    auto j = nlohmann::json::parse(text, nullptr, false);
    // Gives false both for a wrong type and for a missing required field, so the two share one
    // message. It must not be called before the object check below, because it looks fields up in
    // j.
    auto num = [&](const char* f, int def, bool required, int* out) {
        if (!j.contains(f)) {
            if (required) return false;
            *out = def;
            return true;
        }
        if (!j[f].is_number_integer()) return false;
        *out = j[f].get<int>();
        return true;
    };
    RenderTextureFile rt;
    if (j.is_discarded() || !j.is_object()) {
        Log::Error(file.string() + ": not a JSON object");
        return std::nullopt;
    }
    // Each tuple holds the field name, where to store it, its default and whether it is required.
    // With {"width":1280,"height":720} depth becomes 24; with only a width, the height entry fails
    // and the whole file is refused.
    for (auto [f, out, def, req] : {std::tuple{"width", &rt.width, 0, true}, std::tuple{"height", &rt.height, 0, true},
                                    std::tuple{"depth", &rt.depth, 24, false}}) {
        if (!num(f, def, req, out)) {
            Log::Error(file.string() + ": field \"" + f + "\" must be a whole number");
            return std::nullopt;
        }
    }
    return rt;
}

// ---------------------------------------------------------------- materials

std::optional<MaterialFile> ReadMaterialFile(const std::filesystem::path& file) {
    const std::string where = file.string();
    std::string text;
    if (!ReadTextFile(file, &text)) {
        Log::Error(where + ": cannot read material");
        return std::nullopt;
    }
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error(where + ": not a JSON object");
        return std::nullopt;
    }
    if (!j.contains("shader") || !j["shader"].is_string()) {
        Log::Error(where + ": field \"shader\" must name a shader");
        return std::nullopt;
    }
    MaterialFile m;
    m.shader = j["shader"].get<std::string>();
    // Null means there is nothing to read: silently when the section is absent, with an error when
    // it is not an object. The pointer leads into j, so it is good only while j lives.
    auto section = [&](const char* name) -> const nlohmann::json* {
        if (!j.contains(name)) return nullptr;
        if (!j[name].is_object()) {
            Log::Error(where + ": field \"" + name + "\" must be an object");
            return nullptr;
        }
        return &j[name];
    };
    auto fieldError = [&](const std::string& f, const char* what) {
        Log::Error(where + ": field \"" + f + "\" " + what);
    };
    // nlohmann::json keeps its keys sorted, so the entries come out in name order, not in the
    // order of the file.
    if (auto* s = section("floats"))
        for (auto& [k, v] : s->items()) {
            if (v.is_number()) m.floats.emplace_back(k, ToFloat(v));
            else fieldError(k, "must be a number");
        }
    if (auto* s = section("ints"))
        for (auto& [k, v] : s->items()) {
            if (v.is_number_integer()) m.ints.emplace_back(k, v.get<int>());
            else fieldError(k, "must be a whole number");
        }
    if (auto* s = section("colors"))
        for (auto& [k, v] : s->items()) {
            Color c;
            if (v.is_string() && ParseHexColor(v.get<std::string>(), &c)) m.colors.emplace_back(k, c);
            else fieldError(k, "must be \"#RRGGBB\" or \"#RRGGBBAA\"");
        }
    if (auto* s = section("vectors"))
        for (auto& [k, v] : s->items()) {
            // The upper limit of 4 also keeps the copy loop inside f.
            if (v.is_array() && v.size() >= 1 && v.size() <= 4 &&
                std::all_of(v.begin(), v.end(), [](auto& e) { return e.is_number(); })) {
                // Components left out stay 0: [0.5, 2] becomes (0.5, 2, 0, 0).
                float f[4] = {0, 0, 0, 0};
                for (std::size_t i = 0; i < v.size(); ++i) f[i] = ToFloat(v[i]);
                m.vectors.emplace_back(k, Vec4{f[0], f[1], f[2], f[3]});
            } else {
                fieldError(k, "must be an array of 1 to 4 numbers");
            }
        }
    if (auto* s = section("textures"))
        for (auto& [k, v] : s->items()) {
            if (!v.is_string()) {
                fieldError(k, "must be a picture path");
                continue;
            }
            // Only the path is kept; whether such a picture exists is not checked here.
            m.textures.emplace_back(k, v.get<std::string>());
        }
    return m;
}

// ---------------------------------------------------------------- shaders

bool ReadShaderStages(const std::filesystem::path& vsPath, const std::filesystem::path& fsPath,
                      const std::filesystem::path& sharedVertex, const char* fallbackVertex, std::string* vs,
                      std::string* fs) {
    bool haveVs = ReadTextFile(vsPath, vs);
    // The vertex stage is replaced only if a fragment file exists. The shared file is tried first,
    // an empty sharedVertex skips it, and fallbackVertex, which must not be null, comes last.
    if (!haveVs && std::filesystem::exists(fsPath)) {
        haveVs = !sharedVertex.empty() && ReadTextFile(sharedVertex, vs);
        if (!haveVs) {
            *vs = fallbackVertex;
            haveVs = true;
        }
    }
    // haveVs is still false only when the fragment file does not exist either, so naming the
    // fragment path is right in both cases. On failure vs may already have been filled.
    if (!haveVs || !ReadTextFile(fsPath, fs)) {
        Log::Error(fsPath.string() + ": shader file missing");
        return false;
    }
    return true;
}

}  // namespace pd::assets
