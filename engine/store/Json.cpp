#include "engine/store/Json.h"

#include "engine/store/Files.h"

namespace pd {

std::string JsonDump(const Json& value) {
    try {
        return value.dump(-1, ' ', false, Json::error_handler_t::replace);
    } catch (...) {
        // Only an allocation failure gets here.
        return {};
    }
}

std::optional<Json> JsonParse(std::string_view text, std::string* error) {
    bool tooDeep = false;
    // The callback cannot stop the parser, but discarding everything past the
    // limit keeps the tree shallow, and the flag turns the result into an error.
    Json::parser_callback_t limit = [&tooDeep](int depth, Json::parse_event_t, Json&) {
        if (depth > kMaxJsonDepth) tooDeep = true;
        return !tooDeep;
    };
    try {
        Json value = Json::parse(text.begin(), text.end(), limit);
        if (tooDeep) {
            if (error) *error = "nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels";
            return std::nullopt;
        }
        return value;
    } catch (const Json::parse_error& e) {
        if (error) {
            // what() reads "[json.exception.parse_error.101] parse error at line 1, column 5: ...".
            std::string what = e.what();
            const std::size_t at = what.find(" at ");
            *error = at == std::string::npos ? what : what.substr(at + 4);
        }
    } catch (const std::exception& e) {
        if (error) *error = e.what();
    }
    return std::nullopt;
}

std::optional<Json> LoadJsonFile(const std::filesystem::path& path, std::string* error) {
    std::optional<std::string> text = ReadText(path, error);
    if (!text) return std::nullopt;
    std::string why;
    std::optional<Json> value = JsonParse(*text, &why);
    if (!value && error) *error = path.string() + ": " + why;
    return value;
}

bool SaveJsonFile(const std::filesystem::path& path, const Json& value, std::string* error) {
    return WriteFileAtomic(path, JsonDump(value), error);
}

}  // namespace pd
