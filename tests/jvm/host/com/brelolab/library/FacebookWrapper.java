package com.brelolab.library;

import halma.jvmtest.Recorder;

// Stand-in for the host class: records each call the game makes and answers what the test set.
public final class FacebookWrapper {
    private static final String CLASS = "com/brelolab/library/FacebookWrapper";

    public static boolean getLoginStatus() {
        Recorder.record(CLASS, "getLoginStatus");
        return Recorder.answerBoolean();
    }

    public static void login() {
        Recorder.record(CLASS, "login");
    }

    public static String getFirstName() {
        Recorder.record(CLASS, "getFirstName");
        return Recorder.answerString();
    }

    public static void share(String title, String imageUrl) {
        Recorder.record(CLASS, "share", title, imageUrl);
    }

    public static void showLoginButton(int x, int y) {
        Recorder.record(CLASS, "showLoginButton", x, y);
    }

    public static void hideLoginButton() {
        Recorder.record(CLASS, "hideLoginButton");
    }

    // Callbacks into the game.
    public static native void onLoginSuccess();
    public static native void onLogout();
    public static native void onLoginFailed();
    public static native void onShareSuccess();
    public static native void onShareCancel();
}
