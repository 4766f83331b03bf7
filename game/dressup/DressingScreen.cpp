#include "game/dressup/DressingScreen.h"

#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/dressup/BookController.h"
#include "game/dressup/HandController.h"

namespace pd::game {

void DressingScreen::Ensure(World& w, Ref<BookController>& fashionBook, Ref<HandController>& hand) {
    if (fashionBook && hand) return;
    // A scene that does not hold the screen (a test, a bare world) gets it from its template.
    BookController* book = w.FindObjectOfType<BookController>();
    if (!book) {
        std::string err;
        GameObject* screen = Resources::Instantiate(w, kTemplate, nullptr, &err);
        if (!screen) {
            Log::Error("Dressing screen: " + std::string(kTemplate) + ": " + err);
            return;
        }
        screen->SetName("DressingScreen");
        book = screen->GetComponentInChildren<BookController>();
    }
    if (!book) return;
    if (!fashionBook) fashionBook = book;
    if (!hand) hand = book->_hand;
}

}  // namespace pd::game
