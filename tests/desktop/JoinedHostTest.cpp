// halma's one host table joined from its parts' tables: every function reaches its own part with
// that part's user, the first part to fill a function keeps it, and what no part fills stays
// empty (the game then answers as a missing class would).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/host/JoinedHost.h"

namespace {

struct Part {
    std::string name;
    std::vector<std::string> calls;
};

void record(void* user, const std::string& what) {
    static_cast<Part*>(user)->calls.push_back(what);
}

TEST(JoinedHost, eachFunctionReachesItsOwnPartWithThatPartsUser) {
    Part services{"services", {}};
    Part sound{"sound", {}};
    HalmaNuviHost first{};
    first.user = &services;
    first.callStatic = [](void* user, const char* classPath, const char*, const char*,
                          const HalmaNuviValue*, int, HalmaNuviValue*) {
        record(user, std::string("callStatic ") + classPath);
        return 1;
    };
    first.log = [](void* user, const char* line) { record(user, std::string("log ") + line); };
    HalmaNuviHost second{};
    second.user = &sound;
    second.log = [](void* user, const char*) { record(user, "log from the second part"); };
    second.playEffect = [](void* user, const char* path, int, float, float, float) -> int32_t {
        record(user, std::string("playEffect ") + path);
        return 7;
    };

    desktop::JoinedHost joined;
    joined.add(first);
    joined.add(second);
    const HalmaNuviHost& table = joined.table();
    EXPECT_EQ(table.user, &joined);
    HalmaNuviValue result{};
    EXPECT_EQ(table.callStatic(table.user, "a/B", "m", "()V", nullptr, 0, &result), 1);
    table.log(table.user, "hello");
    EXPECT_EQ(table.playEffect(table.user, "sfx/touch.ogg", 0, 1, 0, 1), 7);

    EXPECT_EQ(services.calls, (std::vector<std::string>{"callStatic a/B", "log hello"}));
    EXPECT_EQ(sound.calls, (std::vector<std::string>{"playEffect sfx/touch.ogg"}));
    EXPECT_EQ(table.openUrl, nullptr);
    EXPECT_EQ(table.showKeyboard, nullptr);
    EXPECT_EQ(table.stopMusic, nullptr);
}

}  // namespace
