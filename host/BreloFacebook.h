#pragma once
// The game's view of the host's Facebook login and sharing. Online play is offered only to a
// logged-in player, whose first name makes the online player name.
#include <string>

class BreloFacebook {
  public:
    static bool FBgetLoginStatus();
    static void FBlogin();
    static std::string FBgetFirstName();
    static void FBshareCurrentApp(const std::string& title, const std::string& imageUrl);
    // Shows the host's own login button. The position is in design units; the host gets screen
    // pixels without the signs: (int)(|x| * s), (int)(|y| * s), s = pixels per design unit.
    // NaN reaches the host as 0, a value beyond the int range as the largest int.
    static void FBshowLoginButton(float x, float y);
    static void FBhideLoginButton();
    // A login succeeded: the play-mode dialog, when it is the running screen, takes the name.
    static void FBonConnected();
};
