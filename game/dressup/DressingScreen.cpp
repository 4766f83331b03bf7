#include "game/dressup/DressingScreen.h"

#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/dressup/BookController.h"
#include "game/dressup/GameController.h"
#include "game/dressup/HandController.h"

namespace pd::game {

void DressingScreen::Ensure(GameController& gc) {
    World* w = &gc.world();
    if (!gc._fashionBook || !gc._hand) {
        // A scene that does not hold the screen (a test, a bare world) gets it from its template.
        BookController* book = w->FindObjectOfType<BookController>();
        if (!book) {
            std::string err;
            GameObject* screen = Resources::Instantiate(*w, kTemplate, nullptr, &err);
            if (!screen) {
                Log::Error("Dressing screen: " + std::string(kTemplate) + ": " + err);
                return;
            }
            screen->SetName("DressingScreen");
            book = screen->GetComponentInChildren<BookController>();
        }
        if (book) {
            if (!gc._fashionBook) gc._fashionBook = book;
            if (!gc._hand) gc._hand = book->_hand;
        }
    }
    if (gc._dressingSets.empty())
        gc._dressingSets = {"ItemSets/School", "ItemSets/Beach", "ItemSets/Princess", "ItemSets/Winter"};
}

}  // namespace pd::game
