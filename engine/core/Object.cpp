#include "engine/core/Object.h"

#include "engine/core/World.h"

namespace pd {

Object::Object() {
    if (World* w = World::Current()) w->RegisterObject(this);
}
Object::Object(const Object&) : Object() {}
Object& Object::operator=(const Object&) { return *this; }
Object::~Object() {
    if (World* w = World::Current()) w->UnregisterObject(this);
}

Object* LookupObject(ObjectId id) {
    World* w = World::Current();
    return w ? w->Lookup(id) : nullptr;
}

}  // namespace pd
