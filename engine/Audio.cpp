/*
 * Keeps one process-wide player in a function-local static, silent from first use and never null,
 * so player() can return a reference.
 */
#include "engine/Audio.h"

#include "engine/SilentAudio.h"

namespace engine {

namespace {

std::shared_ptr<AudioPlayer>& installed() {
    static std::shared_ptr<AudioPlayer> player = std::make_shared<SilentAudio>();
    return player;
}

}  // namespace

void Audio::setPlayer(std::shared_ptr<AudioPlayer> player) {
    installed() = player ? std::move(player) : std::make_shared<SilentAudio>();
}

AudioPlayer& Audio::player() {
    return *installed();
}

}  // namespace engine
