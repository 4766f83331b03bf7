/*
 * Draws the test ads and the consent form as UI objects on one overlay canvas, and passes taps
 * back to the platform services. Awake builds the banner strip, full-screen ad and form once;
 * after that Sync runs each LateUpdate, reads the services' state and shows, hides, places or
 * relabels the objects to match. The overlay keeps no ad state of its own, so a tap changes a
 * service and the picture follows at the next Sync. Layout finds many objects by child index, so
 * the order in which the Build methods create children must match it.
 */
#include "platform/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "platform/AdNetworkService.h"
#include "platform/ConsentService.h"
#include "platform/MediationService.h"
#include "platform/PlatformServices.h"

namespace pd::platform {

namespace {
// Also the backdrop of the consent form, not just of the full-screen ad.
constexpr Color kScrim = {0.05f, 0.04f, 0.10f, 0.92f};
constexpr Color kCard = {0.98f, 0.96f, 1.0f, 1.0f};
constexpr Color kAccent = {0.93f, 0.32f, 0.55f, 1.0f};
constexpr Color kAccentSoft = {0.99f, 0.84f, 0.90f, 1.0f};
constexpr Color kInk = {0.16f, 0.12f, 0.24f, 1.0f};
constexpr Color kInkSoft = {0.42f, 0.38f, 0.52f, 1.0f};
constexpr Color kBadge = {1.0f, 0.80f, 0.20f, 1.0f};
constexpr Color kStrip = {0.22f, 0.18f, 0.36f, 1.0f};
// Tints the close button while the ad can't be closed yet.
constexpr Color kDisabled = {0.70f, 0.68f, 0.76f, 1.0f};
constexpr Color kWhite = {1, 1, 1, 1};
}  // namespace

// The banner is built first and the consent form last, which stacks the form over the ad and the
// ad over the banner. MakeMrecBox counts on the banner being sibling 0.
void AdOverlay::Awake() {
    GameObject* root = gameObject();
    root->SetLayer(kLayer);
    // Done only for an object without a parent, which then survives scene changes by itself.
    if (!root->transform()->parent()) world().DontDestroyOnLoad(root);
    Canvas* canvas = root->GetComponent<Canvas>() ? root->GetComponent<Canvas>() : root->AddComponent<Canvas>();
    canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceOverlay);
    // One canvas unit is one pixel, so Layout scales density-independent sizes itself.
    canvas->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
    canvas->SetScaleFactor(1);
    canvas->SetSortingOrder(kSortingOrder);
    // Must be set before Sync, which returns early without it.
    root_ = root;
    BuildBanner(root);
    BuildFullScreen(root);
    BuildConsent(root);
    Sync();
}

// Each node gets its RectTransform here; Place uses it without a null check.
GameObject* AdOverlay::Node(GameObject* parent, const char* name) {
    GameObject* go = world().CreateGameObject(name, parent->transform());
    go->SetLayer(kLayer);
    go->AddComponent<RectTransform>();
    return go;
}

