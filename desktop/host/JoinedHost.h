#pragma once
// One host table for the game made of several parts' tables: the services (static calls, links),
// the sound, and halma's own log and keyboard. Each part fills a table of its own, with its own
// `user`; the joined table hands every function its own part's user. A function two parts fill
// comes from the part added first.
//
// The game keeps a pointer to this object (the joined table's user), so it stays where it is and
// lives until the game is destroyed.
#include "embed/halma_nuvi.h"

namespace desktop {

class JoinedHost {
  public:
    JoinedHost() = default;
    JoinedHost(const JoinedHost&) = delete;
    JoinedHost& operator=(const JoinedHost&) = delete;

    void add(const HalmaNuviHost& part);
    // The table to pass in HalmaNuviConfig.host; its user is this object.
    const HalmaNuviHost& table() const { return table_; }

  private:
    // What the parts filled, and each function's user.
    HalmaNuviHost parts_{};
    struct Users {
        void* callStatic = nullptr;
        void* openUrl = nullptr;
        void* log = nullptr;
        void* showKeyboard = nullptr;
        void* playMusic = nullptr;
        void* stopMusic = nullptr;
        void* pauseMusic = nullptr;
        void* resumeMusic = nullptr;
        void* playEffect = nullptr;
        void* pauseAllEffects = nullptr;
        void* resumeAllEffects = nullptr;
        void* stopAllEffects = nullptr;
    } users_;
    HalmaNuviHost table_{};

    friend struct JoinedCalls;
};

}  // namespace desktop
