/*
 * Owns one linked GPU program together with its uniform list and the default values written in its
 * source. ParseDefaults reads those values out of shader text as trailing comments, and the
 * constructor takes the finished lists. The two lookups scan them linearly and hand back pointers
 * into the shader's own vectors, so a result must not outlive the shader.
 */
#include "engine/render/Shader.h"

#include <cctype>
#include <cstdlib>

namespace pd {

Shader::Shader(std::weak_ptr<RenderBackend> backend, ProgramId program, std::string name,
               std::vector<UniformInfo> uniforms, std::vector<ShaderDefault> defaults)
    : backend_(std::move(backend)),
      program_(program),
      name_(std::move(name)),
      uniforms_(std::move(uniforms)),
      defaults_(std::move(defaults)) {}

Shader::~Shader() {
    // The weak reference lets a shader outlive its backend: once lock() yields null, the destroy
    // call is skipped, as it is for program 0.
    if (auto b = backend_.lock(); b && program_ != 0) b->DestroyProgram(program_);
}

const UniformInfo* Shader::FindUniform(std::string_view name) const {
    for (const auto& u : uniforms_)
        if (u.name == name) return &u;
    return nullptr;
}

const ShaderDefault* Shader::Default(std::string_view name) const {
    for (const auto& d : defaults_)
        if (d.name == name) return &d;
    return nullptr;
}

std::vector<ShaderDefault> Shader::ParseDefaults(std::string_view src) {
    std::vector<ShaderDefault> out;
    std::size_t pos = 0;
    while (pos < src.size()) {
        std::size_t eol = src.find('\n', pos);
        if (eol == std::string_view::npos) eol = src.size();
        std::string_view line = src.substr(pos, eol - pos);
        pos = eol + 1;

        std::size_t u = line.find("uniform ");
        std::size_t semi = line.find(';');
        std::size_t note = line.find("//");
        // The order matters: "uniform float _Cut; // = 0.5" passes, while a commented-out
        // declaration fails because its first "//" comes before the semicolon.
        if (u == std::string_view::npos || semi == std::string_view::npos || note == std::string_view::npos ||
            !(u < semi && semi < note))
            continue;
        // Name: last identifier before ';'.
        std::size_t end = semi;
        while (end > u && std::isspace(static_cast<unsigned char>(line[end - 1]))) --end;
        std::size_t begin = end;
        while (begin > u && (std::isalnum(static_cast<unsigned char>(line[begin - 1])) || line[begin - 1] == '_'))
            --begin;
        // An array such as "_W[4];" ends in ']', which is no identifier character, so the name is
        // empty and the line is skipped.
        if (begin == end) continue;
        std::string_view rest = line.substr(note + 2);
        std::size_t eq = rest.find('=');
        if (eq == std::string_view::npos) continue;
        // Only whitespace between "//" and "=".
        bool clean = true;
        for (std::size_t i = 0; i < eq; ++i)
            if (!std::isspace(static_cast<unsigned char>(rest[i]))) clean = false;
        if (!clean) continue;

        ShaderDefault d;
        d.name = std::string(line.substr(begin, end - begin));
        // strtof needs a terminated string, which a slice of the source is not.
        std::string nums(rest.substr(eq + 1));
        const char* p = nums.c_str();
        while (*p && d.count < 4) {
            while (*p && (std::isspace(static_cast<unsigned char>(*p)) || *p == ',')) ++p;
            if (!*p) break;
            char* after = nullptr;
            float v = std::strtof(p, &after);
            // Text that is no number ends the list but keeps what was read: "1, 0.5 x" gives two
            // values.
            if (after == p) break;
            d.values[d.count++] = v;
            p = after;
        }
        if (d.count > 0) out.push_back(std::move(d));
    }
    return out;
}

}  // namespace pd
