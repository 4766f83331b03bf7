#include "game/story/GameController.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/Configs.h"
#include "game/core/GameManager.h"
#include "game/core/UiHooks.h"
#include "game/core/UserData.h"
#include "game/dressup/BookController.h"
#include "game/dressup/DressingScreen.h"
#include "game/dressup/HandController.h"
#include "game/dressup/ModelController.h"
#include "game/dressup/ObjectsManager.h"

namespace pd::game {

void GameController::Start() {
    if (_openDressingOnStart) OpenDressing();
}

void GameController::SetModelScreenShot(std::shared_ptr<RenderTexture> texture) {
    _lastScreenShot = std::move(texture);
}

ModelController* GameController::CreateModel(const std::string& dollTemplate) {
    std::string err;
    GameObject* doll = Resources::Instantiate(dollTemplate, nullptr, &err);
    if (!doll) {
        Log::Error("Doll: " + dollTemplate + ": " + err);
        return nullptr;
    }
    doll->transform()->SetPosition({0, 15, 0});
    doll->transform()->SetLocalScale({Configs::MODEL_SCALE, Configs::MODEL_SCALE, Configs::MODEL_SCALE});
    ModelController* model = doll->GetComponent<ModelController>();
    if (!model) model = doll->AddComponent<ModelController>();
    if (model->slotsData().size() < static_cast<size_t>(ModelController::kSlotCount)) model->SetupSlotsFromChildren();
    model->SetupBook(_fashionBook.Get());
    _currentModel = model;
    return model;
}

void GameController::Update() {
    if (!_openDressingOnStart) return;
    Input* input = InputService::Current();
    Camera* cam = Camera::main();
    BookController* book = _fashionBook.Get();
    ModelController* model = _currentModel.Get();
    if (!input || !cam || !book || !model || !input->GetMouseButtonDown(0)) return;
    CanvasGroup* next = book->_btnNext.Get();
    if (!next || !next->gameObject()->activeInHierarchy()) return;
    ScreenPoint p = input->MousePosition();
    auto hit = Physics::Raycast(cam->ScreenPointToRay({p.x, p.y}), 200.0f, 1u << Configs::LAYER_2D);
    if (hit && hit->gameObject == next->gameObject()) model->GetScreenShot();
}

void GameController::OpenDressing() {
    DressingScreen::Ensure(_fashionBook, _hand);
    if (_dressingSets.empty()) _dressingSets = {"ItemSets/School", "ItemSets/Beach", "ItemSets/Princess", "ItemSets/Winter"};
    // As in a chapter: the home buttons make way for the book; coins show for purchases.
    if (GameManager* gm = GameManager::Instance()) {
        if (UiHooks* ui = gm->UI()) {
            ui->SetActiveButtonDaily(false);
            ui->SetActiveBtnBuildHome(false);
            ui->EnableTextCoin(true);
            ui->EnableSetting(true);
        }
    }
    if (ObjectsManager* om = ObjectsManager::Instance()) om->RandomizeHandTexture();
    if (!_currentModel) {
        int index = UserData::ModelIndex();
        if (index < 0 || index >= static_cast<int>(_dollTemplates.size())) index = 0;
        if (!_dollTemplates.empty()) CreateModel(_dollTemplates[static_cast<size_t>(index)]);
    }
    if (BookController* book = _fashionBook.Get()) book->InitBookContent(_dressingSets, true, false);
}

void GameController::RegisterType() {
    if (TypeRegistry::Get().Find("GameController")) return;
    TypeBuilder<GameController>("GameController")
        .Field("_fashionBook", &GameController::_fashionBook)
        .Field("_hand", &GameController::_hand)
        .Field("_dollTemplates", &GameController::_dollTemplates)
        .Field("_dressingSets", &GameController::_dressingSets)
        .Field("_openDressingOnStart", &GameController::_openDressingOnStart);
}

}  // namespace pd::game
