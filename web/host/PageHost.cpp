/*
 * Connects the game's host table and its link opener to the page's JavaScript calls. The table's
 * functions keep no state and ignore their user pointer, so one table fits any game.
 */
#include "web/host/PageHost.h"

#include "engine/Log.h"
#include "web/host/PageCalls.h"

namespace web {

// Value-initialised, so the entries not set here stay null. The lambdas capture nothing, which
// lets them convert to plain function pointers.
HalmaNuviHost pageHostTable() {
    HalmaNuviHost host{};
    host.log = [](void*, const char* line) { pageLog(line); };
    host.showKeyboard = [](void*, int shown) { pageShowKeyboard(shown); };
    host.playMusic = [](void*, const char* path, int loop) {
        if (path != nullptr) pagePlayMusic(path, loop);
    };
    host.stopMusic = [](void*) { pageStopMusic(); };
    host.pauseMusic = [](void*) { pagePauseMusic(); };
    host.resumeMusic = [](void*) { pageResumeMusic(); };
    host.playEffect = [](void*, const char* path, int loop, float pitch, float pan,
                         float gain) -> int32_t {
        return path != nullptr ? pagePlayEffect(path, loop, pitch, pan, gain) : -1;
    };
    host.pauseAllEffects = [](void*) { pagePauseAllEffects(); };
    host.resumeAllEffects = [](void*) { pageResumeAllEffects(); };
    host.stopAllEffects = [](void*) { pageStopAllEffects(); };
    return host;
}

bool PageUrlOpener::open(const std::string& url) {
    const bool allowed = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 ||
                         url.rfind("mailto:", 0) == 0;
    if (!allowed) {
        engine::log("page: not opening an address of another kind than http, https or mailto");
        return false;
    }
    if (pageOpenUrl(url.c_str())) return true;
    engine::log("page: the browser opened no tab for the link");
    // Called only when the browser opened nothing; an address refused above just gets its log
    // line.
    if (onFailed) onFailed(url);
    return false;
}

}  // namespace web
