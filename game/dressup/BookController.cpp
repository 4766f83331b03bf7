/*
 * Keeps a ring of item sets under _contents and lends two at a time to the page parents, so
 * turning a page means moving two ring indices while a flip hides the swap. InitBookContent
 * refills the ring and loads both pages; ShowBook slides the book up, and the end of that slide
 * opens it to touches. Update then polls the pointer and passes a press to an item or a long
 * enough swipe to ChangePage. Interactable gates this path and stays false while the book hides or
 * a leaf turns. Delayed callbacks hold a Ref and recheck it, because the book may be gone by then.
 */
#include "game/dressup/BookController.h"
#include "game/core/hooks/AdsHooks.h"
#include "game/core/hooks/UiHooks.h"

#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "game/core/Utils.h"
#include "game/dressup/DressupServices.h"
#include "game/dressup/FlipMechanic.h"
#include "game/dressup/HandController.h"
#include "game/dressup/ItemSets.h"
#include "game/dressup/ItemWearable.h"
#include "game/dressup/ModelController.h"
#include "game/dressup/ObjectsManager.h"
#include "game/localization/LanguageEvent.h"
#include "game/story_base/ChatBox.h"
#include "game/story_base/TutorialHand.h"

namespace pd::game {

void BookController::Awake() {
    _cam = Camera::main(world());
    _listSet.clear();
    Interactable = false;
    if (GameObject* s = _tutSwipe.Get()) s->SetActive(false);
    if (GameObject* g = _goal.Get()) g->SetActive(false);
}

// The Connected test keeps a second enable from stacking another listener; OnDisable drops the
// connection, so a hidden book does not react.
void BookController::OnEnable() {
    // A language switch in the settings (open over the book) renames the pages at once.
    if (!_langListener.Connected() && world().FindObjectOfType<LanguageEvent>()) {
        _langListener = LanguageEvent::OnChange(this, [this] {
            for (int p = 0; p < 2; ++p)
                if (ItemSets* s = currentPage(p)) SetNameTag(p, s->DisplayName(UserData::LanguageId()));
        });
    }
}

void BookController::OnDisable() {
    _langListener.Disconnect();
}

// The book's slide and the flip are tweens on different targets, so each is killed by its own.
void BookController::OnDestroy() {
    Tweens::Kill(transform());
    if (FlipMechanic* f = _flipMechanic.Get()) Tweens::Kill(f);
}

ItemSets* BookController::currentPage(int p) const {
    // The mask maps every p to 0 or 1, so the array access stays in range: 2 reads page 0 and -1
    // reads page 1.
    return _currentPage[static_cast<size_t>(p & 1)].Get();
}
ChatBox* BookController::chatBox() const {
    return _chatBox.Get();
}

ModelController* BookController::GetModel() const {
    HandController* h = _hand.Get();
    return h ? h->GetModel() : nullptr;
}

bool BookController::Blocked() const {
    return PointerBlocked(world());
}

Vec2 BookController::PointerPos() const {
    Input* in = InputService::Of(world());
    if (!in) return {};
    ScreenPoint p = in->MousePosition();
    return {p.x, p.y};
}

// ---- building

void BookController::InitBookContent(const std::vector<std::string>& templatePaths, bool isShow, bool isBattle) {
    std::vector<ItemSets*> sets;
    for (const std::string& path : templatePaths) {
        std::string err;
        GameObject* t = Resources::LoadTemplate(world(), path, &err);
        ItemSets* s = t ? t->GetComponent<ItemSets>() : nullptr;
        if (!s) {
            Log::Error("Fashion book: " + path + ": " + (err.empty() ? "no ItemSets on the template" : err));
            continue;
        }
        sets.push_back(s);
    }
    InitBookContent(sets, isShow, isBattle);
}

void BookController::InitBookContent(const std::vector<ItemSets*>& orgSet, bool isShow, bool isBattle) {
    transform()->SetPosition(ORG_POSITION);
    // ShowBook only schedules the slide, with a one second delay, so the pages filled further down
    // are in place when its completion callback reads them.
    if (isShow) ShowBook(false);
    ResetBook();

    std::vector<ItemSets*> templates;
    for (ItemSets* s : orgSet)
        if (s) templates.push_back(s);
    if (ObjectsManager* om = ObjectsManager::Instance()) {
        const auto& collections = om->CollectionData();
        for (int slot = 0; slot < 3; ++slot) {
            // A saved choice outside the collection list, negative ones included, adds nothing for
            // that slot. The collections' sets go in after the caller's own.
            int choice = UserData::GetCollectionData(slot);
            if (choice < 0 || choice >= static_cast<int>(collections.size())) continue;
            const auto& data = collections[static_cast<size_t>(choice)];
            if (!data) continue;
            for (const std::string& path : data->_listItemSets) {
                GameObject* t = Resources::LoadTemplate(world(), path);
                if (ItemSets* s = t ? t->GetComponent<ItemSets>() : nullptr) templates.push_back(s);
                else Log::Error("Fashion book: collection set " + path + " not found");
            }
        }
    }

    World* w = &world();
    GameObject* contents = _contents.Get();
    for (size_t i = 0; i < templates.size() && contents; ++i) {
        // The book works on copies, so locks, parents and worn states change on them and the
        // loaded templates can be used again for the next book.
        GameObject* copy = w->Instantiate(templates[i]->gameObject(), contents->transform());
        copy->SetName(templates[i]->gameObject()->name());
        // Waiting sets lie 20 units apart, so the third one starts at x 40; LoadPage moves a set
        // to the local origin of its page.
        copy->transform()->SetLocalPosition({20.0f * static_cast<float>(i), 0, 0});
        auto* set = copy->GetComponent<ItemSets>();
        set->InitSet();
        _listSet.push_back(set);
    }
    // Shuffling has to come before the pages load, because the page indices point into this list.
    if (isBattle) Utils::Shuffle(_listSet);
    LoadPage(0);
    LoadPage(1);
    for (int p = 0; p < 2; ++p)
        if (ItemSets* s = currentPage(p)) SetNameTag(p, s->DisplayName(UserData::LanguageId()));
    // Zero worn items is below ITEM_REQUIRED, so a refilled book starts without its continue
    // button.
    CheckEnableContinue(0);
}

void BookController::ResetBook() {
    World* w = &world();
    for (auto& page : _currentPage) {
        // A set on show hangs under its page parent and not under _contents, so the sweep of
        // _contents below would miss it.
        if (ItemSets* s = page.Get()) w->Destroy(s->gameObject());
        page = nullptr;
    }
    _currentPageIndex = {0, 1};
    if (GameObject* c = _contents.Get())
        for (Transform* child : c->transform()->children()) w->Destroy(child->gameObject());
    _listSet.clear();
    _isDrag = false;
}

// Only sprites on direct children count, and the renderer is asked about their textures. An
// inactive book answers false at once.
bool BookController::OnScreen(int frames) const {
    const Renderer* r = Renderer::Of(world());
    if (!r || !gameObject()->activeInHierarchy()) return false;
    for (Transform* child : transform()->children())
        if (const SpriteRenderer* sr = child->gameObject()->GetComponent<SpriteRenderer>())
            if (const auto& sprite = sr->sprite(); sprite && sprite->GetTexture() && sr->isActiveAndEnabled() &&
                                                   r->ShownWithin(*sprite->GetTexture(), frames))
                return true;
    return false;
}

// Puts on page p the set that _currentPageIndex names, so the indices must be updated before the
// call. An index outside the list leaves the page empty: with a single set, the right page starts
// at index 1 and shows nothing.
void BookController::LoadPage(int p) {
    if (p < 0 || p > 1 || _pageParent.size() < 2) return;
    GameObject* parent = _pageParent[static_cast<size_t>(p)].Get();
    // Only a set still lying on this page goes home: with an odd ring the same set can move
    // straight from one page to the other.
    if (ItemSets* old = currentPage(p)) {
        GameObject* contents = _contents.Get();
        // With three sets, a forward turn from 0 and 1 leads to 2 and 0. Set 0 is put on the right
        // page first, so when the left page loads later the parent no longer matches and set 0
        // stays where it is.
        if (old->transform()->parent() == (parent ? parent->transform() : nullptr) && contents) {
            old->transform()->SetParent(contents->transform(), false);
            old->DiscardSet();
        }
    }
    // Cleared before the checks, so an early return leaves the page empty and not pointing at the
    // set just sent home.
    _currentPage[static_cast<size_t>(p)] = nullptr;
    int idx = _currentPageIndex[static_cast<size_t>(p)];
    if (idx < 0 || idx >= static_cast<int>(_listSet.size()) || !parent) return;
    ItemSets* set = _listSet[static_cast<size_t>(idx)].Get();
    if (!set) return;
    _currentPage[static_cast<size_t>(p)] = set;
    set->transform()->SetParent(parent->transform(), false);
    set->transform()->SetLocalPosition({0, 0, 0});
}

void BookController::SetNameTag(int i, const std::string& text) {
    if (i < static_cast<int>(_nameTagText.size()))
        if (Text* t = _nameTagText[static_cast<size_t>(i)].Get()) t->SetText(text);
}

// ---- showing and hiding

void BookController::ShowBook(bool isBackTrack) {
    gameObject()->SetActive(true);
    _isDrag = false;
    if (UiHooks* ui = world().services().Require<UiHooks>()) ui->EnableSetting(true);
    if (HandController* h = _hand.Get()) h->EnableHand();
    Ref<BookController> self = this;
    // After one second of delay and a 0.75 second slide, touches are accepted about 1.75 seconds
    // after the call.
    Tweens::MoveY(transform(), kShownY, 0.75f).SetDelay(1.0f).SetEase(Ease::InOutSine).OnComplete([self, isBackTrack] {
        auto* me = self.Get();
        if (!me) return;
        me->EnableGoal(true);
        if (ObjectsManager* om = ObjectsManager::Instance()) {
            // Entries of this list may be null, when a reference is unset or a slot has no default
            // item.
            CanvasGroup* next = me->_btnNext.Get();
            TutorialHand* pointer = me->_tutHand.Get();
            std::vector<const GameObject*> also{next ? next->gameObject() : nullptr, me->_tutDrag.Get(),
                                                me->_tutSwipe.Get(), pointer ? pointer->gameObject() : nullptr};
            // What the doll wears when a slot is emptied comes back on a take-off.
            if (DollOwner* owner = FindDollOwner(me->world()))
                if (ModelController* doll = owner->GetCurrentModel())
                    for (const SlotData& slot : doll->slotsData()) also.push_back(slot.DefaultItem());
            om->KeepPutOnReady(me->gameObject(), also);
            // The first outline drawn in a run also readies the driver's outline program: done
            // now, while the book is still, a first put-on does not pay for it.
            if (ItemSets* page = me->_currentPage[0].Get())
                for (ItemWearable* it : page->GetAllItem())
                    if (!it->IsLock) {
                        it->PrepareOutlines();
                        break;
                    }
        }
        // Both flags are set before the tutorial check: stage 0 advances only when Interactable is
        // true, and the first hint switches page turning off again, which a later assignment would
        // undo.
        me->Interactable = true;
        me->_isEnableFlip = true;
        me->TriggerTutorialStage(false);
        if (UiHooks* ui = me->world().services().Require<UiHooks>()) ui->EnableTextCoin(true);
        // On the way back the continue button appears without a count. InitBookContent passes
        // false, so there it waits for CheckEnableContinue.
        if (isBackTrack)
            if (CanvasGroup* b = me->_btnNext.Get()) b->gameObject()->SetActive(true);
    });
}

void BookController::HideBook() {
    // Touches stop at once, while the object stays active until the slide down has finished, since
    // its tween callback is what deactivates it.
    Interactable = false;
    _isEnableFlip = false;
    // A show slide may still be pending or running on the same transform, and two moves would pull
    // its height in opposite directions.
    Tweens::Kill(transform());
    if (ChatBox* c = _chatBox.Get()) world().Destroy(c->gameObject());
    _chatBox = nullptr;
    Ref<BookController> self = this;
    Tweens::MoveY(transform(), ORG_POSITION.y, 0.75f).SetEase(Ease::InOutSine).OnComplete([self] {
        if (auto* me = self.Get()) me->gameObject()->SetActive(false);
    });
    if (UiHooks* ui = world().services().Require<UiHooks>()) ui->EnableTextCoin(false);
    // The tutorial hints restart themselves in a loop, so they run on until their routines are
    // stopped.
    StopAllRoutines(this);
    EnableGoal(false);
}

void BookController::EnableGoal(bool isEnable) {
    // The goal tag's picture and text come from the chapter: the chapter flow fills the tag
    // and shows it. The dressing room on its own has no goal, and an empty tag is worse than none.
    if (isEnable) return;
    if (UiHooks* ui = world().services().Require<UiHooks>()) ui->SetActiveTag(false);
}

// ---- touches

void BookController::Update() {
    if (!Interactable) return;
    Input* in = InputService::Of(world());
    if (!in) return;
    // The press is handled before the drag, so the drag measures from this press and not from the
    // last one; on the press frame itself the distance is zero.
    if (in->GetMouseButtonDown(0)) CheckTouch();
    if (_isDrag) CheckDrag();
    if (in->GetMouseButtonUp(0)) {
        if (Blocked()) return;
        ItemWearable* item = DetectItem();
        HandController* hand = _hand.Get();
        // CheckDrag looks at the distance and not at _isDrag, so a gesture that began on an item
        // can still turn the page on release. ChangePage does nothing while the hand holds
        // something, so the pick is cancelled first.
        if (hand && (!item || item != hand->ItemHold()) && !hand->IsEnableDrop) {
            hand->CancelPick();
            CheckDrag();
        }
        _isDrag = false;
        // Passing true lets a release advance the tutorial but not wipe the hints of a finished
        // stage; a page turn or an item press does that.
        TriggerTutorialStage(true);
    }
    if (CanvasGroup* b = _btnNext.Get()) {
        HandController* hand = _hand.Get();
        // ChangePage may have cleared Interactable earlier in this frame. The following frames
        // return at the top, so the button set here stays disabled until the leaf has landed.
        b->SetInteractable(Interactable && !(hand && hand->ItemHold()));
    }
}

void BookController::CheckTouch() {
    AdsHooks* ads = world().services().Require<AdsHooks>();
    if (!Interactable || Blocked() || (ads && ads->IsShowingAds())) return;
    _lastTouchPos = PointerPos();
    // Set before the item test because OnClickItem clears it again: a press that lands on an item
    // is not followed as a swipe.
    _isDrag = true;
    if (ItemWearable* item = DetectItem()) OnClickItem(item);
}

ItemWearable* BookController::DetectItem() const {
    Camera* cam = _cam.Get();
    if (!cam) cam = Camera::main(world());
    if (!cam) return nullptr;
    Ray ray = cam->ScreenPointToRay(PointerPos());
    // Worn items overlap: the tap goes to the one drawn on top where the finger is, not to
    // the first box the ray meets.
    ItemWearable* best = nullptr;
    int bestOrder = 0;
    float bestDistance = 0;
    // The sphere gathers candidates generously, and CoversPoint then narrows them to pictures that
    // really reach the finger within the same radius.
    for (const RaycastHit& hit : Physics::SphereCastAll(world(), ray.origin, TOUCH_RADIUS, ray.direction)) {
        ItemWearable* item = hit.gameObject ? hit.gameObject->GetComponent<ItemWearable>() : nullptr;
        if (!item) continue;
        // Where the ray crosses the picture's plane.
        Vec3 p = hit.point;
        float dz = ray.direction.z;
        // With the ray starting at z -10, direction z 1 and the item at z 0, the crossing lies 10
        // units along the ray. A ray nearly parallel to the plane has no usable crossing and keeps
        // the hit point.
        if (std::fabs(dz) > 1e-6f)
            p = ray.origin + ray.direction * ((item->transform()->position().z - ray.origin.z) / dz);
        if (!item->CoversPoint(p, TOUCH_RADIUS)) continue;
        SpriteRenderer* r = item->renderer();
        int order = r ? r->sortingOrder() : 0;
        // The first candidate is taken whatever its order, so negative orders work too. Of orders
        // 3, 5 and 5 at distances 8, 10 and 9, the last wins: the higher order first, then the
        // nearer hit.
        if (!best || order > bestOrder || (order == bestOrder && hit.distance < bestDistance)) {
            best = item;
            bestOrder = order;
            bestDistance = hit.distance;
        }
    }
    return best;
}

void BookController::OnClickItem(ItemWearable* item) {
    if (!item || Utils::IsOverUI(world())) return;
    _isDrag = false;
    HandController* hand = _hand.Get();
    if (!item->IsEquiped) {
        CheckUnlock(item);
    } else if (hand && !hand->ItemHold()) {
        if (ModelController* m = GetModel()) m->UnequipItem(item);
    }
    // The old loop and its hints go before the stage check, because that check may start the next
    // stage with hints of its own.
    StopAllRoutines(this);
    HideHints(true, true, false);
    TriggerTutorialStage(false);
}

void BookController::CheckUnlock(ItemWearable* item) {
    HandController* hand = _hand.Get();
    if (item->IsLock) {
        // A press meant to carry on with the held item must not buy what lies under it.
        if (hand && hand->ItemHold()) return;
        item->CheckUnlockCondition();
        // Bought with coins there and then: the hand fetches it as it does any free piece,
        // so the press that paid for it carries it on to the doll.
        if (!item->IsLock && hand) hand->PickItem(item);
    } else if (hand) {
        hand->PickItem(item);
    }
}

void BookController::CheckDrag() {
    if (Blocked() || !Interactable) return;
    Vec2 p = PointerPos();
    // The distance counts from the press point in a straight line, and x alone gives the
    // direction: from x 400 to x 370 is 30, above 25, and leftward, so the next spread opens.
    if (Vec2::Distance(p, _lastTouchPos) > DRAG_THRESHOLD && _isEnableFlip) {
        _isDrag = false;
        ChangePage(p.x < _lastTouchPos.x);
    }
}

// ---- turning

int BookController::GetNextPageIndex(int index, int offset) const {
    int count = static_cast<int>(_listSet.size());
    // Guards the modulo against division by zero. LoadPage turns index 0 down for an empty list.
    if (count == 0) return 0;
    int n = (_currentPageIndex[static_cast<size_t>(index)] + offset) % count;
    // The remainder keeps the sign of its left side: with five sets, 0 - 2 gives -2, and adding 5
    // gives 3.
    if (n < 0) n += count;
    return n;
}

void BookController::ChangePage(bool isNext) {
    FlipMechanic* flip = _flipMechanic.Get();
    HandController* hand = _hand.Get();
    if (!Interactable || (flip && flip->IsFlipping) || (hand && hand->ItemHold())) return;
    if (AdsHooks* ads = world().services().Require<AdsHooks>()) ads->ShowInterstitialOnFlip();
    Interactable = false;
    // Taken before any LoadPage, which overwrites _currentPage, since the leaf still needs the old
    // pictures.
    ItemSets* oldLeft = currentPage(0);
    ItemSets* oldRight = currentPage(1);
    // A turn moves both pages by a full spread. With five sets, going forward shows 0 and 1, then
    // 2 and 3, then 4 and 0.
    int offset = isNext ? 2 : -2;
    int left = GetNextPageIndex(0, offset), right = GetNextPageIndex(1, offset);
    _currentPageIndex = {left, right};
    auto setAt = [this](int i) -> ItemSets* {
        return i >= 0 && i < static_cast<int>(_listSet.size()) ? _listSet[static_cast<size_t>(i)].Get() : nullptr;
    };
    auto tex = [](ItemSets* s) { return s ? std::static_pointer_cast<Texture>(s->Texture()) : nullptr; };
    Ref<BookController> self = this;
    if (flip) {
        if (GameObject* page = flip->page()) page->SetActive(true);
        if (isNext) {
            // Going forward, the leaf carries the old right page and the new left one. The right
            // page is loaded at once beneath the leaf, while the left keeps its old set until the
            // leaf has come down over it.
            flip->SetTexture(0, tex(oldRight));
            flip->SetTexture(1, tex(setAt(left)));
            LoadPage(1);
            flip->DoFlip(true, [self] {
                auto* me = self.Get();
                if (!me) return;
                me->LoadPage(0);
                me->Interactable = true;
            });
        } else {
            // The mirror case: the leaf carries the new right page and the old left one, and the
            // right page waits for the callback.
            flip->SetTexture(0, tex(setAt(right)));
            flip->SetTexture(1, tex(oldLeft));
            LoadPage(0);
            flip->DoFlip(false, [self] {
                auto* me = self.Get();
                if (!me) return;
                me->LoadPage(1);
                me->Interactable = true;
            });
        }
    } else {
        LoadPage(0);
        LoadPage(1);
        Interactable = true;
    }
    for (int i = 0; i < 2 && i < static_cast<int>(_nameTag.size()); ++i) {
        GameObject* tag = _nameTag[static_cast<size_t>(i)].Get();
        if (!tag) continue;
        // A turn still running from the previous page change would fight the new one and could set
        // its older name last.
        Tweens::Kill(tag->transform());
        ItemSets* next = setAt(i == 0 ? left : right);
        std::string name = next ? next->DisplayName(UserData::LanguageId()) : std::string();
        Ref<GameObject> tagRef = tag;
        // The tag turns edge-on in half a second, gets its new text while it cannot be read, and
        // turns back.
        Tweens::LocalRotate(tag->transform(), {90, 0, 0}, 0.5f)
            .SetEase(Ease::InOutSine)
            .OnComplete([self, tagRef, i, name] {
                auto* me = self.Get();
                auto* tagRefPtr = tagRef.Get();
                if (!me || !tagRefPtr) return;
                me->SetNameTag(i, name);
                Tweens::LocalRotate(tagRefPtr->transform(), {0, 0, 0}, 0.5f).SetEase(Ease::OutSine);
            });
    }
    // Without tags to rotate there is no moment to hide the change, so the texts are set directly.
    if (_nameTag.empty()) {
        if (ItemSets* s = setAt(left)) SetNameTag(0, s->DisplayName(UserData::LanguageId()));
        if (ItemSets* s = setAt(right)) SetNameTag(1, s->DisplayName(UserData::LanguageId()));
    }
    TriggerTutorialStage(false);
    if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySound(Configs::SOUND_INDEX::FLIP);
    TrackOnce(world(), "Step_Flip_Page");
}

// ---- continue button and remarks

void BookController::CheckEnableContinue(int count) {
    if (CanvasGroup* b = _btnNext.Get()) b->gameObject()->SetActive(count >= ITEM_REQUIRED);
}

bool BookController::IsEnableChatBox() const {
    return !_chatBox;
}

void BookController::ShowChatBox() {
    // The empty check also protects the modulo below. One bubble at a time: a new remark waits
    // until the last one is gone.
    if (!IsEnableChatBox() || _emoteData.empty()) return;
    ObjectsManager* om = ObjectsManager::Instance();
    ChatBox* box = om ? om->ShowCustomChatbox(transform()->position()) : nullptr;
    if (!box) return;
    box->transform()->SetParent(transform(), false);
    box->transform()->SetLocalPosition(_chatBoxLocalPos);
    box->transform()->SetLocalScale({_chatBoxScale, _chatBoxScale, _chatBoxScale});
    // Starting from -1, three remarks come in the order 0, 1, 2, 0. The index moves only once a
    // bubble exists, so a failed attempt skips no remark.
    _lastChatIndex = (_lastChatIndex + 1) % static_cast<int>(_emoteData.size());
    const LocalizeSO* remark = _emoteData[static_cast<size_t>(_lastChatIndex)].get();
    const LocalizeInfo* line = remark ? remark->GetLocalizeInfo(UserData::LanguageId()) : nullptr;
    // Stays null when the line has no voice, there is no audio system or the file is not found;
    // the bubble then shows its text alone.
    AudioClipPtr voice;
    if (line && !line->AudioData.empty())
        if (AudioSystem* audio = AudioService::Of(world()))
            if (const auto file = Resources::FileFor(world(), line->AudioData + ".ogg", "Book emote voice"))
                voice = audio->LoadClip(file->string());
    box->SetCustomData(line ? line->TextData : std::string(), std::move(voice));
    _chatBox = box;
}

// ---- tutorial

void BookController::HideHints(bool pointer, bool swipe, bool drag) {
    if (pointer)
        if (TutorialHand* t = _tutHand.Get()) t->gameObject()->SetActive(false);
    if (swipe)
        if (GameObject* s = _tutSwipe.Get()) s->SetActive(false);
    if (drag)
        if (GameObject* d = _tutDrag.Get()) d->SetActive(false);
}

void BookController::TriggerTutorialStage(bool isClick) {
    // The stage is saved progress and moves one step per call: from 0 once the book takes touches,
    // from 1 once an item is held, from 2 once the held item is at the doll's height. After that,
    // calls that are not clicks clear the hints.
    if (UserData::CurrentLevel() > 1) return;
    int stage = UserData::BookTutStage();
    HandController* hand = _hand.Get();
    ItemWearable* held = hand ? hand->ItemHold() : nullptr;
    if (stage == 0) {
        if (Interactable) {
            UserData::SetBookTutStage(1);
            StartTut1();
        }
    } else if (stage == 1) {
        if (held) {
            UserData::SetBookTutStage(2);
            StartTut2();
        }
    } else if (stage == 2) {
        ModelController* m = GetModel();
        if (held && m && m->CheckInEquiqRangeByY(hand->TouchPos, false)) {
            UserData::SetBookTutStage(3);
            StartTut3();
        }
    } else if (!isClick) {
        StopAllRoutines(this);
        HideHints(true, true, true);
    }
}

Vec3 BookController::FirstHintPosition() const {
    // The pointer's fingertip sits this far below and left of where it is placed.
    constexpr Vec3 kTipOffset{0.5f, 3.17f, 0};
    // A new player has no coins: the first hint points at something they can take, on the
    // right page first, where the pointer has always gone.
    for (int page : {1, 0}) {
        ItemSets* set = currentPage(page);
        if (!set) continue;
        for (ItemWearable* item : set->GetAllItem()) {
            if (!item || item->IsLock || !item->gameObject()->activeInHierarchy()) continue;
            Vec3 p = item->transform()->position();
            // An item at x 3, y -10 puts the pointer at x 3.5, y -6.83, with its fingertip on the
            // item.
            return {p.x + kTipOffset.x, p.y + kTipOffset.y, 0};
        }
    }
    // A fixed spot for a spread without a free, active item.
    return {4, -6, 0};
}

void BookController::StartTut1() {
    // Page turning is off through the first two stages, so the spread with the suggested item
    // stays open; stage three turns it back on.
    _isEnableFlip = false;
    if (TutorialHand* t = _tutHand.Get()) {
        t->SetupTutHand(FirstHintPosition());
        t->FadeIn();
    }
    if (gameObject()->activeInHierarchy()) StartRoutine(this, Tut1Loop());
}

Routine BookController::Tut1Loop() {
    co_await Wait(1.0f);
    if (TutorialHand* t = _tutHand.Get()) t->FadeOut(0.5f);
    co_await Wait(1.0f);
    // Starts a fresh routine and lets this one end, so the pointer blinks every two seconds and
    // looks up the free item anew each time.
    StartTut1();
}

void BookController::StartTut2() {
    StopAllRoutines(this);
    HideHints(true, false, false);
    if (GameObject* d = _tutDrag.Get()) d->SetActive(true);
    _isEnableFlip = false;
}

void BookController::StartTut3() {
    _isEnableFlip = true;
    StopAllRoutines(this);
    HideHints(false, false, true);
    if (GameObject* s = _tutSwipe.Get()) s->SetActive(true);
    if (TutorialHand* t = _tutHand.Get()) {
        t->SetupTutHand({3, -8, 0});
        t->FadeIn();
    }
    if (gameObject()->activeInHierarchy()) StartRoutine(this, Tut3Loop());
}

Routine BookController::Tut3Loop() {
    co_await Wait(1.0f);
    // The pointer glides from x 3 to x -4, the leftward stroke that opens the next spread. It is
    // fetched again after each wait because it may have been destroyed meanwhile.
    if (TutorialHand* t = _tutHand.Get()) Tweens::Move(t->transform(), {-4, -8, 0}, 1.0f);
    co_await Wait(1.0f);
    if (TutorialHand* t = _tutHand.Get()) t->FadeOut(0.5f);
    co_await Wait(1.0f);
    // Has to stay the last step, because StartTut3 stops all the book's routines, this one
    // included, before starting the next round.
    StartTut3();
}

void BookController::RegisterType() {
    // Makes repeated calls harmless, as the type is registered once.
    if (TypeRegistry::Get().Find("BookController")) return;
    TypeBuilder<BookController>("BookController")
        .Field("_contents", &BookController::_contents)
        .Field("_flipMechanic", &BookController::_flipMechanic)
        .Field("_pageParent", &BookController::_pageParent)
        .Field("_nameTag", &BookController::_nameTag)
        .Field("_nameTagText", &BookController::_nameTagText)
        .Field("_hand", &BookController::_hand)
        .Field("_tutHand", &BookController::_tutHand)
        .Field("_btnNext", &BookController::_btnNext)
        .Field("_tutSwipe", &BookController::_tutSwipe)
        .Field("_tutDrag", &BookController::_tutDrag)
        .Field("_goal", &BookController::_goal)
        .Field("_emoteData", &BookController::_emoteData)
        .Field("_chatBoxLocalPos", &BookController::_chatBoxLocalPos)
        .Field("_chatBoxScale", &BookController::_chatBoxScale);
}

}  // namespace pd::game
