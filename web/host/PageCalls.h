#pragma once
// What the page's JavaScript (web/page/halma-page.js) does for the host: the browser's console,
// its keyboard, its tabs and its Web Audio. Each function calls the page's `Module.page` object
// of the same name; strings are UTF-8 and are copied before the call returns. Only the web
// host's own sources call these.
#include <cstdint>

namespace web {

void pageLog(const char* line);
// A text field has the keyboard (1) or none has (0).
void pageShowKeyboard(int shown);
// Opens the address in a new tab; false when the browser refused it (a blocked pop-up).
bool pageOpenUrl(const char* url);

// Resource names ("sfx/touch.ogg"), read from the page's content folder.
void pagePlayMusic(const char* name, int loop);
void pageStopMusic();
void pagePauseMusic();
void pageResumeMusic();
// The effect's id, or -1 when nothing plays (sound not allowed yet, an unknown name).
int32_t pagePlayEffect(const char* name, int loop, float pitch, float pan, float gain);
void pagePauseAllEffects();
void pageResumeAllEffects();
void pageStopAllEffects();

}  // namespace web
