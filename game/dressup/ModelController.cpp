/*
 * Dresses a doll whose body is a list of slots, each with an anchor object, the item worn there
 * and a default look. Awake fills in the slots; after that EquipItem moves the real item onto the
 * doll and counts it, EquipClone puts on an uncounted copy, and EquipMakeup puts on a copy that
 * can fade in. The first two then let CheckConflict clear the slots that cannot be worn together,
 * and the count goes to the book given to SetupBook. GetScreenShot starts a routine that
 * photographs the doll over several frames with its own camera, saves a PNG and hands the texture
 * to the doll's owner.
 */
#include "game/dressup/ModelController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/store/Files.h"
#include "engine/store/Png.h"
#include "engine/store/StoreService.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"
#include "game/dressup/BookController.h"
#include "game/dressup/DressupServices.h"
#include "game/dressup/ItemWearable.h"
#include "game/dressup/ObjectsManager.h"

namespace pd::game {

namespace {
using SLOT = Configs::SLOT_ID;
// Indexed by slot number together with kBaseOrder, so both must keep the SLOT_ID order: entry 1 is
// HAIR with base order 90. The strings are also the child names looked up in the template.
constexpr const char* kSlotNames[ModelController::kSlotCount] = {
    "HEAD",  "HAIR", "EYES", "CHEEK", "LIPS",        "UPPER",     "JACKET",
    "LOWER", "SOCK", "SHOE", "HAND",  "PROP_CENTER", "PROP_LEFT", "PROP_RIGHT"};

// GetAllItem uses this to keep makeup out of the item list and the score.
bool IsMakeupSlot(SLOT s) {
    return s == SLOT::EYES || s == SLOT::CHEEK || s == SLOT::LIPS;
}

// The photo camera picks objects by layer, so a child left on another layer would be absent from
// the photo.
void SetLayerDeep(GameObject* g, int layer) {
    g->SetLayer(layer);
    for (Transform* c : g->transform()->children()) SetLayerDeep(c->gameObject(), layer);
}

void DestroyObject(GameObject* g) {
    if (g) g->world().Destroy(g);
}
}  // namespace

Transform* SlotData::Slot() const {
    GameObject* g = _slot.Get();
    return g ? g->transform() : nullptr;
}

// A template that authored all fourteen slots is left as it is; a shorter list is filled up.
void ModelController::Awake() {
    if (_slotsData.size() < kSlotCount) SetupSlotsFromChildren();
}

void ModelController::Start() {
    TotalEquiped = 0;
}

void ModelController::OnDisable() {
    // Stops the shake that EquipItem may have started on this transform.
    Tweens::Kill(transform());
}

// Entries that already have an anchor are kept, so this can run over a partly authored list, and
// running it again does not build the slots twice.
void ModelController::SetupSlotsFromChildren() {
    _slotsData.resize(kSlotCount);
    Transform* root = transform();
    for (int i = 0; i < kSlotCount; ++i) {
        SlotData& s = _slotsData[static_cast<size_t>(i)];
        if (s._slot) continue;
        Transform* anchor = root->Find(kSlotNames[i]);
        // A template without this child gets an empty anchor, so items can still be parented to
        // the slot.
        if (!anchor) anchor = world().CreateGameObject(kSlotNames[i], root)->transform();
        s._slot = anchor->gameObject();
        s._baseIndex = kBaseOrder[i];
        // The template's pictures under an anchor are that slot's default look; they go into
        // one object so a worn item can hide them together.
        if (Transform* authored = anchor->Find("Default")) {
            s._defaultItem = authored->gameObject();
            continue;
        }
        // Gathered first and moved afterwards, because SetParent changes the child list being
        // walked. Wearable items are left out: they are not part of the default look.
        std::vector<Transform*> pictures;
        for (Transform* c : anchor->children())
            if (!c->gameObject()->GetComponent<ItemWearable>()) pictures.push_back(c);
        if (!pictures.empty()) {
            GameObject* def = world().CreateGameObject("Default", anchor);
            for (Transform* p : pictures) p->SetParent(def->transform(), false);
            s._defaultItem = def;
        }
    }
    if (!_model)
        if (Transform* body = root->Find("body")) _model = body->gameObject()->GetComponent<SpriteRenderer>();
    // Runs after the loop so that the anchors and default objects made there get the layer too.
    SetLayerDeep(gameObject(), Configs::LAYER_MODEL);
    if (!_cam) {
        GameObject* camGo = world().CreateGameObject("PhotoCamera", root);
        // Head room above the tallest hats, a little floor below the feet.
        camGo->transform()->SetLocalPosition({0, 0.8f, -20});
        auto* cam = camGo->AddComponent<Camera>();
        cam->SetOrthographic(true);
        cam->SetOrthographicSize(14.5f);
        // A single layer bit, so the room and anything else on other layers stays out of the
        // photo; the clear background leaves transparency around the doll.
        cam->SetCullingMask(1u << Configs::LAYER_MODEL);
        cam->SetBackgroundColor(Color{0, 0, 0, 0});
        // Its picture is made with the first photograph: of the dolls built for choosing,
        // only the one played with ever needs one.
        camGo->SetActive(false);
        _cam = cam;
    }
}

// The slot number is used directly as an index, so the item must not be null and the slots must
// already be filled.
SlotData& ModelController::SlotOf(const ItemWearable* item) {
    return _slotsData[static_cast<size_t>(item->SlotID())];
}

void ModelController::SetupBook(BookController* book) {
    _currentBook = book;
}

// Keeps TotalEquiped equal to the slots filled by hand. With a count of 3, a new item in an empty
// slot gives 4; replacing another item goes 3, 2, 3, and so does putting the same item on again.
void ModelController::EquipItem(ItemWearable* item) {
    if (!item) return;
    SlotData& S = SlotOf(item);
    item->transform()->SetParent(S.Slot(), false);
    item->transform()->SetLocalScale({1, 1, 1});
    item->transform()->SetLocalRotation({});
    item->SetupEquiped(S);
    if (ItemWearable* old = S.Item(); old && old != item) {
        old->DropItem();
        TotalEquiped -= 1;
    } else if (old == item) {
        TotalEquiped -= 1;  // the same item again keeps the count level
    }
    S.SetItem(item);
    item->OnEquipItem();
    if (GameObject* def = S.DefaultItem()) def->SetActive(false);
    // Must follow SetItem, since CheckConflict reads the winning item from the slot. Each item it
    // takes off reports a count that still lacks the new one; the CheckProgression after the
    // increment sends the final number.
    CheckConflict(S);
    TotalEquiped += 1;
    CheckProgression();
    if (ObjectsManager* om = ObjectsManager::Instance()) om->ShowDollSparklingBox(transform()->position());
    int roll = Random::Range(0, 10);
    BookController* book = _currentBook.Get();
    // Rolls of 7 and above stay quiet, as does a doll without a book or with the chat box
    // disabled.
    if (roll <= 6 && book && book->IsEnableChatBox()) {
        Tweens::ShakeRotation(transform(), 0.5f, 1.0f, 20, 45, true);
        book->ShowChatBox();
    }
}

// The item in slotData wins, and the items that clash with it in other slots go. An empty slot
// clears nothing.
void ModelController::CheckConflict(SlotData& slotData) {
    ItemWearable* W = slotData.Item();
    if (!W) return;
    for (int i = 0; i < static_cast<int>(_slotsData.size()); ++i) {
        SlotData& other = _slotsData[static_cast<size_t>(i)];
        if (&other == &slotData) continue;
        ItemWearable* I = other.Item();
        if (!I) continue;
        // One side naming the other's slot is enough. If a dress in UPPER names LOWER and a skirt
        // names nothing, the dress removes the skirt, and the skirt put on later removes the
        // dress.
        if (!W->CheckIfConflict(I->SlotID()) && !I->CheckIfConflict(W->SlotID())) continue;
        // EquipClone never counted its copy, so the copy is destroyed without touching
        // TotalEquiped; an item put on by hand goes through UnequipItem, which lowers the count.
        if (I->IsClone) {
            DestroyObject(I->gameObject());
            other.SetItem(nullptr);
        } else {
            UnequipItem(I);
        }
    }
}

// Clears the slot by the item's slot number without comparing it to the occupant, so pass only an
// item that is being worn. The count is lowered before the book hears of it.
void ModelController::UnequipItem(ItemWearable* item) {
    if (!item) return;
    SlotData& S = SlotOf(item);
    item->DropItem();
    S.SetItem(nullptr);
    if (GameObject* def = S.DefaultItem()) def->SetActive(true);
    TotalEquiped -= 1;
    CheckProgression();
}

void ModelController::CheckProgression() {
    if (BookController* b = _currentBook.Get()) b->CheckEnableContinue(TotalEquiped);
}

// The original stays where it is, and neither TotalEquiped nor the book is told. Whatever the slot
// held is destroyed, not dropped.
void ModelController::EquipClone(ItemWearable* itemWearable) {
    if (!itemWearable) return;
    SlotData& S = SlotOf(itemWearable);
    GameObject* go = world().Instantiate(itemWearable->gameObject(), nullptr);
    auto* copy = go->GetComponent<ItemWearable>();
    copy->IsClone = true;
    copy->IsEquiped = false;
    go->transform()->SetPosition({0, 0, 0});
    go->transform()->SetParent(S.Slot(), false);
    go->transform()->SetLocalScale({1, 1, 1});
    go->transform()->SetLocalRotation({});
    copy->SetupEquiped(S);
    SetLayerDeep(go, Configs::LAYER_MODEL);
    if (ItemWearable* old = S.Item()) DestroyObject(old->gameObject());
    S.SetItem(copy);
    if (GameObject* def = S.DefaultItem()) def->SetActive(false);
    CheckConflict(S);
}

// Returns the world position of the slot, or zero for a null item. Unlike EquipClone it checks no
// conflicts and leaves the slot's default look alone.
Vec3 ModelController::EquipMakeup(ItemWearable* itemWearable, bool isFadeIn) {
    if (!itemWearable) return {};
    SlotData& S = SlotOf(itemWearable);
    GameObject* go = world().Instantiate(itemWearable->gameObject(), nullptr);
    auto* copy = go->GetComponent<ItemWearable>();
    copy->IsClone = true;
    copy->IsEquiped = false;
    go->transform()->SetParent(S.Slot(), false);
    copy->SetupMakeup(S, isFadeIn);
    SetLayerDeep(go, Configs::LAYER_MODEL);
    if (ItemWearable* old = S.Item()) {
        // With a fade the old piece is left to DoFade; destroying it at once would show a bare
        // face while the new one is still faint.
        if (isFadeIn) old->DoFade(false);
        else DestroyObject(old->gameObject());
    }
    S.SetItem(copy);
    return S.Slot()->position();
}

Vec3 ModelController::GetSlotPos(ItemWearable* itemWearable) const {
    if (!itemWearable) return {};
    Transform* s = _slotsData[static_cast<size_t>(itemWearable->SlotID())].Slot();
    return s ? s->position() : transform()->position();
}

// Adds the anchor's and the item's local offsets in the doll's space, then converts to world.
// Anchor (0, 5, 0) plus item (1, 2, 0) gives (1, 7, 0); an unscaled, unrotated doll at (10, 0, 0)
// makes that (11, 7, 0). This relies on the anchors being direct children of the doll.
Vec3 ModelController::GetItemTargetPosition(ItemWearable* item) const {
    if (!item) return transform()->position();
    Transform* s = _slotsData[static_cast<size_t>(item->SlotID())].Slot();
    Vec3 local = (s ? s->localPosition() : Vec3{}) + item->LocalPos();
    return transform()->TransformPoint(local);
}

// Only height matters. For a doll at y 2 the normal test passes from -11 upwards with no upper
// limit, while the inverse test needs a height above 27.
bool ModelController::CheckInEquiqRangeByY(Vec3 position, bool isInverse) const {
    float y = transform()->position().y;
    if (isInverse) return position.y - y > 25.0f;
    return y - position.y <= EQUIP_RANGE;
}

// Also recomputes BaseScore from 5, so read the score after this call. A plain top, a skirt and
// shoes give 5 + 1 + 1 + 1 = 8; a dress with a conflict list and shoes give 5 + 2 + 1 = 8, so the
// dress makes up for the missing skirt.
std::vector<ItemWearable*> ModelController::GetAllItem() {
    BaseScore = 5;
    std::vector<ItemWearable*> list;
    for (int i = 0; i < static_cast<int>(_slotsData.size()) && i < kSlotCount; ++i) {
        auto slot = static_cast<SLOT>(i);
        if (IsMakeupSlot(slot)) continue;
        ItemWearable* item = _slotsData[static_cast<size_t>(i)].Item();
        if (!item) continue;
        list.push_back(item);
        switch (slot) {
            case SLOT::UPPER:
            case SLOT::JACKET: BaseScore += item->SlotConflict().empty() ? 1 : 2; break;
            case SLOT::LOWER:
            case SLOT::SHOE: BaseScore += 1; break;
            default: break;
        }
    }
    // Highest on screen first; items at equal height keep their slot order because the sort is
    // stable.
    std::stable_sort(list.begin(), list.end(), [](ItemWearable* a, ItemWearable* b) {
        return a->transform()->position().y > b->transform()->position().y;
    });
    return list;
}

// Switches the anchors themselves, so worn items and default looks disappear together and the slot
// data stays unchanged.
void ModelController::SetActiveHair(bool isActive) {
    for (SLOT s : {SLOT::HAIR, SLOT::UPPER})
        if (Transform* t = _slotsData[static_cast<size_t>(s)].Slot()) t->gameObject()->SetActive(isActive);
}

void ModelController::SetUpPreview(bool isActive, std::shared_ptr<Sprite> sprite) {
    SetActiveHair(!isActive);
    if (SpriteRenderer* p = _previewBattle.Get()) {
        p->gameObject()->SetActive(isActive);
        // The sprite is used only when showing, so a call that hides the preview may pass null.
        if (isActive) p->SetSprite(std::move(sprite));
    }
}

// Returns before the photo exists: it arrives some frames later through SetModelScreenShot. An
// inactive doll starts nothing.
void ModelController::GetScreenShot() {
    if (!gameObject()->activeInHierarchy()) return;
    StartRoutine(this, ScreenShotRoutine());
}

Routine ModelController::ScreenShotRoutine() {
    Camera* cam = _cam.Get();
    if (!cam) co_return;
    // The target is set before the camera wakes, so it never draws onto the screen.
    if (!cam->targetTexture())
        if (Renderer* r = Renderer::Of(world()))
            cam->SetTargetTexture(r->CreateRenderTexture(Configs::PHOTO_WIDTH, Configs::PHOTO_HEIGHT, 0, "DollPhoto"));
    cam->gameObject()->SetActive(true);
    co_await EndOfFrame();
    // The camera is fetched again after a wait, since the doll may have been destroyed in the
    // meantime.
    if ((cam = _cam.Get())) cam->Render();
    co_await EndOfFrame();
    std::shared_ptr<Texture> photo = CaptureImg();
    co_await EndOfFrame();
    if ((cam = _cam.Get())) {
        // Put to sleep before its target is taken away below, for the same reason the target was
        // set before waking it.
        cam->gameObject()->SetActive(false);
        // The chapter shows the copy: the camera's picture is given back until the next photo.
        std::shared_ptr<Texture> shown = photo;
        // When the read back failed, the camera's own target is shown instead, so it must stay
        // attached.
        if (!shown) shown = cam->targetTexture();
        else cam->SetTargetTexture(nullptr);
        if (DollOwner* owner = FindDollOwner(world())) owner->SetModelScreenShot(std::move(shown));
    }
}

std::filesystem::path ModelController::PhotoPath(const std::filesystem::path& dataFolder, int currentLevel) {
    // In 64 bits: a damaged level of INT_MIN must not wrap.
    const long long number = static_cast<long long>(currentLevel) - 1;
    return dataFolder / "CaptureImage" / ("CameraScreenShot" + std::to_string(number) + ".png");
}

// Null means there was no picture to read. A failed encode or save still returns the texture, so
// the chapter can show a photo that never reached the disk.
std::shared_ptr<Texture> ModelController::CaptureImg() {
    Camera* cam = _cam.Get();
    Renderer* renderer = Renderer::Of(world());
    StoreService* store = StoreService::Of(world());
    if (!cam || !cam->targetTexture() || !renderer || !store) {
        Log::Error("Doll photo: no photo camera target, renderer or data folder");
        return nullptr;
    }
    // The reference stays valid because the camera keeps its target until the routine detaches it
    // after this call.
    const RenderTexture& rt = *cam->targetTexture();
    std::vector<std::uint8_t> rgba;
    if (!renderer->ReadPixels(rt, rgba)) {
        Log::Error("Doll photo: could not read the photo camera's picture");
        return nullptr;
    }
    auto texture = renderer->CreateTexture(rt.Width(), rt.Height(), rgba, "CaptureDoll");
    std::string err;
    auto png = EncodePng(rgba, rt.Width(), rt.Height(), &err);
    if (!png) {
        Log::Error("Doll photo: " + err);
        return texture;
    }
    const int level = UserData::CurrentLevel();
    std::filesystem::path path = PhotoPath(store->dataFolder(), level);
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        // A photograph is never replaced: one taken at this level before (a chapter played
        // again after a kill, a level put back) stays; this one is shown, not saved.
        Log::Warning("Doll photo: " + path.string() + " already holds a photograph; it is kept");
        // A kill between writing the file and counting it leaves the count behind; this catches it
        // up without ever lowering it.
        if (UserData::CaptureDoll() < level) UserData::SetCaptureDoll(level);
    } else {
        Log::Info(path.string());
        // Counted only once the file is in place, so a kill in between never counts a
        // photo that is not there; the count never goes back.
        if (!CreateDirectories(path.parent_path(), &err) ||
            !WriteFileAtomic(path, std::span<const std::uint8_t>(*png), &err)) {
            // A lost photograph is lost progress: told and counted like a failed save.
            store->store().ReportLostWrite("Doll photo: " + err);  // names the file
        } else {
            if (UserData::CaptureDoll() < level) UserData::SetCaptureDoll(level);
            // Only a texture whose pixels were just written is tied to the file; in the branch
            // above, the file may hold a different picture.
            if (texture) renderer->BackWithFile(*texture, path);
        }
    }
    if (GameManager* gm = GameManager::Instance()) gm->ConvertTextureToSprite(texture);
    return texture;
}

