#include "desktop/QuitSignals.h"

#include <SDL.h>

namespace desktop {

namespace {

volatile std::sig_atomic_t received = 0;

void onSignal(int number) {
    received = number;
}

}  // namespace

QuitSignals::QuitSignals() {
    received = 0;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait for events returns early and the loop looks at the flag.
    sigaction(SIGINT, &action, &previousInt_);
    sigaction(SIGTERM, &action, &previousTerm_);
}

QuitSignals::~QuitSignals() {
    sigaction(SIGINT, &previousInt_, nullptr);
    sigaction(SIGTERM, &previousTerm_, nullptr);
}

bool QuitSignals::requested() const {
    return received != 0;
}

int QuitSignals::signal() const {
    return received;
}

}  // namespace desktop
