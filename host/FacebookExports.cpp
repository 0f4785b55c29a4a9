/*
 * Bridges C-linkage functions to the host's Facebook class, converting between C strings and
 * std::string on the way.
 */
#include "host/FacebookExports.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/StaticCall.h"
#include "host/HostClasses.h"

using engine::StaticCall;

void FacebookCalls::login() {
    StaticCall::callVoid(HostClasses::FACEBOOK, "login");
}

extern "C" {

bool getLoginStatus() {
    return StaticCall::callBool(HostClasses::FACEBOOK, "getLoginStatus");
}

void login() {
    FacebookCalls::login();
}

char* getFBFirstName() {
    const std::string name = StaticCall::callString(HostClasses::FACEBOOK, "getFirstName");
    // The extra byte holds the terminator: a 3-letter name takes 4 bytes, an empty one 1. It comes
    // from malloc() because the caller releases it with free().
    char* copy = static_cast<char*>(std::malloc(name.size() + 1));
    if (copy != nullptr) std::memcpy(copy, name.c_str(), name.size() + 1);
    return copy;
}

void shareCurrentApp(const char* title, const char* imageUrl) {
    // Building a std::string from a null pointer is undefined, so null is sent as "".
    StaticCall::callVoid(HostClasses::FACEBOOK, "share",
                         {std::string(title != nullptr ? title : ""),
                          std::string(imageUrl != nullptr ? imageUrl : "")});
}

}  // extern "C"
