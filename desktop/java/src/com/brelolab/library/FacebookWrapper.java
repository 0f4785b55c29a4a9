package com.brelolab.library;

import halma.host.JavaHost;

// A local stand-in for the Facebook account: login succeeds before the next frame with the
// first name of the operating-system account (or the property halma.firstName); share shows a
// toast; the login button is only noted in the log.
public final class FacebookWrapper {
    private FacebookWrapper() {}

    public static boolean getLoginStatus() {
        JavaHost.current().trace("FacebookWrapper.getLoginStatus");
        return JavaHost.current().isLoggedIn();
    }

    public static void login() {
        JavaHost.current().trace("FacebookWrapper.login");
        JavaHost host = JavaHost.current();
        host.log("login as " + JavaHost.accountFirstName());
        host.later(() -> {
            host.setLoggedIn(true);
            onLoginSuccess();
        });
    }

    public static String getFirstName() {
        JavaHost.current().trace("FacebookWrapper.getFirstName");
        return JavaHost.current().isLoggedIn() ? JavaHost.accountFirstName() : "";
    }

    public static void share(String title, String imageUrl) {
        JavaHost.current().trace("FacebookWrapper.share " + title + " " + imageUrl);
        JavaHost host = JavaHost.current();
        host.log("share " + title + " " + imageUrl);
        host.toasts().show("Shared: " + title, 0);
        host.later(FacebookWrapper::onShareSuccess);
    }

    public static void showLoginButton(int x, int y) {
        JavaHost.current().trace("FacebookWrapper.showLoginButton " + x + " " + y);
        JavaHost.current().log("login button at " + x + "," + y);
    }

    public static void hideLoginButton() {
        JavaHost.current().trace("FacebookWrapper.hideLoginButton");
        JavaHost.current().log("login button hidden");
    }

    public static native void onLoginSuccess();

    public static native void onLogout();

    public static native void onLoginFailed();

    public static native void onShareSuccess();

    public static native void onShareCancel();
}