// Offsets and sizes are in pixels. Where the anchors are apart, the size is added to the parent's
// span on that axis: 0 fills it and a negative value leaves a margin.
RectTransform* AdOverlay::Place(GameObject* go, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 pos, Vec2 size) {
    RectTransform* rt = go->GetComponent<RectTransform>();
    rt->SetAnchorMin(anchorMin);
    rt->SetAnchorMax(anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

Image* AdOverlay::AddImage(GameObject* go, Color c, bool raycast) {
    Image* img = go->AddComponent<Image>();
    img->SetColor(c);
    img->SetRaycastTarget(raycast);
    return img;
}

// The text fills its parent until Layout places it otherwise. It takes no raycasts, so a tap on a
// label reaches the button behind it.
Text* AdOverlay::AddText(GameObject* parent, const char* name, int size, Color c, int alignment) {
    GameObject* go = Node(parent, name);
    Place(go, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Text* t = go->AddComponent<Text>();
    t->SetFontSize(size);
    t->SetColor(c);
    t->SetAlignment(static_cast<TextAnchor>(alignment));
    t->SetRaycastTarget(false);
    return t;
}

Button* AdOverlay::AddButton(GameObject* go, Image* target) {
    Button* b = go->AddComponent<Button>();
    b->SetTargetGraphic(target);
    return b;
}

// Children of the body must stay in this order: header, art, network line, countdown. Layout takes
// the first two by index and the others through their references.
void AdOverlay::BuildFullScreen(GameObject* root) {
    GameObject* fs = Node(root, "TestAd");
    fullScreen_ = fs;
    AddImage(fs, kScrim);  // catches every touch meant for the game below

    GameObject* body = Node(fs, "Body");
    Image* bodyImage = AddImage(body, kCard);
    // The whole card is the ad's click area, so the header and art have raycasts turned off to let
    // taps through.
    Button* adBody = AddButton(body, bodyImage);
    adBody_ = adBody;
    adBody->SetTransition(ButtonTransition::None);
    // Captures the world rather than the overlay and looks the services up at tap time; without
    // services the tap does nothing.
    adBody->onClick().Connect([w = &world()] {
        if (auto* p = PlatformServices::Of(*w)) p->adScreen().Click();
    });

    GameObject* header = Node(body, "Header");
    AddImage(header, kAccent, false);
    GameObject* badge = Node(header, "Badge");
    AddImage(badge, kBadge, false);
    AddText(badge, "Label", 16, kInk, static_cast<int>(TextAnchor::MiddleCenter))->SetText("TEST AD");
    kind_ = AddText(header, "Kind", 22, kWhite, static_cast<int>(TextAnchor::MiddleCenter));

    GameObject* art = Node(body, "Art");
    AddImage(art, kAccentSoft, false);
    AddText(art, "Caption", 20, kAccent, static_cast<int>(TextAnchor::MiddleCenter))
        ->SetText("This is a test advertisement.\nNo real ad is shown.");
    network_ = AddText(body, "Network", 14, kInkSoft, static_cast<int>(TextAnchor::MiddleCenter));
    countdown_ = AddText(body, "Countdown", 18, kInk, static_cast<int>(TextAnchor::MiddleCenter));

    // A child of the backdrop, not of the card, so a tap here closes the ad without counting as a
    // click on it.
    GameObject* close = Node(fs, "Close");
    Image* closeImage = AddImage(close, kAccent);
    closeImage_ = closeImage;
    Button* closeButton = AddButton(close, closeImage);
    close_ = closeButton;
    closeButton->onClick().Connect([w = &world()] {
        if (auto* p = PlatformServices::Of(*w)) p->adScreen().Close();
    });
    Text* closeLabel = AddText(close, "X", 22, kWhite, static_cast<int>(TextAnchor::MiddleCenter));
    closeLabel_ = closeLabel;
    closeLabel->SetText("X");
}

void AdOverlay::BuildBanner(GameObject* root) {
    GameObject* strip = Node(root, "TestBanner");
    banner_ = strip;
    Image* img = AddImage(strip, kStrip);
    Button* bannerButton = AddButton(strip, img);
    bannerButton_ = bannerButton;
    // The strip belongs to mediation, so its clicks go there and not to a BannerView.
    bannerButton->onClick().Connect([w = &world()] {
        if (auto* p = PlatformServices::Of(*w)) p->mediation().ClickBanner();
    });
    GameObject* badge = Node(strip, "Badge");
    AddImage(badge, kBadge, false);
    AddText(badge, "Label", 12, kInk, static_cast<int>(TextAnchor::MiddleCenter))->SetText("TEST AD");
    Text* bannerLabel = AddText(strip, "Label", 16, kWhite, static_cast<int>(TextAnchor::MiddleCenter));
    bannerLabel_ = bannerLabel;
    bannerLabel->SetText(std::string("Test banner - ") + kTestNetworkName);
}

// Called from Sync when more views are visible than there are boxes. Header at index 0 and caption
// at index 1 are what Sync expects when it sizes the fonts.
GameObject* AdOverlay::MakeMrecBox(GameObject* root) {
    GameObject* box = Node(root, "TestMrec");
    AddImage(box, kCard);
    GameObject* header = Node(box, "Header");
    AddImage(header, kAccent, false);
    AddText(header, "Label", 16, kWhite, static_cast<int>(TextAnchor::MiddleCenter))->SetText("TEST AD  300 x 250");
    AddText(box, "Caption", 16, kAccent, static_cast<int>(TextAnchor::MiddleCenter))
        ->SetText(std::string("Medium rectangle\n") + kTestAdSourceName);
    // Index 1 is right after the banner strip, at 0. Without the move a box made later would land
    // on top of the consent form.
    box->transform()->SetSiblingIndex(1);  // below the full-screen ad and the form
    return box;
}

void AdOverlay::BuildConsent(GameObject* root) {
    GameObject* form = Node(root, "ConsentForm");
    consent_ = form;
    AddImage(form, kScrim);
    GameObject* panel = Node(form, "Panel");
    AddImage(panel, kCard);
    GameObject* header = Node(panel, "Header");
    AddImage(header, kAccent, false);
    AddText(header, "Title", 22, kWhite, static_cast<int>(TextAnchor::MiddleCenter))->SetText("Your privacy");
    AddText(panel, "Body", 15, kInk, static_cast<int>(TextAnchor::MiddleCenter))
        ->SetText(
            "We and our partners use your device's identifier to show you ads and to see how the game is "
            "played. You can accept or decline; the game plays the same either way.");
    // Children 2 and 3 of the panel, after the header and body text; Layout places them by those
    // numbers.
    accept_ = AddAnswer(panel, "Accept", kAccent, kWhite, true);
    decline_ = AddAnswer(panel, "Decline", kAccentSoft, kAccent, false);
}

// The label serves as both node name and visible text. The answer is fixed in the handler when the
// button is made, so both buttons share this code.
Button* AdOverlay::AddAnswer(GameObject* panel, const char* label, Color face, Color ink, bool accept) {
    GameObject* g = Node(panel, label);
    Button* b = AddButton(g, AddImage(g, face));
    AddText(g, "Label", 18, ink, static_cast<int>(TextAnchor::MiddleCenter))->SetText(label);
    b->onClick().Connect([w = &world(), accept] {
        if (auto* p = PlatformServices::Of(*w)) p->consent().AnswerForm(accept);
    });
    return b;
}

// Runs only when the screen size differs from the stored one. Sizes are density-independent units
// times d; boxes for medium rectangles are left to Sync, as they come and go between size changes.
void AdOverlay::Layout(int w, int h) {
    layoutW_ = w;
    layoutH_ = h;
    const float d = ScreenDensity(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    auto child = [](GameObject* g, int i) { return g->transform()->GetChild(i)->gameObject(); };
    // Rounds to whole pixels with a floor of 8: 11 units at density 2 give 22, while at density
    // 0.5 they round to 6 and are raised to 8.
    auto font = [d](Text* t, float dp) { t->SetFontSize(std::max(8, static_cast<int>(std::lround(dp * d)))); };

    // Full-screen ad: a card with a header, picture, network line and countdown.
    GameObject* fs = fullScreen_.Get();
    Place(fs, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    GameObject* body = child(fs, 0);
    // Capped at 320 by 440 units, with a margin kept on small screens. At density 2 on 720 by 1280
    // pixels the width is min(656, 640) = 640 and the height min(1040, 880) = 880.
    float cardW = std::min(fw - 32 * d, 320 * d), cardH = std::min(fh - 120 * d, 440 * d);
    Place(body, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {cardW, cardH});
    GameObject* header = child(body, 0);
    Place(header, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 56 * d});
    GameObject* badge = child(header, 0);
    Place(badge, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {10 * d, 0}, {64 * d, 22 * d});
    font(badge->transform()->GetChild(0)->gameObject()->GetComponent<Text>(), 11);
    font(kind_.Get(), 18);
    GameObject* art = child(body, 1);
    // Leaves room for the header above and two text lines below. On a card 440 units high the art
    // is 440 - 156 = 284 high and, moved up by 10, spans 88 to 372 from the bottom: clear of the
    // network line, which ends at 72, and the header, which starts at 384.
    Place(art, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 10 * d}, {-32 * d, -56 * d - 100 * d});
    font(art->transform()->GetChild(0)->gameObject()->GetComponent<Text>(), 15);
    Place(network_.Get()->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 52 * d}, {0, 20 * d});
    font(network_.Get(), 12);
    Place(countdown_.Get()->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 16 * d}, {0, 32 * d});
    font(countdown_.Get(), 16);
    GameObject* close = close_.Get()->gameObject();
    Place(close, {1, 1}, {1, 1}, {1, 1}, {-12 * d, -24 * d}, {44 * d, 44 * d});
    font(closeLabel_.Get(), 20);

    // Banner: the whole width at the bottom (or top) edge, 50 units high.
    if (auto* p = PlatformServices::Of(world())) {
        // Only the height is used from this rectangle; the width comes from anchors at both side
        // edges. Anchor and pivot switch together, so the strip grows inward from its edge.
        PixelRect r = p->mediation().BannerRect(w, h);
        bool top = p->mediation().bannerPosition() == BannerPosition::Top;
        Place(banner_.Get(), {0, top ? 1.0f : 0.0f}, {1, top ? 1.0f : 0.0f}, {0.5f, top ? 1.0f : 0.0f}, {0, 0},
              {0, static_cast<float>(r.h)});
    }
    GameObject* bb = child(banner_.Get(), 0);
    Place(bb, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {8 * d, 0}, {52 * d, 18 * d});
    font(bb->transform()->GetChild(0)->gameObject()->GetComponent<Text>(), 9);
    font(bannerLabel_.Get(), 13);

    // Consent form: a centred panel with two buttons.
    GameObject* form = consent_.Get();
    Place(form, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    GameObject* panel = child(form, 0);
    Place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
          {std::min(fw - 32 * d, 320 * d), std::min(fh - 80 * d, 300 * d)});
    Place(child(panel, 0), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 56 * d});
    font(child(panel, 0)->transform()->GetChild(0)->gameObject()->GetComponent<Text>(), 18);
    GameObject* text = child(panel, 1);
    // On a panel 300 units high the text spans 100 to 240 from the bottom, between the buttons,
    // which end at 64, and the header, which starts at 244.
    Place(text, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 20 * d}, {-40 * d, -56 * d - 104 * d});
    font(text->GetComponent<Text>(), 14);
    // The pivots face each other across the centre line: Accept ends 6 units left of it and
    // Decline starts 6 units right, leaving a gap of 12.
    Place(child(panel, 2), {0.5f, 0}, {0.5f, 0}, {1, 0}, {-6 * d, 20 * d}, {120 * d, 44 * d});
    Place(child(panel, 3), {0.5f, 0}, {0.5f, 0}, {0, 0}, {6 * d, 20 * d}, {120 * d, 44 * d});
    for (int i : {2, 3}) font(child(panel, i)->transform()->GetChild(0)->gameObject()->GetComponent<Text>(), 15);
}

