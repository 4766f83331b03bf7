/*
 * Turns interface types into readable names and logs each failed Require once per interface and
 * calling line, with reported_ remembering what has been told.
 */
#include "engine/core/Services.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"

namespace pd {

std::string Services::InterfaceName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates the name with malloc, so free must release it.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

void Services::ReportMissing(const std::type_info& type, const SourceLocation& caller) const {
    std::string file = caller.file_name();
    // The path from the source root: "game/ui/UIManager.cpp", not the build machine's folders.
    std::size_t from = std::string::npos;
    // The earliest match wins: in "/src/engine/tools/x.cpp" the roots match at 4 and 11, which
    // leaves "engine/tools/x.cpp". Without a match the path stays whole.
    for (const char* root : {"/game/", "/engine/", "/app/", "/platform/", "/tests/", "/bench/", "/tools/"})
        from = std::min(from, file.rfind(root));
    if (from != std::string::npos) file = file.substr(from + 1);
    std::string where = file + ":" + std::to_string(caller.line());
    std::string key = InterfaceName(type) + "@" + where;
    if (!reported_.insert(key).second) return;
    Log::Error(std::string(kMissingText) + InterfaceName(type) + ", asked by " + caller.function_name() + " (" + where +
               ")");
}

}  // namespace pd
