/*
 * Bridges the host's C++ calls to the page's JavaScript. Each EM_JS function is the import that
 * runs in the page, and the web:: function of like name below wraps it, so that other sources need
 * no Emscripten header. Strings cross as addresses in WebAssembly memory, which UTF8ToString
 * decodes into JavaScript strings; flags cross as ints and are compared with 0 to give the page
 * real booleans.
 */
#include "web/host/PageCalls.h"

#include <emscripten.h>

// The bodies are JavaScript, run in the page's module; Module.page is set by the page before
// the game starts. (Not formatted as C++: it is not.)
// clang-format off
EM_JS(void, halma_page_log, (const char* line), { Module.page.log(UTF8ToString(line)); });
EM_JS(void, halma_page_show_keyboard, (int shown), { Module.page.showKeyboard(shown !== 0); });
// The page may answer with any truthy or falsy value; it is turned into 1 or 0 because the import
// returns an int.
EM_JS(int, halma_page_open_url, (const char* url),
      { return Module.page.openUrl(UTF8ToString(url)) ? 1 : 0; });
EM_JS(void, halma_page_play_music, (const char* name, int loop),
      { Module.page.sound.playMusic(UTF8ToString(name), loop !== 0); });
EM_JS(void, halma_page_stop_music, (), { Module.page.sound.stopMusic(); });
EM_JS(void, halma_page_pause_music, (), { Module.page.sound.pauseMusic(); });
EM_JS(void, halma_page_resume_music, (), { Module.page.sound.resumeMusic(); });
// The page's number is handed back unchanged as the effect's id, so its method must return one on
// every path, with -1 for nothing playing.
EM_JS(int, halma_page_play_effect, (const char* name, int loop, float pitch, float pan, float gain),
      { return Module.page.sound.playEffect(UTF8ToString(name), loop !== 0, pitch, pan, gain); });
EM_JS(void, halma_page_pause_all_effects, (), { Module.page.sound.pauseAllEffects(); });
EM_JS(void, halma_page_resume_all_effects, (), { Module.page.sound.resumeAllEffects(); });
EM_JS(void, halma_page_stop_all_effects, (), { Module.page.sound.stopAllEffects(); });
// clang-format on

namespace web {

void pageLog(const char* line) {
    halma_page_log(line);
}
void pageShowKeyboard(int shown) {
    halma_page_show_keyboard(shown);
}
bool pageOpenUrl(const char* url) {
    return halma_page_open_url(url) != 0;
}
void pagePlayMusic(const char* name, int loop) {
    halma_page_play_music(name, loop);
}
void pageStopMusic() {
    halma_page_stop_music();
}
void pagePauseMusic() {
    halma_page_pause_music();
}
void pageResumeMusic() {
    halma_page_resume_music();
}
int32_t pagePlayEffect(const char* name, int loop, float pitch, float pan, float gain) {
    return halma_page_play_effect(name, loop, pitch, pan, gain);
}
void pagePauseAllEffects() {
    halma_page_pause_all_effects();
}
void pageResumeAllEffects() {
    halma_page_resume_all_effects();
}
void pageStopAllEffects() {
    halma_page_stop_all_effects();
}

}  // namespace web
