/*
 * Runs the doll house: it loads the saved furniture and photograph order, furnishes the rooms,
 * moves the house camera, routes taps and controls which pictures are kept or drawn. Start or
 * InitData, whichever comes first, loads the two files; UnlockIndexRoom then marks the house open,
 * and Update closes it once the game manager stops showing it. RoomSelected, that room's
 * ItemSelected and isClickRoom decide what taps, saves and picture holding act on. Furniture
 * changes are written to the JSON file, while photographs go to the settings first and their order
 * to a second file.
 */
#include "game/dollhouse/DollHouseController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/StoreService.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectMath.h"
#include "game/core/Configs.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"
#include "game/core/Utils.h"
#include "game/core/hooks/AdsHooks.h"
#include "game/core/hooks/UiHooks.h"
#include "game/dollhouse/DollHouseScene.h"
#include "game/ui/CameraController.h"
#include "game/ui/UIManager.h"

namespace pd::game {

namespace {

// Settings key for the photograph hung in a room. Its value is a photograph number; -2, also used
// as the default for an absent key, means the room shows none.
std::string PhotoKey(int room) {
    return std::string(Configs::DOLL_IN_ROOM) + std::to_string(room);
}

std::string Describe(const SaveItemDataDollHouse& r) {
    return "{room " + std::to_string(r.IdRoom) + ", spot " + std::to_string(r.Id) + ", variant " +
           std::to_string(r.IdSprite) + "}";
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void DollHouseController::Awake() {
    // The base class goes first here and last in OnDestroy, so the hooks are offered only between
    // the two.
    Singleton<DollHouseController>::Awake();
    world().services().Provide<DollHouseHooks>(this);
}

void DollHouseController::OnDestroy() {
    world().services().Withdraw<DollHouseHooks>(this);
    Singleton<DollHouseController>::OnDestroy();
}

void DollHouseController::Start() {
    // The house camera rides with the main one, so the house slides in as the main camera
    // glides over to it.
    CameraController* cc = CameraController::Instance();
    Camera* main = cc ? cc->MainCam.Get() : nullptr;
    // Local position and rotation are set after parenting, as they are relative to the main
    // camera. Registering the camera with the controller is what lets HouseCamera find it there.
    if (Camera* cam = _camera.Get(); cam && main) {
        cam->transform()->SetParent(main->transform(), false);
        cam->transform()->SetLocalPosition(kOverviewCamera);
        cam->transform()->SetLocalRotation(Quat{});
        cc->Cam_DollHouse = cam;
    }
    // InitData may have run before Start; loading again would read the files over what is already
    // in memory.
    if (!_loaded) {
        LoadFromJson();
        LoadDollDataFromJson();
    }
    // Keeps a house hidden until it is opened, but leaves it up if UnlockIndexRoom was called
    // before Start.
    if (!_open) ShowHouse(false);
}

void DollHouseController::ShowHouse(bool isShown) {
    if (GameObject* h = _house.Get(); h && h->activeSelf() != isShown) h->SetActive(isShown);
    // Its camera clears to the sky, so it runs only while the house is up.
    if (Camera* cam = _camera.Get()) cam->SetEnabled(isShown);
}

void DollHouseController::CoverHome(bool isCovered) {
    // The house's sky covers the whole screen: what the main camera shows (the home diary,
    // the dressing room) is neither drawn nor kept while it is up.
    CameraController* cc = CameraController::Instance();
    Camera* main = cc ? cc->MainCam.Get() : nullptr;
    // Does nothing when the main camera is already in the wanted state, so the pictures below are
    // released only on the change from uncovered to covered.
    if (!main || main->enabled() != isCovered) return;
    main->SetEnabled(!isCovered);
    if (!isCovered) return;
    // The house's own root is skipped, as its pictures are about to be shown.
    if (pd::Scene* scene = gameObject()->scene())
        for (GameObject* root : scene->roots)
            if (root != gameObject()) ScreenPictures::Closed(root);
}

// An empty path stands for a world without a store; loading and saving then skip the file.
std::filesystem::path DollHouseController::ConfigItemPath() const {
    StoreService* store = StoreService::Of(world());
    return store ? store->dataFolder() / dollhouse::kConfigItemFile : std::filesystem::path();
}

std::filesystem::path DollHouseController::ListDollPath() const {
    StoreService* store = StoreService::Of(world());
    return store ? store->dataFolder() / dollhouse::kListDollFile : std::filesystem::path();
}

// ---------------------------------------------------------------- files

void DollHouseController::LoadFromJson() {
    // Set before any early return, so a missing or unreadable file is tried once and not again by
    // the next caller.
    _loaded = true;
    const auto path = ConfigItemPath();
    if (path.empty()) return;
    dollhouse::ReadReport r = dollhouse::ReadMyJson(path, ListDataConfigs);
    if (r.missing) return;
    // A missing file passes silently, as on a first run. A file that cannot be read at all differs
    // from one read in part, where ok is true and problem tells what was left out.
    if (!r.ok) {
        Log::Warning("doll house: " + path.string() + " cannot be read (" + r.problem +
                     "); the furniture starts from its defaults and the next save writes a clean file");
        return;
    }
    Log::Info("doll house: read " + path.string() + ": " + dollhouse::ToJson(ListDataConfigs));
    if (!r.problem.empty())
        Log::Warning("doll house: " + path.string() + ": " + r.problem +
                     "; those are left out and the next save writes a clean file");
}

void DollHouseController::LoadDollDataFromJson() {
    const auto path = ListDollPath();
    if (!path.empty()) {
        dollhouse::ReadReport r = dollhouse::ReadDollList(path, DataDollDataInRoom);
        if (!r.missing && !r.ok)
            Log::Warning("doll house: " + path.string() + " cannot be read (" + r.problem +
                         "); the photographs' order is taken from the settings");
        else if (!r.missing && !r.problem.empty())
            Log::Warning("doll house: " + path.string() + ": " + r.problem +
                         "; those are left out and the next save writes a clean file");
    }
    // Runs even without a path or a readable file, since the settings alone can rebuild the list.
    ReconcilePhotographs();
}

void DollHouseController::ReconcilePhotographs() {
    // The settings say which rooms show a photograph; the file only keeps their order. A run
    // killed between the two writes, or a damaged file, is mended here.
    auto& list = DataDollDataInRoom.ListIndexDollInRoom;
    // Rooms from the file come first, in their order, if the settings still show a photograph
    // there; rooms known only to the settings follow by number. With [2, 0] in the file and
    // photographs set for rooms 0 and 3, the result is [0, 3].
    std::vector<int> kept;
    for (int room : list)
        if (UserData::GetInt(PhotoKey(room), -2) != -2) kept.push_back(room);
    for (int room = 0; room < dollhouse::kRoomCount; ++room)
        if (UserData::GetInt(PhotoKey(room), -2) != -2 && std::find(kept.begin(), kept.end(), room) == kept.end())
            kept.push_back(room);
    list = std::move(kept);
    // The stored count follows the list, and is written only when it differs.
    if (UserData::CountOfDoll() != static_cast<int>(list.size()))
        UserData::SetCountOfDoll(static_cast<int>(list.size()));
}

void DollHouseController::ReportSaveFailure(const std::string& error) {
    Log::Error("doll house: " + error);
    // The log gets the details and the player a general notice; a world without an interface gets
    // just the log line.
    if (auto* ui = world().services().Find<UiHooks>()) ui->ShowSaveFailedNotice();
}

void DollHouseController::SaveToJson() {
    const auto path = ConfigItemPath();
    if (path.empty()) return;
    std::string err;
    // A failed write leaves the records in memory, so a later save passes them on again.
    if (!dollhouse::WriteMyJson(path, ListDataConfigs, &err)) return ReportSaveFailure(err);
    Log::Info("doll house: saved " + path.string());
}

void DollHouseController::SaveToJsonListDoll() {
    const auto path = ListDollPath();
    if (path.empty()) return;
    std::string err;
    if (!dollhouse::WriteDollList(path, DataDollDataInRoom, &err)) return ReportSaveFailure(err);
    Log::Info("doll house: saved " + path.string());
}

// ---------------------------------------------------------------- opening

RoomController* DollHouseController::Room(int index) const {
    // Gives null for an index outside the list as well as for an empty slot, so callers need one
    // test for both.
    if (index < 0 || static_cast<size_t>(index) >= ListRoom.size()) return nullptr;
    return ListRoom[static_cast<size_t>(index)].Get();
}

void DollHouseController::InitData() {
    if (!_loaded) {
        LoadFromJson();
        LoadDollDataFromJson();
    }
    ShowHouse(true);
    // Only spots with nothing on them get their default, so calling this again does not reset
    // furniture already placed. Saved records are laid over the defaults afterwards.
    for (const auto& ref : ListRoom)
        if (RoomController* room = ref.Get())
            for (ItemDollHouse* s : room->spots())
                if (!s->itemData()) s->ShowDefault();
    // A record fits when its room and spot exist and its variant is a valid index. The code below
    // relies on this when it uses Room and spot without null tests.
    auto fits = [this](const SaveItemDataDollHouse& r) {
        RoomController* room = Room(r.IdRoom);
        ItemDollHouse* spot = room ? room->spot(r.Id) : nullptr;
        return spot && r.IdSprite >= 0 && static_cast<size_t>(r.IdSprite) < spot->variants().size();
    };
    auto& records = ListDataConfigs.ListDataToJson;
    for (const SaveItemDataDollHouse& r : records) {
        // Records before the first misfit have already been applied. With the second of three
        // records bad, the first is shown, the second is dropped and the third waits in the list
        // without being applied in this call.
        if (!fits(r)) {
            // Stops here, as a record that does not fit can say nothing about the ones after
            // it; they stay in the file. The misfits go at the next save.
            size_t misfits = static_cast<size_t>(
                std::count_if(records.begin(), records.end(), [&](const auto& x) { return !fits(x); }));
            // The message is built before the erase because r refers to an element of the list.
            Log::Warning("load fail: " + ConfigItemPath().string() + " record " + Describe(r) +
                         " does not fit the house; " + std::to_string(misfits) +
                         (misfits == 1 ? " record goes" : " records go") + " at the next save");
            // Erasing invalidates r and the loop's iterators, hence the return straight after. The
            // remaining records keep their order.
            records.erase(std::remove_if(records.begin(), records.end(), [&](const auto& x) { return !fits(x); }),
                          records.end());
            return;
        }
        Room(r.IdRoom)->spot(r.Id)->SetData(r.IdSprite);
    }
    // Reached only when every record fitted, so each room and spot can be used directly.
    if (!records.empty()) {
        std::string shown;
        for (const SaveItemDataDollHouse& r : records) {
            const ItemDollHouse* spot = Room(r.IdRoom)->spot(r.Id);
            const auto& item = spot->itemData();
            shown += " " + Describe(r) + "=" + (item && item->_preview ? item->_preview->Name() : std::string("?"));
        }
        Log::Info("doll house: furnished" + shown);
    }
}

void DollHouseController::UnlockRoom() {
    const int level = UserData::CurrentLevel();
    // Rooms above the level are skipped rather than ending the loop, so the list need not be
    // sorted by level. The last room reached sets the stored value: with opening levels 1, 3 and 5
    // at level 3, it is written as 1 and then 2.
    for (size_t i = 0; i < ListRoom.size(); ++i) {
        RoomController* room = ListRoom[i].Get();
        if (!room || level < room->openLevel()) continue;
        room->ActiveAnimUnLock();
        UserData::SetIndexUnlockRoom(static_cast<int>(i) + 1);
    }
}

void DollHouseController::UnlockIndexRoom(int index) {
    // Called as the HUD opens the house: its pictures stay ready while it is up, from the end
    // of the glide over (HoldPictures).
    _open = true;
    // HoldPictures counts this down once per Update and acts when it reaches 0, so the first
    // attempt comes on the second call.
    _holdAfter = 2;
    ShowHouse(true);
    CoverHome(true);
    // index is a count of rooms from the front of the list, capped at the rooms there are; zero or
    // less removes no lock icon.
    const int n = std::min(index, RoomCount());
    for (int i = 0; i < n; ++i)
        if (RoomController* room = Room(i)) room->ActiveIcLock(false);
}

void DollHouseController::ActiveTut(bool isActive) {
    if (GameObject* t = _tut.Get()) t->SetActive(isActive);
}

std::optional<int> DollHouseController::RoomOpenLevel(int index) const {
    if (RoomController* room = Room(index)) return room->openLevel();
    return std::nullopt;
}

// Changes only what the room displays. The settings, the photograph order and its file stay as
// they are, unlike in SetSpriteDollInRoom.
void DollHouseController::SetDollInRoom(int room, std::shared_ptr<Sprite> photo) {
    RoomController* r = Room(room);
    if (!r) return;
    // Logged before the move below, which leaves photo empty.
    Log::Info("doll house: room " + std::to_string(room) + " shows photograph " + (photo ? photo->Name() : "none"));
    r->SetSpriteDoll(std::move(photo));
    r->IsHasDoll = true;
}

// ---------------------------------------------------------------- photographs

void DollHouseController::SetSpriteDollInRoom() {
    RoomController* room = RoomSelected.Get();
    GameManager* gm = GameManager::Instance();
    std::shared_ptr<Sprite> photo = gm ? gm->GetSpriteDoll() : nullptr;
    Log::Info("count " + std::to_string(UserData::CountOfDoll()));
    // No photograph taken yet, or no room open: nothing to hang.
    if (!room || !photo) return;
    auto& list = DataDollDataInRoom.ListIndexDollInRoom;
    const int index = room->indexRoom();
    // The newest photograph is the last in the game manager's list, so its index is the number
    // stored. The game manager cannot be null here, as photo came from it.
    const int photoNumber = static_cast<int>(gm->ListSpriteDoll.size()) - 1;
    // A room that shows one gets the new one in its place; otherwise, with three up, the
    // oldest comes down first.
    int evicted = -1;
    // The list runs from oldest to newest, so the front is the one to take down. With rooms [0, 2,
    // 4] and a new photograph for room 1, room 0 is emptied and the list becomes [2, 4, 1].
    if (!room->IsHasDoll && static_cast<int>(list.size()) >= kMaxPhotographs) evicted = list.front();
    // The evicted room's key, the new key and the count are written in one transaction. It works
    // on a copy of the list, so a failure returns with the rooms and the list in memory unchanged.
    bool stored = UserData::Transact([&] {
        if (evicted >= 0 && !UserData::SetInt(PhotoKey(evicted), -2)) return false;
        if (!UserData::SetInt(PhotoKey(index), photoNumber)) return false;
        std::vector<int> next = list;
        if (evicted >= 0) next.erase(next.begin());
        // A room already listed keeps its position, so replacing its photograph does not make it
        // newer for the next eviction.
        if (std::find(next.begin(), next.end(), index) == next.end()) next.push_back(index);
        UserData::SetCountOfDoll(static_cast<int>(next.size()));
        return true;
    });
    if (!stored) {
        ReportSaveFailure("the photograph's room could not be stored in settings.db");
        return;
    }
    // The settings are stored by now, so the same change is applied to the rooms and the live
    // list. The evicted room is still at the front, as nothing has altered the list since it was
    // chosen.
    if (evicted >= 0) {
        if (RoomController* old = Room(evicted)) {
            old->SetSpriteDoll(nullptr);
            old->IsHasDoll = false;
        }
        list.erase(list.begin());
    }
    room->SetSpriteDoll(photo);
    room->IsHasDoll = true;
    if (std::find(list.begin(), list.end(), index) == list.end()) list.push_back(index);
    // Written last, because ReconcilePhotographs can restore the list from the settings if this
    // write never happens.
    SaveToJsonListDoll();
}

// ---------------------------------------------------------------- spots

void DollHouseController::CheckSetAnimItem(ItemDollHouse* item, int index) {
    RoomController* selected = RoomSelected.Get();
    ItemDollHouse* current = selected ? selected->ItemSelected.Get() : nullptr;
    // The animation moves only when another spot was selected before. With no earlier selection,
    // or the same spot again, this block does nothing and only the selection below is recorded.
    if (current && current != item) {
        current->SetActiveAnim(false);
        selected->ItemSelected = item;
        if (item) item->SetActiveAnim(true);
    }
    if (RoomController* room = Room(index)) room->ItemSelected = item;
    // SaveDataItem looks up existing records by this index.
    IndexRoomSelected = index;
}

void DollHouseController::ScaleItemWWhenClick(const std::string& catalog) {
    RoomController* room = RoomSelected.Get();
    if (!room) return;
    // The loop does not stop at the first match: each further spot of the same catalog takes over
    // the selection, so the last one ends up selected and animated.
    for (ItemDollHouse* s : room->spots()) {
        if (!s->catalog() || s->catalog()->name != catalog) continue;
        if (ItemDollHouse* current = room->ItemSelected.Get()) current->SetActiveAnim(false);
        room->ItemSelected = s;
        s->SetActiveAnim(true);
    }
}

// Changes the selected spot's furniture on screen without saving; SaveDataItem records the choice.
void DollHouseController::UpdateItem(const ItemDollHouseRef& itemSO) {
    RoomController* room = RoomSelected.Get();
    ItemDollHouse* spot = room ? room->ItemSelected.Get() : nullptr;
    if (spot && itemSO) spot->UpdateItem(itemSO);
}

void DollHouseController::SaveDataItem(int idSprite) {
    RoomController* room = RoomSelected.Get();
    ItemDollHouse* spot = room ? room->ItemSelected.Get() : nullptr;
    if (!spot) return;
    // Each spot has one record, overwritten in place or appended. The lookup uses
    // IndexRoomSelected while the new record takes its room from RoomSelected, so both must name
    // the same room when this runs.
    SaveItemDataDollHouse record{spot->id(), idSprite, room->indexRoom()};
    auto& records = ListDataConfigs.ListDataToJson;
    auto it = std::find_if(records.begin(), records.end(), [&](const SaveItemDataDollHouse& r) {
        return r.Id == record.Id && r.IdRoom == IndexRoomSelected;
    });
    if (it != records.end()) *it = record;
    else records.push_back(record);
    SaveToJson();
}

void DollHouseController::ResetDataRoom() {
    RoomController* room = RoomSelected.Get();
    // RouteTap passes over locked spots, so taps reach the rooms again once the items are locked.
    if (room) room->LockItemInRoom(true);
    // True means the overview: HoldPictures then holds the whole house, and the panel's hiding of
    // sprites ends.
    isClickRoom = true;
    if (UIManager* ui = UIManager::Instance())
        if (GameObject* back = ui->btnBack()) back->SetActive(true);
    // The spot's animation is stopped before RoomSelected is cleared, as the room is the only way
    // to it here.
    if (room) {
        if (ItemDollHouse* s = room->ItemSelected.Get()) s->SetActiveAnim(false);
        room->ItemSelected = nullptr;
    }
    RoomSelected = nullptr;
}

// ---------------------------------------------------------------- camera, panel, taps

Camera* DollHouseController::HouseCamera() const {
    // Prefers the camera registered by Start and falls back to the scene's own, so it also works
    // without a camera controller.
    CameraController* cc = CameraController::Instance();
    Camera* cam = cc ? cc->Cam_DollHouse.Get() : nullptr;
    return cam ? cam : _camera.Get();
}

// Returns the first entry for the room, or null if none is listed. The pointer leads into
// ListDataMoveCamera and lasts only while that list is unchanged.
const DataMoveCamera* DollHouseController::MoveCameraFor(int index) const {
    for (const DataMoveCamera& m : ListDataMoveCamera)
        if (m.IndexRoom == index) return &m;
    return nullptr;
}

void DollHouseController::MoveCamera(Vec3 localPosition, float size) {
    Camera* cam = HouseCamera();
    if (!cam) return;
    // Size and position are tweened on separate targets, the camera and its transform, so both are
    // stopped; otherwise an earlier move would pull against the new one.
    Tweens::Kill(cam->transform());
    Tweens::Kill(cam);
    // The tween outlives this call, so its callbacks check a reference and do nothing once the
    // camera is gone.
    Ref<Camera> ref(cam);
    Tweens::To<float>(
        cam,
        [ref] {
            Camera* c = ref.Get();
            return c ? c->orthographicSize() : kOverviewSize;
        },
        [ref](float v) {
            if (Camera* c = ref.Get()) c->SetOrthographicSize(v);
        },
        size, 1.0f);
    Tweens::LocalMove(cam->transform(), localPosition, 1.0f);
}

// With a HUD this brings the panel up if it is not there yet, so calling it is more than a lookup.
DollHouseScene* DollHouseController::Panel() const {
    UIManager* ui = UIManager::Instance();
    // Without a HUD (a bare world) the panel is whichever one is up.
    if (!ui) return world().FindObjectOfType<DollHouseScene>();
    if (!ui->DollHouseScene) ui->ShowDollHouseScene();
    return dynamic_cast<DollHouseScene*>(ui->DollHouseScene.Get());
}

bool DollHouseController::IsOpen() const {
    return _open;
}

void DollHouseController::HoldPictures() {
    // Held once the camera has come to rest: by then each picture has been drawn and decoded
    // at the size it is seen at, and the hold keeps it so (held at once, the pictures not yet
    // drawn, a panel's variants among them, would be decoded whole). The overview holds the
    // whole house; a room open holds itself and the panel, and the rooms it hides give their
    // memory back, to come back at their size as the camera draws back out.
    RoomController* open = isClickRoom ? nullptr : RoomSelected.Get();
    // Opening or leaving a room changes what must be held, so the countdown starts again.
    if (open != _heldRoom.Get()) {
        _heldRoom = open;
        _holdAfter = 2;
    }
    // Zero means the hold is already made or none is wanted; above zero, one step is taken per
    // call.
    if (_holdAfter <= 0 || --_holdAfter > 0) return;
    CameraController* cc = CameraController::Instance();
    Camera* main = cc ? cc->MainCam.Get() : nullptr;
    Camera* cam = HouseCamera();
    const bool moving = (main && Tweens::IsTweening(main->transform())) ||
                        (cam && (Tweens::IsTweening(cam->transform()) || Tweens::IsTweening(cam)));
    if (moving) {
        // Makes the next call count down to 0 and test again, so it is retried every frame until
        // the camera rests.
        _holdAfter = 1;
        return;
    }
    DollHouseScene* panel = nullptr;
    // Reads the HUD's field directly instead of calling Panel, which would create the panel.
    if (UIManager* ui = UIManager::Instance()) panel = dynamic_cast<DollHouseScene*>(ui->DollHouseScene.Get());
    // The condition handed to Hold can be asked later, so it goes through a reference and answers
    // false once this controller is gone.
    Ref<DollHouseController> self(this);
    _pictures.Hold(this, {open ? open->gameObject() : gameObject(), panel ? panel->gameObject() : nullptr}, [self] {
        DollHouseController* h = self.Get();
        return h && h->IsOpen();
    });
}

void DollHouseController::Update() {
    GameManager* gm = GameManager::Instance();
    if (_open && gm && !gm->IsShowDollHouse) {
        // Leaving: the house goes at once and gives its pictures back, so the home gliding
        // back in never shares the memory with it.
        _open = false;
        _holdAfter = 0;
        _heldRoom = nullptr;
        _pictures.Close();
        CoverHome(false);
        ShowHouse(false);
        ScreenPictures::Closed(gameObject());
    }
    if (_open) HoldPictures();
    // Also runs in the frame the house closes: with _open false it restores whatever the panel had
    // hidden.
    SkipWhatThePanelHides();
    Input* in = InputService::Of(world());
    if (!in || !in->GetMouseButtonUp(0)) return;
    // Without a game manager, taps are still routed.
    if (gm && !gm->IsShowDollHouse) return;
    RouteTap();
}

// Stops drawing the house sprites, or the parts of them, that lie behind the panel's opaque sheet
// while a room is open and the cameras are still. The work is done once per rest, and
// ShowWhatThePanelHid undoes it as soon as any condition fails.
void DollHouseController::SkipWhatThePanelHides() {
    UIManager* ui = UIManager::Instance();
    auto* panel = ui ? dynamic_cast<DollHouseScene*>(ui->DollHouseScene.Get()) : nullptr;
    Camera* cam = HouseCamera();
    CameraController* cc = CameraController::Instance();
    Camera* main = cc ? cc->MainCam.Get() : nullptr;
    RoomController* open = RoomSelected.Get();
    GameObject* house = _house.Get();
    Rect sheet;
    const bool resting = _open && !isClickRoom && open && house && cam && panel && panel->OpaqueSheetRect(&sheet) &&
                         !Tweens::IsTweening(cam->transform()) && !Tweens::IsTweening(cam) &&
                         !(main && Tweens::IsTweening(main->transform()));
    if (!resting) return ShowWhatThePanelHid();
    if (_panelLooked) return;
    _panelLooked = true;
    const float w = static_cast<float>(cam->pixelWidth()), h = static_cast<float>(cam->pixelHeight());
    for (SpriteRenderer* sr : house->GetComponentsInChildren<SpriteRenderer>()) {
        // The open room is left whole. Renderers already off are not recorded, so restoring never
        // turns on something that was hidden for another reason.
        if (!sr->enabled() || sr->transform()->IsChildOf(open->transform())) continue;
        Vec3 c[4];
        if (!sr->GetWorldCorners(c)) continue;
        // Starts with an inverted box that the four corners then widen to the sprite's bounds on
        // the screen, where y grows downwards.
        float x0 = w, y0 = h, x1 = 0, y1 = 0;
        for (const Vec3& p : c) {
            const Vec3 s = cam->WorldToScreenPoint(p);
            x0 = std::min(x0, s.x);
            y0 = std::min(y0, s.y);
            x1 = std::max(x1, s.x);
            y1 = std::max(y1, s.y);
        }
        // What is off the screen is not drawn anyway; a pixel spare for the edges' filtering.
        x0 = std::max(x0 - 1, 0.0f), y0 = std::max(y0 - 1, 0.0f), x1 = std::min(x1 + 1, w), y1 = std::min(y1 + 1, h);
        if (x1 <= x0 || y1 <= y0) continue;
        // Only a sprite inside the sheet's width, with its lower edge on the sheet, can be hidden.
        // One that sticks out at the sides or below stays as it is.
        if (x0 < sheet.x || x1 > sheet.x + sheet.width || y1 <= sheet.y || y1 > sheet.y + sheet.height) continue;
        // The top edge is on the sheet too, so the whole sprite is covered and its renderer is
        // turned off.
        if (y0 >= sheet.y) {
            sr->SetEnabled(false);
            _behindPanel.push_back({sr, nullptr, nullptr});
            continue;
        }
        // Across the sheet's top edge: the rows below it are hidden. The house stands square
        // to its camera, so the picture's rows run along the screen's.
        const std::shared_ptr<Sprite> whole = sr->sprite();  // a copy: the renderer's changes below
        // With flipY the picture's lowest rows are not at the bottom of the screen, so the row
        // count below would cut the wrong end.
        if (!whole || sr->flipY()) continue;
        const float bottom = cam->WorldToScreenPoint(c[0]).y, top = cam->WorldToScreenPoint(c[1]).y;
        // Skips sprites that are upside down or at most a pixel high, which also keeps the
        // division below away from zero.
        if (!(bottom - top > 1)) continue;
        const PixelRect& r = whole->Rect();
        // Turns the covered share of the height into picture rows, less one for the edge. A sprite
        // from 200 to 600 on the screen with the sheet's top at 500 and 800 rows gives 100 / 400 *
        // 800 = 200, so 199 rows are cut.
        const float hidden = std::floor((bottom - sheet.y) / (bottom - top) * r.height) - 1;
        if (hidden < 1) continue;
        std::vector<PixelRect> pieces = whole->Pieces();
        // A sprite without pieces is treated as one piece covering its full rectangle.
        if (pieces.empty()) pieces.push_back({0, 0, r.width, r.height});
        for (PixelRect& p : pieces) {
            // Piece rows count from the bottom, so a piece starts no lower than the cut. With 199
            // rows hidden, one at 100 with height 300 becomes 199 with height 201, and one wholly
            // below ends with height 0.
            const float y = std::max(p.y, hidden);
            p.height = std::max(0.0f, p.y + p.height - y);
            p.y = y;
        }
        // Texture, rectangle, pivot and scale are the original's, so the cut sprite stays in the
        // same place and only its pieces differ.
        auto cut =
            std::make_shared<Sprite>(whole->GetTexture(), r, whole->Pivot(), whole->PixelsPerUnit(), whole->Name());
        cut->SetPieces(std::move(pieces));
        if (cut->Pieces().empty()) {  // what it shows is all below the edge
            sr->SetEnabled(false);
            _behindPanel.push_back({sr, nullptr, nullptr});
            continue;
        }
        sr->SetSprite(cut);
        // Both sprites are kept: whole to put back, cut to tell whether the renderer still shows
        // what was set here.
        _behindPanel.push_back({sr, whole, cut});
    }
}

void DollHouseController::ShowWhatThePanelHid() {
    // Lets the next rest look again, since another room or panel may cover different sprites.
    _panelLooked = false;
    for (const BehindPanel& b : _behindPanel) {
        SpriteRenderer* sr = b.renderer.Get();
        if (!sr) continue;
        // An entry without a cut sprite was turned off entirely. A cut one gets its original back
        // only if it still shows the cut, so furniture changed in the meantime is not overwritten.
        if (!b.cut) sr->SetEnabled(true);
        else if (sr->sprite() == b.cut) sr->SetSprite(b.whole);
    }
    _behindPanel.clear();
}

// Sends a tap to the nearest unlocked spot, or failing that to the nearest room. Open pop-ups and
// interface elements under the pointer take precedence, and the tap then goes no further.
void DollHouseController::RouteTap() {
    UiHooks* ui = world().services().Find<UiHooks>();
    if (ui && ui->IsPopupShowing()) return;
    if (Utils::IsOverUI(world())) return;
    Camera* cam = HouseCamera();
    Input* in = InputService::Of(world());
    if (!cam || !in) return;
    ScreenPoint p = in->MousePosition();
    // The mask has a single bit, this object's layer, so colliders on other layers are not hit;
    // the ray ends at 500 units.
    auto hits = Physics::RaycastAll(world(), cam->ScreenPointToRay({p.x, p.y}), 500.0f,
                                    1u << static_cast<unsigned>(gameObject()->layer()));
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    // Spots are searched through all hits before any room, so a spot wins even when a room's
    // collider lies in front of it.
    for (const RaycastHit& h : hits) {
        if (!h.gameObject) continue;
        if (ItemDollHouse* s = h.gameObject->GetComponent<ItemDollHouse>(); s && !s->isLock) {
            s->OnTap();
            return;
        }
    }
    for (const RaycastHit& h : hits) {
        if (!h.gameObject) continue;
        if (RoomController* r = h.gameObject->GetComponent<RoomController>()) {
            r->OnCLickRoom();
            return;
        }
    }
}

void DollHouseController::RegisterType() {
    // Binds the scene's setup data to field names. Running state such as _open and RoomSelected is
    // not registered here.
    TypeBuilder<DataMoveCamera>("DataMoveCamera")
        .Field("IndexRoom", &DataMoveCamera::IndexRoom)
        .Field("FOV", &DataMoveCamera::FOV)
        .Field("PosMoveCamera", &DataMoveCamera::PosMoveCamera);
    TypeBuilder<DollHouseController>("DollHouseController")
        .Field("ListDataMoveCamera", &DollHouseController::ListDataMoveCamera)
        .Field("ListRoom", &DollHouseController::ListRoom)
        .Field("_tut", &DollHouseController::_tut)
        .Field("_camera", &DollHouseController::_camera)
        .Field("_house", &DollHouseController::_house);
}

}  // namespace pd::game
