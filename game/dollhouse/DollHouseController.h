#pragma once
// The doll house's state: which variant stands on each spot, which rooms show a doll
// photograph (at most three; a fourth takes the oldest down), which room and spot are being
// furnished, and the two files that keep the furniture and the photographs across launches.
// It also routes taps on the house to its rooms and spots.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/core/ScreenPictures.h"
#include "game/core/Singleton.h"
#include "game/core/hooks/DollHouseHooks.h"
#include "game/dollhouse/DollHouseData.h"
#include "game/dollhouse/DollHouseItems.h"

namespace pd {
class Camera;
class Sprite;
class SpriteRenderer;
}  // namespace pd

namespace pd::game {

class DollHouseScene;

class DollHouseController : public Singleton<DollHouseController>, public DollHouseHooks {
    PD_COMPONENT(DollHouseController)
public:
    static constexpr int kMaxPhotographs = 3;

    DollHouseController() = default;

    // ---- persistence (first frame)
    void LoadFromJson();
    void LoadDollDataFromJson();
    void SaveToJson();
    void SaveToJsonListDoll();

    // ---- DollHouseHooks
    void UnlockIndexRoom(int index) override;
    void UnlockRoom() override;
    void ActiveTut(bool isActive) override;
    void InitData() override;
    std::optional<int> RoomOpenLevel(int index) const override;
    void SetDollInRoom(int room, std::shared_ptr<Sprite> photo) override;
    void ScaleItemWWhenClick(const std::string& catalog) override;

    // ---- photographs and spots
    void SetSpriteDollInRoom();
    void CheckSetAnimItem(ItemDollHouse* item, int index);
    void UpdateItem(const ItemDollHouseRef& itemSO);
    void ResetDataRoom();
    // Keeps the record of the selected room's selected spot showing variant idSprite
    // (replacing that spot's record) and saves the file.
    void SaveDataItem(int idSprite);

    // A room, or null outside the list.
    RoomController* Room(int index) const;
    int RoomCount() const { return static_cast<int>(ListRoom.size()); }
    Camera* HouseCamera() const;
    // The camera framing of a room, or null.
    const DataMoveCamera* MoveCameraFor(int index) const;
    // The house camera glides to that local position and orthographic size over 1 s (a room
    // opened, or the overview back).
    void MoveCamera(Vec3 localPosition, float size);
    static constexpr Vec3 kOverviewCamera{0, -5, -10};
    static constexpr float kOverviewSize = 30;
    // The furnishing panel, made on first use; null without a HUD.
    DollHouseScene* Panel() const;

    std::filesystem::path ConfigItemPath() const;
    std::filesystem::path ListDollPath() const;

    MyJson ListDataConfigs;
    DataDollInIndexRoom DataDollDataInRoom;
    std::vector<DataMoveCamera> ListDataMoveCamera;
    std::vector<Ref<RoomController>> ListRoom;
    int IndexRoomSelected = 0;
    Ref<RoomController> RoomSelected;
    bool isClickRoom = true;

    GameObject* tut() const { return _tut.Get(); }

    static void RegisterType();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The house is up: from the HUD's entry until the camera is back home.
    bool IsOpen() const;
    // The rooms exist on screen only while the house is up: off it they cost no drawing and
    // no tap or layout looks at them.
    void ShowHouse(bool isShown);
    void CoverHome(bool isCovered);
    void HoldPictures();
    // Tap on the house: the nearest open spot under the finger, else the room.
    void RouteTap();
    // While a room is open and the panel rests up, what of the other rooms lies behind its
    // opaque sheet is not drawn: a picture wholly behind it is turned off, one across its top
    // edge is drawn only above it (the same screen for less fill); all back as anything moves.
    void SkipWhatThePanelHides();
    void ShowWhatThePanelHid();
    // The list keeps the rooms whose photograph key is set, and the count follows it.
    void ReconcilePhotographs();
    void ReportSaveFailure(const std::string& error);
    Ref<GameObject> _tut;
    Ref<Camera> _camera;     // the house's own camera, handed to the camera controller
    Ref<GameObject> _house;  // the rooms and roof
    ScreenPictures _pictures;
    struct BehindPanel {
        Ref<SpriteRenderer> renderer;
        std::shared_ptr<Sprite> whole, cut;  // cut: null when turned off
    };
    std::vector<BehindPanel> _behindPanel;
    bool _panelLooked = false;  // the panel's resting place has been looked behind
    // Frames until the house's pictures are held; 0: held, or closed.
    int _holdAfter = 0;
    // The room whose pictures alone are held while it is open; null: the whole house.
    Ref<RoomController> _heldRoom;
    bool _open = false;
    bool _loaded = false;
};

}  // namespace pd::game
