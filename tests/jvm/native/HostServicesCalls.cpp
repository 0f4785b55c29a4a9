// Rows for the general services, ads, analytics, Facebook and Google services.
#include <cstdlib>

#include "ExportedCallTable.h"
#include "host/BreloFacebook.h"
#include "host/BreloGMS.h"
#include "host/FacebookExports.h"
#include "host/HostExports.h"

namespace {

using Args = std::vector<std::string>;

// The pointer borrows from args, so it is good only while that vector lives unchanged. An index
// past the end gives "" instead of an out-of-range read, so a row called with too few arguments
// still runs; atoi and strtof then turn the "" into 0.
const char* arg(const Args& args, size_t i) {
    return i < args.size() ? args[i].c_str() : "";
}

// F is a template argument, so each instantiation is a plain function with the signature the rows
// share and needs no lambda. The fixed answer "void" tells the harness that the call ran: invoke
// returns null for a name it cannot find.
template <void (*F)()>
std::string voidCall(const Args&) {
    F();
    return "void";
}

template <bool (*F)()>
std::string boolCall(const Args&) {
    return answerText(F());
}

// Being a namespace-scope object, this is constructed during static initialisation. findCall
// compares names exactly and returns the first match, so a second row under the same name would
// never be reached.
const RegisterExportedCalls rows{
    {"showInterstitial", voidCall<showInterstitial>},
    {"showInterstitialVideo", voidCall<showInterstitialVideo>},
    {"isInterstitialVideoAvailable", boolCall<isInterstitialVideoAvailable>},
    {"showCloseAdsMust", voidCall<showCloseAdsMust>},
    {"showBannerAdmob", voidCall<showBannerAdmob>},
    {"hideBannerAdmob", voidCall<hideBannerAdmob>},
    {"isTriggeredAdsReady", boolCall<isTriggeredAdsReady>},
    {"showTriggeredAds", voidCall<showTriggeredAds>},
    {"logEvent",
     [](const Args& a) {
         logEvent(arg(a, 0));
         return std::string("void");
     }},
    {"logAction",
     [](const Args& a) {
         logAction(arg(a, 0), arg(a, 1));
         return std::string("void");
     }},
    {"showRate", voidCall<showRate>},
    {"showMore", voidCall<showMore>},
    {"showMail", voidCall<showMail>},
    {"displayToast",
     [](const Args& a) {
         // atoi gives 0 for text that does not start with a number: "1" passes 1, a missing second
         // argument passes 0.
         displayToast(arg(a, 0), std::atoi(arg(a, 1)));
         return std::string("void");
     }},
    {"isInternetAvailable", boolCall<isInternetAvailable>},
    {"getLoginStatus", boolCall<getLoginStatus>},
    {"login", voidCall<login>},
    {"getFBFirstName",
     [](const Args&) {
         // The caller owns the returned buffer, so the text is copied before the free. A null
         // answer becomes "(null)", which keeps it apart from an empty name, and freeing null does
         // nothing.
         char* name = getFBFirstName();
         std::string copy = name != nullptr ? name : "(null)";
         std::free(name);
         return copy;
     }},
    {"shareCurrentApp",
     [](const Args& a) {
         shareCurrentApp(arg(a, 0), arg(a, 1));
         return std::string("void");
     }},
    {"BreloFacebook::FBshowLoginButton",
     [](const Args& a) {
         BreloFacebook::FBshowLoginButton(std::strtof(arg(a, 0), nullptr),
                                          std::strtof(arg(a, 1), nullptr));
         return std::string("void");
     }},
    {"BreloFacebook::FBlogin", voidCall<BreloFacebook::FBlogin>},
    {"BreloFacebook::FBhideLoginButton", voidCall<BreloFacebook::FBhideLoginButton>},
    {"BreloGMS::isGMSAvailable", boolCall<BreloGMS::isGMSAvailable>},
    {"BreloGMS::requestEnableGMS", voidCall<BreloGMS::requestEnableGMS>},
    {"BreloGMS::isLocationAccessPermitted", boolCall<BreloGMS::isLocationAccessPermitted>},
    {"BreloGMS::requestLocationAccess", voidCall<BreloGMS::requestLocationAccess>},
    {"BreloGMS::isLocationEnabled", boolCall<BreloGMS::isLocationEnabled>},
    {"BreloGMS::requestEnableLocation", voidCall<BreloGMS::requestEnableLocation>},
};

}  // namespace
