#pragma once
// Screen: the base of every screen layer (SceneMenu, DialogPlaySelects, ScenePlayerSelects,
// ScenePlayOff, SceneWaitingRoom, ScenePlayOn). It carries the convention they all follow for
// coming in, going out, blocking input while something animates and the back key, so a screen
// adds only its own layout, intro, buttons and selector values.
//
// Life of a screen:
//   create<T>() builds it: analytics screen view, the three input listeners, selector 0 and not
//   frozen, the screen's own build(), then playOpening(). It comes in frozen; afterOpening()
//   makes it live. A leaving button sets the selector and calls playClosing(): frozen again,
//   afterClosing() stops actions and effects, runs takeLeave() and replaces the scene with the
//   next screen of the transitions table (a selector the table does not list keeps the screen,
//   frozen).
//
// While frozen the screen drops input: the back key on the screens whose dialogs can be open,
// touches on the screens that ask for that, and dialog opening and closing.
#include <cstdint>
#include <functional>
#include <new>
#include <string>

#include "engine/Color.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

namespace engine {
class Menu;
}

class Screen : public engine::Layer {
  public:
    // The screen layer's tag in its scene: code that only knows the running scene finds the
    // screen by it.
    static constexpr int SCREEN_TAG = 1;
    // How long a dialog takes to come in or go out, outside the play scenes.
    static constexpr double DIALOG_MOVE_TIME = 0.5;
    // The opaque yellow behind the menu scenery.
    static constexpr engine::Color4B MENU_SCENERY_COLOR{231, 208, 89, 255};

    // Constructs and builds a T; nullptr (the half-made layer released) when building fails.
    template <class T, class... Args>
    static T* create(Args&&... args) {
        T* layer = new (std::nothrow) T(std::forward<Args>(args)...);
        if (layer == nullptr) return nullptr;
        if (!layer->init()) {
            layer->release();
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }

    // A new scene holding a new T with tag 1 (and `layerName`, when given); nullptr when the
    // screen could not be made, which the director refuses with a log line, keeping the
    // running screen.
    template <class T>
    static engine::Scene* scene(const char* layerName = nullptr) {
        T* layer = create<T>();
        if (layer == nullptr) return nullptr;
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(layer, 0, SCREEN_TAG);
        if (layerName != nullptr) layer->setName(layerName);
        return scene;
    }

    // The class name: analytics and the transitions table know the screen by it.
    const std::string& getScreenName() const { return screenName_; }

    enum class BackKeyRule {
        // The main menu and the play scenes: nothing while frozen; with a dialog up the back key
        // does what that dialog's close button does (onBackInDialog), otherwise onBack.
        DIALOGS,
        // onBack whatever the freeze flag: it invokes one button's callback, which applies that
        // button's own checks.
        BUTTON,
        // The back key does nothing.
        IGNORED,
    };
    enum class FrozenTouches {
        CLAIMED,      // a frozen screen still claims touches (and touchBegan decides)
        NOT_CLAIMED,  // a frozen screen lets every touch pass
    };

    // ---- Lifecycle ----
    // Default: freeze, then afterOpening. Screens with an intro call afterOpening at its end.
    virtual void playOpening();
    // Default: the screen is live.
    virtual void afterOpening();
    virtual void playClosing();
    virtual void afterClosing();
    void onfreeze() { frozen_ = true; }
    void unfreeze() { frozen_ = false; }
    bool isFrozen() const { return frozen_; }

    // The next-screen selector: set by a leaving button just before playClosing.
    void setNextScreen(int32_t selector) { nextScreen_ = selector; }
    int32_t getNextScreen() const { return nextScreen_; }

    // ---- Dialog protocol ----
    // Opens a dialog of the kit when the screen is live and no dialog is up: freeze, disable the
    // button container, STATE 99, `show`, and after dialogMoveTime() STATE = dialogState and
    // unfreeze. False when not allowed now.
    bool openDialog(int32_t dialogState, const std::function<void()>& show);
    // Closes it when the screen is live and that dialog is up: freeze, STATE 99, `close`, and
    // after dialogMoveTime() STATE 0, the button container enabled again, unfreeze.
    bool closeDialog(int32_t dialogState, const std::function<void()>& close);
    // The menu holding the screen's buttons (not owned; a child of the screen).
    void setButtonContainer(engine::Menu* menu) { buttonContainer_ = menu; }
    engine::Menu* getButtonContainer() const { return buttonContainer_; }

    // The dialog kit's home button: stops everything the running screen animates or schedules,
    // then fades (0.35 s) to a new main menu. Does not go through afterClosing.
    static void goHomeFromDialog();

    // Under the DIALOGS rule: whether the back key acts on a dialog that is up while the screen
    // is frozen (a screen whose game goes on under its dialog).
    virtual bool takesBackInDialogWhileFrozen() const { return false; }

    // The desktop window's close button (there is none on the phone). True when the screen takes
    // the close and the game goes on: the offline game opens its pause dialog, so that the moves
    // since the last save are not lost without a word. False lets the game quit; a screen that
    // must leave something first (a network room) does so before answering false.
    virtual bool onCloseRequest() { return false; }

    // ---- Input (run by the engine) ----
    bool onTouchBegan(const engine::Touch& touch) final;
    void onTouchMoved(const engine::Touch& touch) final;
    void onTouchEnded(const engine::Touch& touch) final;
    void onKeyPressed(int keyCode) final;
    void onKeyReleased(int keyCode) final;
    void onAcceleration(const engine::Acceleration& acceleration) final;

  protected:
    explicit Screen(std::string screenName, BackKeyRule backKey = BackKeyRule::BUTTON,
                    FrozenTouches frozenTouches = FrozenTouches::CLAIMED);

    // The build step; create<T>() calls it once.
    bool init();
    // The screen's own part of the build: background, pictures, labels, button container. False
    // fails the build.
    virtual bool build() { return true; }
    // The screen's own leave-taking in afterClosing (banner, music, network room), before the
    // scene is replaced.
    virtual void takeLeave() {}
    // The back key with no dialog up (DIALOGS) or always (BUTTON).
    virtual void onBack() {}
    // The back key while the dialog of that STATE is up (DIALOGS only; never 99, the screen is
    // frozen then).
    virtual void onBackInDialog(int32_t /*dialogState*/) {}
    // Touches in the layer's own coordinates; touchBegan answers whether the screen claims it.
    virtual bool touchBegan(const engine::Vec2& /*location*/) { return true; }
    virtual void touchMoved(const engine::Vec2& /*location*/) {}
    virtual void touchEnded(const engine::Vec2& /*location*/) {}
    // The dialog protocol's wait; the play scenes scale it by the animation time unit.
    virtual double dialogMoveTime() const { return DIALOG_MOVE_TIME; }

    // The menu scenery's full-screen yellow, behind everything.
    void addMenuBackground();

  private:
    std::string screenName_;
    BackKeyRule backKey_;
    FrozenTouches frozenTouches_;
    int32_t nextScreen_ = 0;
    bool frozen_ = false;
    engine::Menu* buttonContainer_ = nullptr;
};
