#pragma once
// Holds the templates of small scene objects and effects (outlines, silhouettes, lock
// markers, bubbles, sparkles, the score trail, inspectors, hand skins, emotes) and makes
// instances of them on request. Also owns the list of collections.
#include <functional>
#include <memory>
#include <vector>
#include "engine/anim/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/dressup/ItemCloseUp.h"
#include "game/dressup/PriceTag.h"
#include "game/story_base/ChatBox.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/core/ScreenPictures.h"
#include "game/core/Singleton.h"
#include "game/core/hooks/EffectsHooks.h"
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

// Provides the effects hooks while alive: the HUD's skip stops the end-of-chapter effects.
class ObjectsManager : public Singleton<ObjectsManager>, public EffectsHooks {
    PD_COMPONENT(ObjectsManager)
public:
    using Callback = std::function<void()>;

    SpriteRenderer* CreateOutline(Transform* parent);
    // Makes an outline a plain picture: its sprite drawn once through its outline material
    // (kept per sprite and material while the sprite lives), then drawn with the default
    // sprite material. The picture is drawn a share per frame; until it is complete the
    // outline keeps its outline material. Anything else, or an outline already baked, is
    // left as it is.
    void BakeOutline(SpriteRenderer* outline);
    // Starts baking an outline picture ahead of its use (when an item is picked up).
    void PrepareOutline(const std::shared_ptr<Sprite>& sprite, const std::shared_ptr<Material>& material);
    // Pixels of outline pictures drawn per frame.
    static constexpr long long kBakePixelsPerFrame = 16 * 1024;
    // An outline picture no outline has held for this long (its chapter's items are gone),
    // seen so at two looks this far apart, gives its memory back; it is drawn again, in
    // steps, if an outline asks for it.
    static constexpr float kUnusedOutlineSeconds = 10.0f;
    // Keeps what a tap on the book shows (the sparkles, the remark bubble, and the pictures
    // under `also`: the continue button, the hints) in memory while `screen` is up: brought
    // back a picture a frame, then counted as seen before the renderer would give it back,
    // so the frame a piece lands in loads none of them.
    void KeepPutOnReady(GameObject* screen, const std::vector<const GameObject*>& also);
    SpriteRenderer* CreateSilhouette(Transform* parent);
    GameObject* ShowPriceTag(int value, Transform* parent);
    GameObject* ShowIconAds(Transform* parent);
    ChatBox* ShowCustomChatbox(Vec3 position);
    void ShowDollSparklingBox(Vec3 pos);
    void ShowDollSparklingBoxSmall(Vec3 pos);
    // The sparkle's copy (the doll house puts it on its own layer), or null.
    GameObject* ShowEffDollHouse(Vec3 pos);
    void ShowDollEquip(Vec3 pos);
    void ShowScoreEffect(Vec3 startPos, Vec3 endPos, Callback callBack);
    ItemInspector* CreateItemInspection(int index);
    void RandomizeHandTexture();
    AudioClipPtr GetEmoteAudio(int index) const;
    void ActiveEffWhenDone(bool isActive);
    void StopEff() override;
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
    // The tutorial pointer is a pointing finger: its pictures in the same skins, same order.
    std::vector<std::shared_ptr<Texture>> _listTextureTut;
    std::vector<AudioClipPtr> _emoteAudio;
    std::vector<std::shared_ptr<CollectionDataSO>> _collectionData;
    Ref<ParticleSystem> _effHaha;
    Ref<ParticleSystem> _effLove;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    GameObject* Spawn(const Object* original, Vec3 pos);
    // A lock marker at one size on screen whatever the item's scale, on the item's lower edge.
    void PlaceMarker(GameObject* marker, const GameObject* original, Transform* parent) const;
    Routine EmoteSequence();
    RoutineHandle _emoteRoutine;
    struct BakedOutline {
        std::weak_ptr<Sprite> source;
        std::weak_ptr<Material> material;
        std::shared_ptr<SpriteBake> pending;  // null once complete
        std::shared_ptr<Sprite> baked;
        std::vector<Ref<SpriteRenderer>> waiting;  // outlines to switch over when complete
        double unusedSince = -1;                   // real time first seen held by no outline
    };
    // atOnce: the book has left the screen, so those no outline holds go now.
    void ReleaseUnusedOutlines(bool atOnce = false);
    void StartBakeRoutine();
    BakedOutline* FindOrStartBake(const std::shared_ptr<Sprite>& source, const std::shared_ptr<Material>& material);
    // Draws up to maxPixels more; when complete, switches the waiting outlines. True then.
    bool FinishBake(BakedOutline& bake, long long maxPixels);
    Routine BakeInSteps();
    std::vector<BakedOutline> _bakedOutlines;
    RoutineHandle _bakeRoutine;
    ScreenPictures _putOnPictures;  // KeepPutOnReady
};

}  // namespace pd::game
