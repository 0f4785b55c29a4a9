/*
 * Merges several host tables into one by putting a forwarding function in front of each part's
 * function. add() records a part's function with that part's user and places the matching
 * forwarder in table_. When the game calls it, user leads back to the JoinedHost, and the
 * forwarder calls the recorded function with the recorded user. Forwarders don't check for null,
 * because one is placed only together with the function it calls.
 */
#include "desktop/host/JoinedHost.h"

namespace desktop {

// The joined table's functions: each calls its part's function with the part's user.
struct JoinedCalls {
    // The cast relies on add() having stored a plain JoinedHost pointer as the table's user.
    static const JoinedHost& of(void* user) { return *static_cast<const JoinedHost*>(user); }

    static int callStatic(void* user, const char* classPath, const char* method,
                          const char* signature, const HalmaNuviValue* args, int argCount,
                          HalmaNuviValue* result) {
        const JoinedHost& h = of(user);
        // The part's own user replaces the joined one; the other arguments and the result pass
        // through unchanged.
        return h.parts_.callStatic(h.users_.callStatic, classPath, method, signature, args,
                                   argCount, result);
    }
    static int openUrl(void* user, const char* url) {
        const JoinedHost& h = of(user);
        return h.parts_.openUrl(h.users_.openUrl, url);
    }
    static void log(void* user, const char* line) {
        const JoinedHost& h = of(user);
        h.parts_.log(h.users_.log, line);
    }
    static void showKeyboard(void* user, int shown) {
        const JoinedHost& h = of(user);
        h.parts_.showKeyboard(h.users_.showKeyboard, shown);
    }
    static void playMusic(void* user, const char* path, int loop) {
        const JoinedHost& h = of(user);
        h.parts_.playMusic(h.users_.playMusic, path, loop);
    }
    static void stopMusic(void* user) {
        const JoinedHost& h = of(user);
        h.parts_.stopMusic(h.users_.stopMusic);
    }
    static void pauseMusic(void* user) {
        const JoinedHost& h = of(user);
        h.parts_.pauseMusic(h.users_.pauseMusic);
    }
    static void resumeMusic(void* user) {
        const JoinedHost& h = of(user);
        h.parts_.resumeMusic(h.users_.resumeMusic);
    }
    static int32_t playEffect(void* user, const char* path, int loop, float pitch, float pan,
                              float gain) {
        const JoinedHost& h = of(user);
        return h.parts_.playEffect(h.users_.playEffect, path, loop, pitch, pan, gain);
    }
    static void pauseAllEffects(void* user) {
        const JoinedHost& h = of(user);
        h.parts_.pauseAllEffects(h.users_.pauseAllEffects);
    }
    static void resumeAllEffects(void* user) {
        const JoinedHost& h = of(user);
        h.parts_.resumeAllEffects(h.users_.resumeAllEffects);
    }
    static void stopAllEffects(void* user) {
        const JoinedHost& h = of(user);
        h.parts_.stopAllEffects(h.users_.stopAllEffects);
    }
};

namespace {

// Takes a part's function when the joined table has none of that name yet.
template <class Function>
void take(Function& mine, void*& myUser, Function theirs, void* theirUser, Function& joined,
          Function trampoline) {
    // The first part to fill a name keeps it, and a name that no part fills stays null in the
    // joined table too. If two parts both give openUrl, the second one's function and user are
    // both ignored, so a function is never paired with another part's user.
    if (mine != nullptr || theirs == nullptr) return;
    mine = theirs;
    myUser = theirUser;
    joined = trampoline;
}

}  // namespace

// Copies the function and user pointers out of the part, so the part's table need not outlive this
// call, but what its user points at must.
void JoinedHost::add(const HalmaNuviHost& part) {
    table_.user = this;
// One field name picks the same entry in all the structures. A new host function therefore needs a
// member in Users, a forwarder in JoinedCalls and a line below; without that line the joined table
// leaves it null.
#define HALMA_JOIN(name) \
    take(parts_.name, users_.name, part.name, part.user, table_.name, &JoinedCalls::name)
    HALMA_JOIN(callStatic);
    HALMA_JOIN(openUrl);
    HALMA_JOIN(log);
    HALMA_JOIN(showKeyboard);
    HALMA_JOIN(playMusic);
    HALMA_JOIN(stopMusic);
    HALMA_JOIN(pauseMusic);
    HALMA_JOIN(resumeMusic);
    HALMA_JOIN(playEffect);
    HALMA_JOIN(pauseAllEffects);
    HALMA_JOIN(resumeAllEffects);
    HALMA_JOIN(stopAllEffects);
#undef HALMA_JOIN
}

}  // namespace desktop
