#pragma once
// The page's part of the host table: the game's log lines go to the browser's console, its
// keyboard is the page's text input, and its sound plays through Web Audio (PageCalls.h). The
// services' part (static calls, links) is joined with it in a desktop::JoinedHost.
#include <functional>
#include <string>

#include "embed/halma_nuvi.h"
#include "engine/OpenUrl.h"

namespace web {

// log, showKeyboard and the sound functions; user is unused.
HalmaNuviHost pageHostTable();

// Addresses open in a new tab of the browser.
class PageUrlOpener : public engine::UrlOpener {
  public:
    // False (and a log line) for an address the page must not open: empty, or of a scheme
    // other than http, https and mailto (a "javascript:" link would run in the page).
    bool open(const std::string& url) override;

    // Told the address when the browser opened nothing.
    std::function<void(const std::string& url)> onFailed;
};

}  // namespace web
