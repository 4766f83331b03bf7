#pragma once
// One paper card of the doll selection, holding a doll among its children. It drops in,
// drifts with the row, and when chosen tears open to let its doll step out.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/dressup/ModelController.h"

namespace pd {
class Animator;
class BoxCollider;
class GameObject;
}  // namespace pd

namespace pd::game {

class ModelController;
class SelectModel;

class PaperTear : public Component {
    PD_COMPONENT(PaperTear)
public:
    static constexpr float kDropFrom = 30.0f;
    static constexpr float kDropTime = 0.5f;
    static constexpr float kDropStagger = 0.2f;
    static constexpr const char* kTearState = "PaperTear";
    // The tear animation's end event.
    static constexpr const char* kTearEndEvent = "OnCompleteTear";

    int Index() const { return _index; }
    // Chosen: to the centre at 1.5x; not chosen: falls out of view.
    void OnSelected(bool isSelected);
    // Lets the doll out of the card and plays the tear.
    void PlayAnimation();
    ModelController* GetModel() const { return _model.Get(); }
    void OnCompleteTear();

    bool ShowTutDue() const { return _isShowTut; }
    void SetShowTutDue(bool due) { _isShowTut = due; }

    static void RegisterType();

    // ---- authored
    int _index = 0;
    Ref<SelectModel> _selectModel;
    Ref<GameObject> _bg;
    Ref<Animator> _animator;
    bool IsMove = false;

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    Ref<BoxCollider> _collider;
    Ref<ModelController> _model;
    bool _isShowTut = true;
    int _listener = 0;
};

}  // namespace pd::game
