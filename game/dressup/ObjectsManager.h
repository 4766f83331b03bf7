#pragma once
// Holds the templates of small scene objects and effects (outlines, silhouettes, lock
// markers, bubbles, sparkles, the score trail, inspectors, hand skins, emotes) and makes
// instances of them on request. Also owns the list of collections.
#include "engine/anim/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/dressup/ItemCloseUp.h"
#include "game/dressup/PriceTag.h"
#include "game/story/ChatBox.h"
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/core/Singleton.h"
#include "game/dressup/CollectionDataSO.h"

namespace pd {
class GameObject;
class Material;
class ParticleSystem;
class SpriteRenderer;
class Texture;
class Transform;
}  // namespace pd

namespace pd::game {

class ChatBox;
class ItemInspector;
class PriceTag;

class ObjectsManager : public Singleton<ObjectsManager> {
    PD_COMPONENT(ObjectsManager)
public:
    using Callback = std::function<void()>;

    SpriteRenderer* CreateOutline(Transform* parent);
    // Makes an outline a plain picture: its sprite drawn once through its outline material
    // (kept per sprite and material while the sprite lives), then drawn with the default
    // sprite material. Anything else, or an outline already baked, is left as it is.
    void BakeOutline(SpriteRenderer* outline);
    SpriteRenderer* CreateSilhouette(Transform* parent);
    GameObject* ShowPriceTag(int value, Transform* parent);
    GameObject* ShowIconAds(Transform* parent);
    ChatBox* ShowCustomChatbox(Vec3 position);
    void ShowDollSparklingBox(Vec3 pos);
    void ShowDollSparklingBoxSmall(Vec3 pos);
    void ShowEffDollHouse(Vec3 pos);
    void ShowDollEquip(Vec3 pos);
    void ShowScoreEffect(Vec3 startPos, Vec3 endPos, Callback callBack);
    ItemInspector* CreateItemInspection(int index);
    void RandomizeHandTexture();
    AudioClipPtr GetEmoteAudio(int index) const;
    void ActiveEffWhenDone(bool isActive);
    void StopEff();
    const std::vector<std::shared_ptr<CollectionDataSO>>& CollectionData() const { return _collectionData; }

    static void RegisterType();

    // ---- authored
    Ref<SpriteRenderer> _outline;
    Ref<SpriteRenderer> _silhouette;
    std::vector<Ref<ItemInspector>> _itemInspector;
    std::vector<Ref<ItemInspector>> _newItemInspector;
    Ref<ParticleSystem> _sparkingTrail;
    Ref<ParticleSystem> _dollSparkingBox;
    Ref<ParticleSystem> _dollSparkingBoxSmall;
    Ref<ParticleSystem> _effDollHouse;
    Ref<ParticleSystem> _dollEquip;
    Ref<PriceTag> _priceTag;
    Ref<GameObject> _iconAds;
    Ref<ChatBox> _chatbox;
    std::shared_ptr<Material> _handMaterial;
    std::shared_ptr<Material> _tutMaterial;
    std::vector<std::shared_ptr<Texture>> _listTextureHand;
    // The hand is drawn in two pictures (behind and in front of what it carries): the front
    // pictures of the same skins and the materials that wear them.
    std::shared_ptr<Material> _handFrontMaterial;
    std::shared_ptr<Material> _tutFrontMaterial;
    std::vector<std::shared_ptr<Texture>> _listTextureHandFront;
    std::vector<AudioClipPtr> _emoteAudio;
    std::vector<std::shared_ptr<CollectionDataSO>> _collectionData;
    Ref<ParticleSystem> _effHaha;
    Ref<ParticleSystem> _effLove;

private:
    GameObject* Spawn(const Object* original, Vec3 pos);
    Routine EmoteSequence();
    RoutineHandle _emoteRoutine;
    struct BakedOutline {
        std::weak_ptr<Sprite> source;
        std::weak_ptr<Material> material;
        std::shared_ptr<Sprite> baked;
    };
    std::vector<BakedOutline> _bakedOutlines;
};

}  // namespace pd::game
