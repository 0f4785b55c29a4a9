#pragma once
// The title screen: the game's title, six monsters idling and reacting to touches, an ad
// character the host can fill, and the buttons play (to the play-mode dialog), Facebook share,
// rate, information and settings. It starts the main theme, asks for an interstitial on every
// second visit, opens the settings and information dialogs by the dialog protocol, and leaves
// the game on a second back press within 2 s.
#include <array>
#include <cstdint>

#include "engine/MenuItem.h"
#include "frame/Screen.h"

namespace engine {
class Ref;
class SkeletonAnimation;
class Sprite;
}  // namespace engine

class SceneMenu : public Screen {
  public:
    static constexpr const char* NAME = "SceneMenu";
    // Dialog states of this screen.
    static constexpr int32_t STATE_SETTINGS = 2;
    static constexpr int32_t STATE_INFO = 3;
    // The next-screen selector of the play button.
    static constexpr int32_t NEXT_PLAY_SELECTS = 1;
    // A monster's tag is its animation state.
    static constexpr int MONSTER_IDLE = 1;
    static constexpr int MONSTER_AUTO = 8;
    static constexpr int MONSTER_TOUCHED = 9;
    static constexpr int MONSTER_COUNT = 6;
    // The ad character answers taps only once it has (nearly) grown in.
    static constexpr float AD_READY_SCALE = 0.95f;
    // How long a first back press waits for the second.
    static constexpr double EXIT_CONFIRM_TIME = 2.0;
    // Host-side addresses: the picture shared to Facebook and the studio's web page.
    static constexpr const char* SHARE_PICTURE_URL = "https://halmanuvi.example/share.png";
    static constexpr const char* STUDIO_PAGE_URL = "https://halmanuvi.example/studio";

    SceneMenu();
    static engine::Scene* scene();

    // ---- Lifecycle ----
    void playOpening() override;
    void afterOpening() override;

    // ---- Buttons ----
    void ButtonPlayCallback(engine::Ref* item);
    void ButtonFacebookCallback(engine::Ref* item);
    void ButtonRateCallback(engine::Ref* item);
    void ButtonInfoCallback(engine::Ref* item);
    void ButtonSettingCallback(engine::Ref* item);
    // The information dialog's more-games, mail and studio-logo buttons.
    void callMore(engine::Ref* item);
    void callSubscribe(engine::Ref* item);
    void callPindo(engine::Ref* item);
    // The settings dialog's switches.
    void callMusic(engine::Ref* item);
    void callSfx(engine::Ref* item);
    // Close buttons of both dialogs, and the back key while one is up.
    void callClose(engine::Ref* item);
    void callExit();
    void timerConfirmStatusEnd(float dt);

    // ---- Monsters and the ad character ----
    // Monster i's automatic animation, again every 3.5 to 5 s.
    void aniCharaIdle(int i);
    // Shows the ad character once the host has an ad, polling every 0.5 s until then.
    void checkAds();
    // The player-name panel: the saved name while logged in with Facebook, hidden otherwise.
    void setNameWithFBName();

    engine::SkeletonAnimation* getMonster(int i) const { return monsters_[i]; }
    engine::SkeletonAnimation* getAdCharacter() const { return adCharacter_; }
    bool isExitConfirming() const { return exitConfirming_; }

  protected:
    bool build() override;
    void onBack() override;
    void onBackInDialog(int32_t dialogState) override;
    bool touchBegan(const engine::Vec2& location) override;

  private:
    // A button callback that runs one of this screen's handlers.
    engine::MenuCallback callbackFor(void (SceneMenu::*handler)(engine::Ref*));
    void addDecor();
    void addMonsters();
    void addButtons();
    void touchMonster(int i);

    bool exitConfirming_ = false;
    engine::Sprite* title_ = nullptr;
    engine::SkeletonAnimation* adCharacter_ = nullptr;
    // Ruru, Coco, Nana, Kaka, Lala, Viri.
    std::array<engine::SkeletonAnimation*, MONSTER_COUNT> monsters_{};
};
