#pragma once
// A shader plus named properties (float, int, colour, vector, texture), set by name:
//   material.SetFloat("_FillAmount", 0.5f);
// A property the material has not set reads as the shader's annotated default (or zero).
// Materials are shared by pointer: every renderer holding the same Material draws with
// the same values. SpriteRenderer::GetMaterial() makes a renderer its own instance.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace pd {

class Shader;
class Texture;

enum class PropertyType { Float, Int, Color, Vector, Texture };

struct MaterialProperty {
    std::string name;
    PropertyType type = PropertyType::Float;
    float f = 0;
    int i = 0;
    Vec4 v;  // colour (r, g, b, a) or vector
    std::shared_ptr<Texture> texture;
};

class Material {
public:
    explicit Material(std::shared_ptr<Shader> shader, std::string name = {});
    // A copy with the same shader and values (an instance).
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::shared_ptr<Shader>& GetShader() const { return shader_; }
    void SetShader(std::shared_ptr<Shader> shader);

    void SetFloat(std::string_view name, float value);
    void SetInt(std::string_view name, int value);
    void SetColor(std::string_view name, Color value);
    void SetVector(std::string_view name, Vec4 value);
    // A null texture clears the property (draws white for a sampler).
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);

    float GetFloat(std::string_view name) const;
    int GetInt(std::string_view name) const;
    Color GetColor(std::string_view name) const;
    Vec4 GetVector(std::string_view name) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;

    // True when the material has set the property or its shader declares it.
    bool HasProperty(std::string_view name) const;
    const MaterialProperty* FindProperty(std::string_view name) const;
    const std::vector<MaterialProperty>& Properties() const { return properties_; }

    // The material's own "_MainTex", drawn instead of the quad's texture; null if unset.
    const Texture* MainTexture() const { return mainTexture_; }
    // Changes on every Set*, so the backend uploads values only when they changed.
    std::uint64_t Version() const { return version_; }

private:
    MaterialProperty& Slot(std::string_view name, PropertyType type);
    void Touch();

    std::shared_ptr<Shader> shader_;
    std::string name_;
    std::vector<MaterialProperty> properties_;
    const Texture* mainTexture_ = nullptr;
    std::uint64_t version_ = 1;
};

}  // namespace pd

namespace pd {
template <class T> struct ResourceTraits;
template <> struct ResourceTraits<Material> { static constexpr const char* kKind = "Material"; };
}  // namespace pd