void SlotData::RegisterType() {
    if (TypeRegistry::Get().Find("SlotData")) return;
    TypeBuilder<SlotData>("SlotData")
        .Field("_slot", &SlotData::_slot)
        .Field("_item", &SlotData::_item)
        .Field("_defaultItem", &SlotData::_defaultItem)
        .Field("_baseIndex", &SlotData::_baseIndex);
}

void ModelScreenShot::RegisterType() {
    if (TypeRegistry::Get().Find("ModelScreenShot")) return;
    TypeBuilder<ModelScreenShot>("ModelScreenShot")
        .Field("_object", &ModelScreenShot::_object)
        .Field("_renderer", &ModelScreenShot::_renderer)
        .Field("_material", &ModelScreenShot::_material);
}

// SlotData goes first because the _slotsData field is made of it. The current book is not a
// registered field; it comes from SetupBook at run time.
void ModelController::RegisterType() {
    if (TypeRegistry::Get().Find("ModelController")) return;
    SlotData::RegisterType();
    ModelScreenShot::RegisterType();
    TypeBuilder<ModelController>("ModelController")
        .Field("_slotsData", &ModelController::_slotsData)
        .Field("_model", &ModelController::_model)
        .Field("_previewBattle", &ModelController::_previewBattle)
        .Field("_cam", &ModelController::_cam)
        .Field("_texture", &ModelController::_texture)
        .Field("_creenShot", &ModelController::_creenShot);
    TypeBuilder<PreviewModel>("PreviewModel").Field("_slotsData", &PreviewModel::_slotsData);
}

// PreviewModel is registered together with ModelController under one guard, so calling either
// function first, or both, registers each type once.
void PreviewModel::RegisterType() {
    ModelController::RegisterType();
}

}  // namespace pd::game
