#pragma once
// One body slot of a doll, and the record of the chapter photograph object.
#include <memory>
#include "engine/core/GameObject.h"
#include "game/dressup/ItemWearable.h"

#include "engine/core/Ref.h"

namespace pd {
class GameObject;
class Material;
class SpriteRenderer;
class Transform;
}  // namespace pd

namespace pd::game {

class ItemWearable;

struct SlotData {
    Ref<GameObject> _slot;         // anchor; a worn item is parented to it
    Ref<ItemWearable> _item;       // worn now, or none
    Ref<GameObject> _defaultItem;  // shown while nothing chosen is worn
    int _baseIndex = 0;

    Transform* Slot() const;
    ItemWearable* Item() const { return _item.Get(); }
    void SetItem(ItemWearable* item) { _item = item; }
    GameObject* DefaultItem() const { return _defaultItem.Get(); }
    int BaseIndex() const { return _baseIndex; }

    static void RegisterType();
};

struct ModelScreenShot {
    Ref<GameObject> _object;
    Ref<SpriteRenderer> _renderer;
    std::shared_ptr<Material> _material;

    static void RegisterType();
};

}  // namespace pd::game
