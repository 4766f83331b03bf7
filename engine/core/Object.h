#pragma once
// Base of everything that lives in the world: game objects and their components. Each one
// owns a generation-checked slot, so weak handles can tell when it is gone.
#include <cstddef>
#include <cstdint>

namespace pd {

class World;

struct ObjectId {
    uint32_t index = 0;  // 0 = none
    uint32_t gen = 0;
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr explicit operator bool() const { return index != 0; }
};

struct ObjectIdHash {
    size_t operator()(ObjectId id) const noexcept {
        return static_cast<size_t>((static_cast<uint64_t>(id.gen) << 32) | id.index);
    }
};

class Object {
public:
    Object() = default;
    virtual ~Object();
    Object(const Object&);             // a copy gets a slot of its own once attached
    Object& operator=(const Object&);  // keeps this object's slot
    ObjectId Id() const { return id_; }
    // False once Destroy was asked for, even before the memory goes at frame end.
    bool IsAlive() const { return !destroyed_; }
    // The world it belongs to: set when a world makes the object, or when a component is
    // attached to one of its objects; null before. An object never changes worlds.
    World* owningWorld() const { return world_; }

private:
    friend class World;
    friend class GameObject;
    World* world_ = nullptr;
    ObjectId id_;
    bool destroyed_ = false;
};

// Looks an id up in a world's slot table; null when freed, reused or destroyed.
Object* LookupObject(const World* world, ObjectId id);

}  // namespace pd
