#include "host/BreloFacebook.h"

#include <cmath>
#include <cstdlib>

#include "engine/StaticCall.h"
#include "host/FacebookExports.h"
#include "host/HostClasses.h"
#include "host/HostHooks.h"

bool BreloFacebook::FBgetLoginStatus() {
    return getLoginStatus();
}

void BreloFacebook::FBlogin() {
    FacebookCalls::login();
}

std::string BreloFacebook::FBgetFirstName() {
    char* name = getFBFirstName();
    std::string copy = name != nullptr ? name : "";
    std::free(name);
    return copy;
}

void BreloFacebook::FBshareCurrentApp(const std::string& title, const std::string& imageUrl) {
    shareCurrentApp(title.c_str(), imageUrl.c_str());
}

void BreloFacebook::FBshowLoginButton(float x, float y) {
    const float scale = HostHooks::shared().pixelScale();
    const auto px = static_cast<int32_t>(std::fabs(x) * scale);
    const auto py = static_cast<int32_t>(std::fabs(y) * scale);
    engine::StaticCall::callVoid(HostClasses::FACEBOOK, "showLoginButton", {px, py});
}

void BreloFacebook::FBhideLoginButton() {
    engine::StaticCall::callVoid(HostClasses::FACEBOOK, "hideLoginButton");
}

void BreloFacebook::FBonConnected() {
    if (RoomDialogActions* dialog = HostHooks::shared().roomDialog()) dialog->onFBConnected();
}
