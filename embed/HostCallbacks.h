#pragma once
// The C host's functions (HalmaNuviHost) as the engine's services, and the guard that keeps a
// host from calling back into the game while one of its functions runs: the game is in the
// middle of a frame then, and a nested step or destroy would pull it from under itself.
#include <memory>

#include "embed/EmbeddedGame.h"
#include "embed/halma_nuvi.h"

namespace embed {

// Marks the time a host function runs. Nests.
class HostCallbackScope {
  public:
    HostCallbackScope();
    ~HostCallbackScope();
    HostCallbackScope(const HostCallbackScope&) = delete;
    HostCallbackScope& operator=(const HostCallbackScope&) = delete;
    static bool active();
};

// Every call of `inner` inside a HostCallbackScope.
std::shared_ptr<engine::StaticCallHost> guardedStaticCalls(
    std::shared_ptr<engine::StaticCallHost> inner);

// The services a C host offers. A missing static-call function answers every call as a missing
// class would; the other missing members keep the engine's defaults.
HostServices servicesFromHost(const HalmaNuviHost& host);

}  // namespace embed
