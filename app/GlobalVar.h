#pragma once
// GlobalVar: the game's shared static class. Screen metrics and node helpers sit beside the
// members that reach the host application; each block is defined by its own layer.
#include <cstdint>
#include <string>

#include "engine/Geometry.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

class GlobalVar {
  public:
    // ---- Screen metrics (app/GlobalVar.cpp) -------------------------------------------------
    // Every screen lays itself out in a 1024 x 768 frame centred in the visible area. With
    // rx, ry = relativeSize, a frame position (x, y) is drawn at (x + rx, y + ry) for centred
    // elements, at (x + 2 rx, y) for elements on the right edge and at (x, y) on the left edge.
    static constexpr float DESIGN_WIDTH = 1366.0f;
    static constexpr float DESIGN_HEIGHT = 768.0f;
    static constexpr float LAYOUT_WIDTH = 1024.0f;
    static constexpr float LAYOUT_HEIGHT = 768.0f;

    // The visible size in design units, read once at start-up.
    static engine::Size winSize;
    // Where the layout frame sits in the visible area: (0, 0) on 4:3, (171, 0) on 16:9.
    static engine::Vec2 relativeSize;
    // Sets both metrics from the visible size.
    static void setMetrics(const engine::Size& visibleSize);

    // Selects the voice folder of the spoken effects (0 and 1: "sfx/voices_id").
    static int32_t language;

    // ---- Node helpers (app/GlobalVar.cpp) ---------------------------------------------------
    // The value zero-padded to `digits` (1 to 4); other digit counts leave the label as it is.
    // Values of more digits than asked show in full.
    static void setLabelWithValue(engine::Label* label, int32_t value, int32_t digits);
    // A new anchor point without moving the node on screen.
    static void setAnchor(engine::Node* node, const engine::Vec2& anchor);
    // Adds the child so that its own position counts from the parent's centre (plus dx, dy).
    static void addChildFromParent(engine::Node* child, engine::Node* parent);
    static void addChildFromParent(engine::Node* child, engine::Node* parent, float dx, float dy);
    // Stops the actions and timers of the layer and of its direct children, before a screen is
    // left from one of its dialogs.
    static void layerCleanup(engine::Node* layer);

    // ---- Host bridge (defined in host/GlobalVarJni.cpp) -------------------------------------
    // The only doors the screens use into the host's ads, analytics, toasts, rating, mail and
    // browser. Each forwards to one exported host call; a missing host answers false or nothing.

    // Interstitial requests made through jniShowInterstitialAds; only every second one shows an
    // ad. Never reset while the process lives (the online play scene reads it too).
    static int32_t interstitialCounter;
    // Whether the last banner ad loaded; set only by the host's banner callbacks.
    static bool bannerAdsLoaded;

    static void jniShowInterstitialAds();
    static void jniShowInterstitialVideoAds();
    static bool jniIsInterstitialVideoAvailable();
    static void jniShowCloseAdsMust();
    static void jniShowBannerAds();
    static void jniHideBannerAds();
    static bool jniIsTriggeredAdsReady();
    static void jniShowTriggeredAds();
    static void jniLogEvent(const std::string& name);
    static void jniLogAction(const std::string& category, const std::string& action);
    static void jniShowRate();
    static void jniShowMore();
    static void jniShowMail();
    // Durations: 0 short, 1 long, or milliseconds (2000); passed to the host unchanged.
    static void jniDisplayToast(const std::string& text, int32_t duration);
    static bool jniHasInternet();
    // Answered here, without the host: the engine's open-URL service, the end of the game, and
    // the name the menu asks for (always empty).
    static void jniShowUrl(const std::string& url);
    static void jniExitApp();
    static std::string jniGetName();
    // ---- end of the host bridge ------------------------------------------------------------
};
