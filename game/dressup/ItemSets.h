#pragma once
// One page of the fashion book: a group of items with its title and the capture camera that
// renders the page picture shown while a page turns.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/core/ScreenPictures.h"

namespace pd {
class Camera;
class GameObject;
class RenderTexture;
}  // namespace pd

namespace pd::game {

class ItemWearable;

class ItemSets : public Component {
    PD_COMPONENT(ItemSets)
public:
    // The largest page picture; it is made at the size the book shows it, in this shape.
    static constexpr int kTextureWidth = 1252;
    static constexpr int kTextureHeight = 1868;
    static constexpr int kTextureDepth = 0;  // drawn in sorted order, nothing tests depth

    void InitSet();
    void UpdateTexture();
    void GenerateTexture();
    std::vector<ItemWearable*> GetAllItem() const;
    void DiscardSet();
    void GenerateData();

    const std::string& CatalogName() const { return _catalogName; }
    // The title shown on the page's name tag in that language (LanguageId order).
    const std::string& DisplayName(int languageId) const;
    bool IsHalfSet() const { return _isHalfSet; }
    const std::string& OtherSet() const { return _otherSets; }
    const std::shared_ptr<RenderTexture>& Texture() const { return _texture; }
    Vec3 restPosition() const { return _position; }
    // Page pictures rendered so far (each one a single camera render).
    int captureCount() const { return _captureCount; }

    static void RegisterType();

    // ---- authored
    std::string _catalogName;
    Ref<GameObject> _content;
    Ref<Camera> _camera;
    bool _isHalfSet = false;
    std::string _otherSets;
    std::vector<std::string> _displayName;

protected:
    // The page picture is shown only by the book's turning page: a set whose book is put
    // away gives the picture's memory back, and draws it again when the book comes back.
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine GenerateTextureRoutine();
    Routine RedrawAfterRelease();
    // While the set lies open in the book, the pictures its page is made from stay in
    // memory: a put-on or take-off draws the page again, and fetching them back then would
    // stall that frame.
    void KeepPictures();
    // Pixels the page picture needs: the capture camera's view as large as the main
    // camera shows it on the screen (at most kTextureWidth x kTextureHeight).
    void PictureSize(int* width, int* height) const;
    std::shared_ptr<RenderTexture> _texture;
    Vec3 _position;
    int _captureCount = 0;
    ScreenPictures _pictures;  // what its page is made from, while the book shows it
};

}  // namespace pd::game
