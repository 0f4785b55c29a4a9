package com.brelolab.wrapper;

// A host whose nearby component declares two of the game's callbacks with other Java types than
// the game's: loading the game library must fail and name them, not crash at the first call.
public final class ZividezaRoruvi {
    private ZividezaRoruvi() {}

    public static native void onMessageReceived(int senderIndex, String message);

    public static native void onServiceStarted();

    public native void nativeLog(String text);
}
