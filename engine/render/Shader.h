#pragma once
// A linked GLSL ES 3.00 program and what its uniforms are. Shaders are files in the
// resources folder, Shaders/<Name>.vert and Shaders/<Name>.frag, loaded by name through
// the Renderer (Renderer::FindShader). A shader with only a .frag uses Shaders/Sprite.vert.
//
// Conventions every shader follows:
//   in vec3 a_position (location 0), in vec2 a_uv (1), in vec4 a_color (2);
//   uniform mat4 u_viewProj;         set by the renderer for each pass
//   uniform sampler2D _MainTex;      the quad's texture (or the material's own "_MainTex")
//   uniform vec4 _MainTex_TexelSize; (1/w, 1/h, w, h) of _MainTex, set by the renderer
// Every other uniform is a material property by the same name. A default can follow the
// declaration in a comment, used while the material has not set the property:
//   uniform float _Opacity;  // = 1.0
//   uniform vec4 _Color;     // = 1.0, 1.0, 1.0, 1.0
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace pd {

struct ShaderDefault {
    std::string name;
    float values[4] = {0, 0, 0, 0};
    int count = 0;
};

class Shader {
public:
    Shader(std::weak_ptr<RenderBackend> backend, ProgramId program, std::string name, std::vector<UniformInfo> uniforms,
           std::vector<ShaderDefault> defaults);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    const std::string& Name() const { return name_; }
    ProgramId Program() const { return program_; }
    const std::vector<UniformInfo>& Uniforms() const { return uniforms_; }
    const UniformInfo* FindUniform(std::string_view name) const;
    bool HasProperty(std::string_view name) const { return FindUniform(name) != nullptr; }
    // The annotated default, or null.
    const ShaderDefault* Default(std::string_view name) const;

    // Reads "uniform <type> <name>; // = a, b, c, d" annotations out of shader source.
    static std::vector<ShaderDefault> ParseDefaults(std::string_view source);

private:
    std::weak_ptr<RenderBackend> backend_;
    ProgramId program_ = 0;
    std::string name_;
    std::vector<UniformInfo> uniforms_;
    std::vector<ShaderDefault> defaults_;
};

}  // namespace pd
