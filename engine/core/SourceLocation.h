#pragma once
// Where a call was written, as std::source_location gives it; the browser build's C++ library
// has no <source_location>, and both compilers have the builtins it stands on.
#include <cstdint>

namespace pd {

class SourceLocation {
public:
    static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                            std::uint_least32_t line = __builtin_LINE(),
                                            const char* function = __builtin_FUNCTION()) noexcept {
        SourceLocation l;
        l.file_ = file;
        l.line_ = line;
        l.function_ = function;
        return l;
    }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr std::uint_least32_t line() const noexcept { return line_; }
    constexpr const char* function_name() const noexcept { return function_; }

private:
    const char* file_ = "";
    std::uint_least32_t line_ = 0;
    const char* function_ = "";
};

}  // namespace pd
