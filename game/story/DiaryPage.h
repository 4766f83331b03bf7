#pragma once
// One page of the diary, authored inside its chapter: the left page carries the chapter's
// picture, the right one the lines the diary hand writes while the narration plays. Each page
// renders itself into a texture that the turning page shows.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace pd {
class Camera;
class Canvas;
class GameObject;
class RenderTexture;
class Sprite;
class Transform;
}  // namespace pd

namespace pd::game {

class DiaryController;
class FillText;

class DiaryPage : public Component {
    PD_COMPONENT(DiaryPage)
public:
    // The largest page picture; it is made at the size the diary shows it, in this shape.
    static constexpr int kTextureWidth = 1252;
    static constexpr int kTextureHeight = 1868;
    static constexpr int kTextureDepth = 0;  // drawn in sorted order, nothing tests depth
    static constexpr float kMoveToLine = 0.5f;

    DiaryPage() = default;
    DiaryPage(const DiaryPage& o);

    // Narration and writing of the lines, one after another (the right page).
    void StartShowText();
    // Re-renders the page texture (a timed sequence over two frame ends). Only the turning
    // page shows it, so it is drawn just before a turn, not when the page is made.
    void UpdateTexture();
    // Gives the picture's memory back once the turn that showed it is over; it reads as
    // holding no pixels until UpdateTexture draws it again.
    void ReleaseTexture();
    // Drawn and not released since (a turn may show it).
    bool TextureReady() const;
    // Has a camera and is in the scene, and its picture is not ready: UpdateTexture draws it.
    bool NeedsDrawing() const;
    const std::shared_ptr<RenderTexture>& Texture() const { return _texture; }
    void AttachDiary(DiaryController* controller);
    // Picks the lines of the current language and shows only its holder.
    void ChangeLanguageData();
    // A finished chapter's page: every line of every language stands written.
    void ShowWritten();
    // Pins the doll's photograph of the chapter on the picture page, as a snapshot.
    void PinPhotograph(std::shared_ptr<Sprite> photo);
    GameObject* Photograph() const { return _photograph.Get(); }

    const std::vector<Ref<FillText>>& Lines() const { return _allDiaryText; }
    int CurrentText() const { return _currentText; }

    static void RegisterType();

    // ---- authored
    Ref<Camera> _camera;
    Ref<Canvas> _canvas;
    std::vector<Ref<FillText>> _allText;
    // Narration clip paths, one per language (LanguageId order).
    std::vector<std::string> _audioData;
    std::vector<Ref<GameObject>> _diaryTextDataHolder;

protected:
    void Awake() override;
    // The page picture's size: as many pixels as the page covers on the screen.
    void PictureSize(int* width, int* height) const;
    void OnDestroy() override;

private:
    Routine RenderPage();
    void NextLine();
    void WriteLine(FillText* line);
    Routine WaitNarration();

    std::shared_ptr<pd::RenderTexture> _texture;
    int _currentText = 0;
    Ref<DiaryController> _controller;
    std::vector<Ref<FillText>> _allDiaryText;
    Ref<GameObject> _photograph;
};

}  // namespace pd::game
