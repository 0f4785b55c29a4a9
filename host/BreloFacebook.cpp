#include "host/BreloFacebook.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/Director.h"
#include "engine/StaticCall.h"
#include "host/FacebookExports.h"
#include "host/HostClasses.h"
#include "host/RoomDialogActions.h"

namespace {

// |units| * scale as whole pixels, truncated towards zero. A position that is not a number
// becomes 0 and one beyond the int range its largest value: converting such a float to an int is
// undefined.
int32_t toPixels(float units, float scale) {
    const double pixels = std::fabs(static_cast<double>(units)) * scale;
    if (std::isnan(pixels)) return 0;
    if (pixels >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(pixels);
}

}  // namespace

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
    engine::StaticCall::callVoid(HostClasses::FACEBOOK, "showLoginButton",
                                 {toPixels(x, scale), toPixels(y, scale)});
}

void BreloFacebook::FBhideLoginButton() {
    engine::StaticCall::callVoid(HostClasses::FACEBOOK, "hideLoginButton");
}

void BreloFacebook::FBonConnected() {
    if (RoomDialogActions* dialog = RoomDialogActions::running()) dialog->onFBConnected();
}
