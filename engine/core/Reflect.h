#pragma once
// Field registry for components, data assets and plain records: the loader reads templates
// through it, Instantiate rewrites copied handles through it, and --dump names types by it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace pd {

class Component;
class GameObject;

enum class FieldKind {
    Int,
    Float,
    Bool,
    String,
    Vec2,
    Vec3,
    Vec4,
    Color,
    Quat,
    Enum,
    ObjectRef,
    ComponentRef,
    Resource,
    Array,
    Struct
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
    const std::string* NameOf(int v) const {
        for (auto& [n, x] : values)
            if (x == v) return &n;
        return nullptr;
    }
    bool ValueOf(const std::string& n, int& out) const {
        for (auto& [k, x] : values)
            if (k == n) {
                out = x;
                return true;
            }
        return false;
    }
};

struct TypeInfo;

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    std::function<void*(void*)> addr;  // instance -> field
    // Copies the field's value from one instance's field to another's (Instantiate).
    std::function<void(void* to, const void* from)> assign;
    // Int and Float: width and signedness, so narrow or wide fields are written right.
    unsigned char numBytes = 0;
    bool numSigned = true;
    // Enum: the table; the field is read and written as int through enumGet/enumSet.
    const EnumInfo* enumInfo = nullptr;
    std::type_index enumType = typeid(void);  // lets a later-registered enum fill enumInfo
    std::function<int(const void*)> enumGet;
    std::function<void(void*, int)> enumSet;
    // ComponentRef: finds the component of the field's type on an object; refType names it.
    std::string refType;
    std::function<Object*(GameObject*)> findComponent;
    // Resource: refType is the resource kind ("Sprite", "AudioClip", ...); set stores one.
    std::function<void(void* field, std::shared_ptr<void>)> setResource;
    // Array: element description and vector access.
    std::shared_ptr<FieldInfo> element;  // element's addr maps (vector*, index) via at
    std::function<size_t(void*)> size;
    std::function<void(void*, size_t)> resize;
    std::function<void*(void*, size_t)> at;
    // Struct: nested record type.
    const TypeInfo* structType = nullptr;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    bool isComponent = false;
    std::function<std::unique_ptr<Component>()> makeComponent;  // components
    std::function<std::shared_ptr<void>()> makeRecord;          // data assets, records
    // Field addresses take the instance as its own type; components convert through this.
    std::function<void*(Component*)> fromComponent;
    std::vector<FieldInfo> fields;  // a base class's fields are copied in first
    const TypeInfo* base = nullptr;
    const FieldInfo* FindField(const std::string& n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    bool IsA(const TypeInfo* other) const {
        for (const TypeInfo* t = this; t; t = t->base)
            if (t == other) return true;
        return false;
    }
};

// Resource kinds say how a shared_ptr<T> field is loaded: specialise with
// `static constexpr const char* kKind = "Sprite";` next to the resource type.
template <class T> struct ResourceTraits;

template <class T, class = void> struct IsResource : std::false_type {};
template <class T> struct IsResource<T, std::void_t<decltype(ResourceTraits<T>::kKind)>> : std::true_type {};

class TypeRegistry {
public:
    static TypeRegistry& Get() {
        static TypeRegistry r;
        return r;
    }
    const TypeInfo* Find(const std::string& name) const {
        auto it = byName_.find(name);
        return it == byName_.end() ? nullptr : it->second.get();
    }
    const TypeInfo* Find(std::type_index t) const {
        auto it = byType_.find(t);
        return it == byType_.end() ? nullptr : it->second;
    }
    const EnumInfo* FindEnum(std::type_index t) const {
        auto it = enums_.find(t);
        return it == enums_.end() ? nullptr : it->second.get();
    }
    TypeInfo* Add(std::unique_ptr<TypeInfo> ti) {
        TypeInfo* raw = ti.get();
        byType_[ti->type] = raw;
        byName_[ti->name] = std::move(ti);
        return raw;
    }
    template <class E> void AddEnum(std::string name, std::vector<std::pair<std::string, int>> values) {
        if (enums_.count(typeid(E))) return;
        auto e = std::make_unique<EnumInfo>();
        e->name = std::move(name);
        e->values = std::move(values);
        const EnumInfo* info = e.get();
        enums_[typeid(E)] = std::move(e);
        // Types registered before their enum get its names now.
        for (auto& [n, ti] : byName_)
            for (FieldInfo& f : ti->fields) PatchEnum(f, typeid(E), info);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> n;
        for (auto& [k, v] : byName_) n.push_back(k);
        return n;
    }

private:
    static void PatchEnum(FieldInfo& f, std::type_index t, const EnumInfo* info) {
        if (f.kind == FieldKind::Enum && !f.enumInfo && f.enumType == t) f.enumInfo = info;
        if (f.element) PatchEnum(*f.element, t, info);
    }
    std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
    std::map<std::type_index, std::unique_ptr<EnumInfo>> enums_;
};

