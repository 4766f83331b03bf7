#pragma once
// Draws the phone's ad and consent surfaces above everything, in screen pixels, from the
// local services' state: the full-screen test ad with its countdown and close control, the
// banner strip, the medium-rectangle boxes and the consent form. Taps go back to the
// services (close, click, accept, decline).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace pd {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace pd

namespace pd::platform {

class AdOverlay : public Component {
    PD_COMPONENT(AdOverlay)
public:
    // Above every game canvas.
    static constexpr int kSortingOrder = 32000;
    // The interface overlay layer: touches here count as over the interface.
    static constexpr int kLayer = 11;

    // What is up, for tests and the scene dump.
    bool fullScreenVisible() const;
    bool bannerVisible() const;
    int mrecVisibleCount() const;
    bool consentVisible() const;
    Button* closeButton() const;
    Text* countdownText() const;
    Button* acceptButton() const;
    Button* declineButton() const;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    GameObject* Node(GameObject* parent, const char* name);
    RectTransform* Place(GameObject* go, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 pos, Vec2 size);
    Image* AddImage(GameObject* go, Color c, bool raycast = true);
    Text* AddText(GameObject* parent, const char* name, int size, Color c, int alignment);
    Button* AddButton(GameObject* go, Image* target);
    void BuildFullScreen(GameObject* root);
    void BuildBanner(GameObject* root);
    void BuildConsent(GameObject* root);
    // One answer of the consent form: its button, labelled, answering accept or decline.
    Button* AddAnswer(GameObject* panel, const char* label, Color face, Color ink, bool accept);
    GameObject* MakeMrecBox(GameObject* root);
    void Layout(int width, int height);
    void Sync();

    Ref<GameObject> root_, fullScreen_, banner_, consent_;
    Ref<Text> kind_, network_, countdown_, closeLabel_, bannerLabel_;
    Ref<Button> close_, adBody_, bannerButton_, accept_, decline_;
    Ref<Image> closeImage_;
    std::vector<Ref<GameObject>> mrecBoxes_;
    int layoutW_ = 0, layoutH_ = 0;
};

}  // namespace pd::platform
