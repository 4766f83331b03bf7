#pragma once
// The story mode's hub, as far as dressing needs it: the doll being dressed, the book and
// the hand, and the photograph hand-over. Until the chapter flow joins, Start opens the
// dressing screen (doll, book with four sets, the hand).
#include "game/dressup/ModelController.h"
#include "game/dressup/HandController.h"
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/core/Singleton.h"
#include "game/core/StoryHooks.h"
#include "game/dressup/DressupServices.h"

namespace pd {
class RenderTexture;
}

namespace pd::game {

class BookController;
class HandController;
class ModelController;

class GameController : public Singleton<GameController>, public DollOwner, public StoryHooks {
    PD_COMPONENT(GameController)
public:
    ModelController* CurrentModel() const { return _currentModel.Get(); }
    void SetCurrentModel(ModelController* model) { _currentModel = model; }
    ModelController* GetCurrentModel() const override { return CurrentModel(); }

    // The doll's photograph is ready (its camera's target).
    void SetModelScreenShot(std::shared_ptr<RenderTexture> texture) override;
    const std::shared_ptr<RenderTexture>& lastScreenShot() const { return _lastScreenShot; }
    void CompleteScriptedEvent() override {}
    void ShowSelectModel() override {}

    // Makes the doll from "Dolls/<id>" at (0, 15, 0), scale 1.2, attached to the book.
    ModelController* CreateModel(const std::string& dollTemplate);
    // The dressing screen: a doll, the book filled with the given set templates, the hand on.
    void OpenDressing();

    static void RegisterType();

    // ---- authored
    Ref<BookController> _fashionBook;
    Ref<HandController> _hand;
    std::vector<std::string> _dollTemplates{"Dolls/doll01", "Dolls/doll02", "Dolls/doll03", "Dolls/doll04"};
    std::vector<std::string> _dressingSets;
    bool _openDressingOnStart = false;

protected:
    void Start() override;
    // Until the chapter flow joins: a tap on the book's continue button takes the photograph.
    void Update() override;

private:
    Ref<ModelController> _currentModel;
    std::shared_ptr<RenderTexture> _lastScreenShot;
};

}  // namespace pd::game
