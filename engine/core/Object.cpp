/*
 * Copying or assigning an object leaves world and id behind, and destruction unregisters it from
 * its world, if any.
 */
#include "engine/core/Object.h"

#include "engine/core/World.h"

namespace pd {

Object::Object(const Object&) {}
Object& Object::operator=(const Object&) {
    return *this;
}
Object::~Object() {
    if (world_) world_->UnregisterObject(this);
}

Object* LookupObject(const World* world, ObjectId id) {
    return world ? world->Lookup(id) : nullptr;
}

}  // namespace pd
