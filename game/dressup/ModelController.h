#pragma once
// A doll on screen: its fourteen body slots, putting items on and taking them off, the
// count of items put on by hand, the battle base score and the chapter photograph.
#include <filesystem>
#include <memory>
#include <vector>
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/dressup/BookController.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/core/Configs.h"
#include "game/core/Singleton.h"
#include "game/dressup/SlotData.h"

namespace pd {
class Camera;
class RenderTexture;
class Sprite;
class SpriteRenderer;
class Texture;
}  // namespace pd

namespace pd::game {

class BookController;
class ItemWearable;

class ModelController : public Component {
    PD_COMPONENT(ModelController)
public:
    static constexpr float EQUIP_RANGE = 13.0f;
    static constexpr int kSlotCount = 14;
    // Base draw orders of the shared doll skeleton, in SLOT_ID order.
    static constexpr int kBaseOrder[kSlotCount] = {100, 90, 86, 82, 84, 50, 60, 40, 20, 30, 80, 76, 78, 78};

    void SetupBook(BookController* book);
    void EquipItem(ItemWearable* item);
    void UnequipItem(ItemWearable* item);
    void EquipClone(ItemWearable* itemWearable);
    Vec3 EquipMakeup(ItemWearable* itemWearable, bool isFadeIn);
    Vec3 GetSlotPos(ItemWearable* itemWearable) const;
    Vec3 GetItemTargetPosition(ItemWearable* item) const;
    bool CheckInEquiqRangeByY(Vec3 position, bool isInverse) const;
    void CheckConflict(SlotData& slotData);
    void CheckProgression();
    std::vector<ItemWearable*> GetAllItem();
    void SetUpPreview(bool isActive, std::shared_ptr<Sprite> sprite);
    void SetActiveHair(bool isActive);
    void GetScreenShot();
    // Writes the photo file from the camera's target; returns the texture read back.
    std::shared_ptr<Texture> CaptureImg();
    // "<data>/CaptureImage/CameraScreenShot{level - 1}.png".
    static std::filesystem::path PhotoPath(const std::filesystem::path& dataFolder, int currentLevel);

    // Fills the slots from a doll template's children named by slot ("HEAD" ... "PROP_RIGHT"),
    // when the template did not author them: a slot's picture children become its default
    // object, the base orders come from the skeleton, "body" is the model picture.
    void SetupSlotsFromChildren();

    SpriteRenderer* Model() const { return _model.Get(); }
    SlotData& Slot(Configs::SLOT_ID id) { return _slotsData[static_cast<size_t>(id)]; }
    const std::vector<SlotData>& slotsData() const { return _slotsData; }
    BookController* currentBook() const { return _currentBook.Get(); }
    Camera* photoCamera() const { return _cam.Get(); }

    int BaseScore = 5;
    int TotalEquiped = 0;

    static void RegisterType();

    // ---- authored
    std::vector<SlotData> _slotsData;
    Ref<SpriteRenderer> _model;
    Ref<SpriteRenderer> _previewBattle;
    Ref<Camera> _cam;
    std::shared_ptr<RenderTexture> _texture;
    Ref<SpriteRenderer> _creenShot;

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    Routine ScreenShotRoutine();
    SlotData& SlotOf(const ItemWearable* item);
    Ref<BookController> _currentBook;
};

// Scene singleton with its own slots; showing a preview has no behaviour.
class PreviewModel : public Singleton<PreviewModel> {
    PD_COMPONENT(PreviewModel)
public:
    void ShowPreview(ItemWearable*) {}
    std::vector<SlotData> _slotsData;
    static void RegisterType();
};

}  // namespace pd::game
