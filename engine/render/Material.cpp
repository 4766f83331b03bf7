/*
 * Keeps a shader together with values set by name and answers typed reads of them. Setting a value
 * goes through Slot, which finds or makes the entry, and then Touch, which raises the version that
 * tells the backend to upload again. Numeric reads try the material's own entry first, then the
 * shader's default, then give zero. Colours end at white instead, and textures never ask the
 * shader.
 */
#include "engine/render/Material.h"

#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace pd {

namespace {
const char* const kMainTex = "_MainTex";

// Float to int without undefined behaviour for NaN or values out of range.
int ToInt(float f) {
    // NaN is the one value that differs from itself; it becomes 0.
    if (!(f == f)) return 0;
    // 2147483520 is the largest float below 2^31, so from there up the result is the int maximum
    // and the cast below stays in range.
    if (f >= 2147483520.0f) return 2147483647;
    if (f <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<int>(f);
}
}  // namespace

Material::Material(std::shared_ptr<Shader> shader, std::string name)
    : shader_(std::move(shader)), name_(std::move(name)) {}

// The instance shares the textures but has its own property list, so later sets on one do not show
// in the other. The version is not copied and starts again at 1.
Material::Material(const Material& other)
    : shader_(other.shader_), name_(other.name_), properties_(other.properties_), mainTexture_(other.mainTexture_) {}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    shader_ = std::move(shader);
    Touch();
}

// Finds the entry by linear search or appends one. The reference holds only until the next append,
// which may move the vector's storage.
MaterialProperty& Material::Slot(std::string_view name, PropertyType type) {
    for (auto& p : properties_)
        if (p.name == name) {
            // On a change of type only the texture is let go. Old numbers stay in their fields,
            // unread because the getters go by type.
            if (p.type != type) {
                p.type = type;
                p.texture.reset();
            }
            return p;
        }
    MaterialProperty p;
    p.name = std::string(name);
    p.type = type;
    properties_.push_back(std::move(p));
    return properties_.back();
}

void Material::Touch() {
    ++version_;
}

void Material::SetFloat(std::string_view name, float value) {
    auto& p = Slot(name, PropertyType::Float);
    p.f = value;
    Touch();
}

void Material::SetInt(std::string_view name, int value) {
    auto& p = Slot(name, PropertyType::Int);
    p.i = value;
    Touch();
}

void Material::SetColor(std::string_view name, Color value) {
    auto& p = Slot(name, PropertyType::Color);
    p.v = {value.r, value.g, value.b, value.a};
    Touch();
}

void Material::SetVector(std::string_view name, Vec4 value) {
    auto& p = Slot(name, PropertyType::Vector);
    p.v = value;
    Touch();
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    auto& p = Slot(name, PropertyType::Texture);
    p.texture = std::move(texture);
    // A raw pointer spares drawing a search by name; the property's shared_ptr is the owner.
    // Setting null leaves the entry in place but makes this null too.
    if (name == kMainTex) mainTexture_ = p.texture.get();
    Touch();
}

const MaterialProperty* Material::FindProperty(std::string_view name) const {
    for (const auto& p : properties_)
        if (p.name == name) return &p;
    return nullptr;
}

bool Material::HasProperty(std::string_view name) const {
    return FindProperty(name) != nullptr || (shader_ && shader_->HasProperty(name));
}

float Material::GetFloat(std::string_view name) const {
    if (const auto* p = FindProperty(name)) {
        if (p->type == PropertyType::Float) return p->f;
        if (p->type == PropertyType::Int) return static_cast<float>(p->i);
        if (p->type == PropertyType::Color || p->type == PropertyType::Vector) return p->v.x;
        // A texture under this name reads as 0 and still hides the shader's default.
        return 0;
    }
    if (shader_)
        if (const auto* d = shader_->Default(name)) return d->values[0];
    return 0;
}

int Material::GetInt(std::string_view name) const {
    if (const auto* p = FindProperty(name)) {
        if (p->type == PropertyType::Int) return p->i;
        if (p->type == PropertyType::Float) return ToInt(p->f);
        // Unlike GetFloat, a colour or vector gives 0 here, not its first component.
        return 0;
    }
    if (shader_)
        if (const auto* d = shader_->Default(name)) return ToInt(d->values[0]);
    return 0;
}

Vec4 Material::GetVector(std::string_view name) const {
    if (const auto* p = FindProperty(name)) {
        if (p->type == PropertyType::Color || p->type == PropertyType::Vector) return p->v;
        if (p->type == PropertyType::Float) return {p->f, 0, 0, 0};
        if (p->type == PropertyType::Int) return {static_cast<float>(p->i), 0, 0, 0};
        return {};
    }
    if (shader_)
        if (const auto* d = shader_->Default(name)) return {d->values[0], d->values[1], d->values[2], d->values[3]};
    return {};
}

Color Material::GetColor(std::string_view name) const {
    // White is for names unknown to both material and shader. A float entry of 0.5 still reads
    // through GetVector as (0.5, 0, 0, 0), with zero alpha.
    if (!FindProperty(name) && !(shader_ && shader_->Default(name))) return Color::White();
    Vec4 v = GetVector(name);
    return {v.x, v.y, v.z, v.w};
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    if (const auto* p = FindProperty(name); p && p->type == PropertyType::Texture) return p->texture;
    return nullptr;
}

}  // namespace pd
