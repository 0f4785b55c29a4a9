#include "host/BreloFacebook.h"

#include <cmath>
#include <cstdlib>

#include "engine/Director.h"
#include "engine/StaticCall.h"
#include "host/FacebookExports.h"
#include "host/HostClasses.h"
#include "host/RoomDialogActions.h"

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
    // Pixels per design unit across the window; 1 before the window has a size.
    const engine::Director& director = engine::Director::shared();
    const float pixels = director.getFrameSize().width;
    const float units = director.getWinSize().width;
    const float scale = pixels > 0 && units > 0 ? pixels / units : 1.0f;
    const auto px = static_cast<int32_t>(std::fabs(x) * scale);
    const auto py = static_cast<int32_t>(std::fabs(y) * scale);
    engine::StaticCall::callVoid(HostClasses::FACEBOOK, "showLoginButton", {px, py});
}

void BreloFacebook::FBhideLoginButton() {
    engine::StaticCall::callVoid(HostClasses::FACEBOOK, "hideLoginButton");
}

void BreloFacebook::FBonConnected() {
    if (RoomDialogActions* dialog = RoomDialogActions::running()) dialog->onFBConnected();
}