namespace reflect_detail {
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsShared : std::false_type {};
template <class T> struct IsShared<std::shared_ptr<T>> : std::true_type { using Target = T; };

// Describes a value of type F (the addr is filled by the caller).
template <class F> void Describe(FieldInfo& f) {
    if constexpr (std::is_same_v<F, bool>) f.kind = FieldKind::Bool;
    else if constexpr (std::is_enum_v<F>) {
        f.kind = FieldKind::Enum;
        f.enumInfo = TypeRegistry::Get().FindEnum(typeid(F));
        f.enumType = typeid(F);
        f.enumGet = [](const void* p) { return static_cast<int>(*static_cast<const F*>(p)); };
        f.enumSet = [](void* p, int v) { *static_cast<F*>(p) = static_cast<F>(v); };
    } else if constexpr (std::is_integral_v<F>) {
        f.kind = FieldKind::Int;
        f.numBytes = sizeof(F);
        f.numSigned = std::is_signed_v<F>;
    } else if constexpr (std::is_floating_point_v<F>) {
        f.kind = FieldKind::Float;
        f.numBytes = sizeof(F);
    } else if constexpr (std::is_same_v<F, std::string>) f.kind = FieldKind::String;
    else if constexpr (std::is_same_v<F, Vec2>) f.kind = FieldKind::Vec2;
    else if constexpr (std::is_same_v<F, Vec3>) f.kind = FieldKind::Vec3;
    else if constexpr (std::is_same_v<F, Vec4>) f.kind = FieldKind::Vec4;
    else if constexpr (std::is_same_v<F, Color>) f.kind = FieldKind::Color;
    else if constexpr (std::is_same_v<F, Quat>) f.kind = FieldKind::Quat;
    else if constexpr (IsRef<F>::value) {
        using T = typename IsRef<F>::Target;
        if constexpr (std::is_same_v<T, GameObject>) f.kind = FieldKind::ObjectRef;
        else {
            f.kind = FieldKind::ComponentRef;
            f.refType = T::kTypeName;
            f.findComponent = [](GameObject* g) -> Object* { return g->template GetComponent<T>(); };
        }
    } else if constexpr (IsShared<F>::value) {
        using T = typename IsShared<F>::Target;
        static_assert(IsResource<T>::value, "shared_ptr fields must be resource kinds");
        f.kind = FieldKind::Resource;
        f.refType = ResourceTraits<T>::kKind;
        f.setResource = [](void* p, std::shared_ptr<void> r) {
            *static_cast<std::shared_ptr<T>*>(p) = std::static_pointer_cast<T>(r);
        };
    } else if constexpr (IsVector<F>::value) {
        using E = typename F::value_type;
        f.kind = FieldKind::Array;
        f.element = std::make_shared<FieldInfo>();
        f.element->name = f.name;
        Describe<E>(*f.element);
        f.size = [](void* p) { return static_cast<F*>(p)->size(); };
        f.resize = [](void* p, size_t n) { static_cast<F*>(p)->resize(n); };
        f.at = [](void* p, size_t i) -> void* { return &(*static_cast<F*>(p))[i]; };
    } else {
        f.kind = FieldKind::Struct;
        f.structType = TypeRegistry::Get().Find(typeid(F));
    }
}
}  // namespace reflect_detail

// Registration: TypeBuilder<SpriteRenderer>("SpriteRenderer").Field("sprite", &SpriteRenderer::sprite);
// Register enums and nested record types before the types that use them.
template <class C> class TypeBuilder {
public:
    explicit TypeBuilder(std::string name) {
        // Registering a type twice keeps the first registration (modules may each ask).
        if (TypeInfo* existing = const_cast<TypeInfo*>(TypeRegistry::Get().Find(name))) {
            info_ = existing;
            skip_ = true;
            return;
        }
        auto ti = std::make_unique<TypeInfo>();
        ti->name = std::move(name);
        ti->type = typeid(C);
        if constexpr (std::is_base_of_v<Component, C>) {
            ti->isComponent = true;
            if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
                ti->makeComponent = [] { return std::unique_ptr<Component>(new C()); };
            ti->fromComponent = [](Component* c) -> void* { return static_cast<void*>(static_cast<C*>(c)); };
        } else if constexpr (std::is_default_constructible_v<C>) {
            ti->makeRecord = [] { return std::static_pointer_cast<void>(std::make_shared<C>()); };
        }
        info_ = TypeRegistry::Get().Add(std::move(ti));
    }
    // Inherits the registered fields of base class B (register B first).
    template <class B> TypeBuilder& Base() {
        if (skip_) return *this;
        const TypeInfo* b = TypeRegistry::Get().Find(typeid(B));
        info_->base = b;
        if (!b) return *this;
        for (const FieldInfo& bf : b->fields) {
            FieldInfo f = bf;
            auto baseAddr = bf.addr;
            f.addr = [baseAddr](void* obj) -> void* {
                return baseAddr(static_cast<void*>(static_cast<B*>(static_cast<C*>(obj))));
            };
            info_->fields.push_back(std::move(f));
        }
        return *this;
    }
    template <class F> TypeBuilder& Field(const char* name, F C::*member) {
        if (skip_) return *this;
        FieldInfo f;
        f.name = name;
        f.addr = [member](void* obj) -> void* { return &(static_cast<C*>(obj)->*member); };
        f.assign = [](void* to, const void* from) { *static_cast<F*>(to) = *static_cast<const F*>(from); };
        reflect_detail::Describe<F>(f);
        info_->fields.push_back(std::move(f));
        return *this;
    }
    TypeInfo* info() { return info_; }

private:
    TypeInfo* info_;
    bool skip_ = false;
};

}  // namespace pd