// Runs late in the frame, so the overlay shows what the frame's updates left in the services.
void AdOverlay::LateUpdate() {
    Sync();
}

// Does nothing while the world has no platform services. Otherwise it can run any number of times,
// as it sets state from the services and adds nothing but missing boxes.
void AdOverlay::Sync() {
    PlatformServices* p = PlatformServices::Of(world());
    if (!p || !root_) return;
    int w = p->screenWidth(), h = p->screenHeight();
    if (UISystem* ui = UISystem::Of(world())) {
        Vec2 s = ui->screenSize();
        // The UI's size wins over the stored one and is written back, so services and overlay work
        // with the same numbers. An empty UI size is ignored.
        if (s.x > 0 && s.y > 0) {
            w = static_cast<int>(s.x);
            h = static_cast<int>(s.y);
            p->SetScreenSize(w, h);
        }
    }
    if (w != layoutW_ || h != layoutH_) Layout(w, h);

    // Medium rectangles: one box a visible view, at the view's own place.
    std::vector<PixelRect> boxes;
    for (auto& v : p->adNetwork().BannerViews())
        if (v->IsVisible()) boxes.push_back(v->ScreenRect(w, h));
    while (mrecBoxes_.size() < boxes.size()) mrecBoxes_.push_back(MakeMrecBox(root_.Get()));
    const float d = ScreenDensity(w, h);
    // Boxes are matched by position in the list, not tied to a view. With A and B visible in boxes
    // 0 and 1, hiding A moves box 0 to B's place and turns box 1 off.
    for (size_t i = 0; i < mrecBoxes_.size(); ++i) {
        GameObject* box = mrecBoxes_[i].Get();
        if (!box) continue;
        bool on = i < boxes.size();
        if (box->activeSelf() != on) box->SetActive(on);
        if (!on) continue;
        const PixelRect& r = boxes[i];
        // The rectangle counts y downward from the top, the anchored position upward, hence the
        // minus: a y of 40 becomes -40.
        Place(box, {0, 1}, {0, 1}, {0, 1}, {static_cast<float>(r.x), -static_cast<float>(r.y)},
              {static_cast<float>(r.w), static_cast<float>(r.h)});
        Place(box->transform()->GetChild(0)->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30 * d});
        for (int c : {0, 1}) {
            GameObject* g = box->transform()->GetChild(c)->gameObject();
            // The header's text sits one level deeper, on its label, while the caption node
            // carries its own.
            Text* t =
                c == 0 ? g->transform()->GetChild(0)->gameObject()->GetComponent<Text>() : g->GetComponent<Text>();
            if (t) t->SetFontSize(std::max(8, static_cast<int>(std::lround(13 * d))));
        }
    }

    // Calls SetActive only on a real change, since this runs every frame.
    auto show = [](GameObject* g, bool on) {
        if (g && g->activeSelf() != on) g->SetActive(on);
    };
    show(banner_.Get(), p->mediation().IsBannerVisible());

    // Null when no ad is on screen. The texts are then left as they were, hidden with their
    // parent, and refilled before the next ad is seen.
    const FullScreenAd* ad = p->adScreen().Current();
    show(fullScreen_.Get(), ad != nullptr);
    if (ad) {
        bool rewarded = ad->kind == FullScreenKind::Rewarded;
        if (Text* t = kind_.Get()) t->SetText(std::string("Test ") + FullScreenKindName(ad->kind));
        if (Text* t = network_.Get()) t->SetText(ad->network + "  |  " + ad->unit);
        int left = p->adScreen().SecondsLeft();
        if (Text* t = countdown_.Get()) {
            // A rewarded ad counts down to its reward, the other kinds to closing: with 3 seconds
            // left, "Reward in 3" or "Close in 3".
            if (rewarded) t->SetText(left > 0 ? "Reward in " + std::to_string(left) : "Reward earned!");
            else t->SetText(left > 0 ? "Close in " + std::to_string(left) : "You can close the ad now");
        }
        // Asked of the ad screen rather than worked out from the seconds left, so the button
        // follows the screen's own rule.
        bool canClose = p->adScreen().CanClose();
        if (Button* b = close_.Get()) b->SetInteractable(canClose);
        if (Image* i = closeImage_.Get()) i->SetColor(canClose ? kAccent : kDisabled);
    }

    show(consent_.Get(), p->consent().IsFormShowing());
}

Button* AdOverlay::closeButton() const {
    return close_.Get();
}
Text* AdOverlay::countdownText() const {
    return countdown_.Get();
}
Button* AdOverlay::acceptButton() const {
    return accept_.Get();
}
Button* AdOverlay::declineButton() const {
    return decline_.Get();
}

namespace {
// Checks the whole parent chain, so an object that is active under an inactive parent counts as
// hidden. A reference without an object is hidden too.
bool Shown(const Ref<GameObject>& r) {
    GameObject* g = r.Get();
    return g && g->activeInHierarchy();
}
}  // namespace

bool AdOverlay::fullScreenVisible() const {
    return Shown(fullScreen_);
}
bool AdOverlay::bannerVisible() const {
    return Shown(banner_);
}
bool AdOverlay::consentVisible() const {
    return Shown(consent_);
}
// Counts boxes as the last Sync left them; spare ones in the pool are inactive and not counted.
int AdOverlay::mrecVisibleCount() const {
    int n = 0;
    for (auto& b : mrecBoxes_)
        if (Shown(b)) ++n;
    return n;
}

}  // namespace pd::platform
