package com.brelolab.library;

import halma.host.JavaHost;

// Analytics: to the log only; nothing leaves the machine.
public final class FirebaseWrapper {
    private FirebaseWrapper() {}

    public static void logScreen(String name) {
        JavaHost.current().trace("FirebaseWrapper.logScreen " + name);
        JavaHost.current().log("analytics screen " + name);
    }

    public static void logEvent(String category, String action) {
        JavaHost.current().trace("FirebaseWrapper.logEvent " + category + " " + action);
        JavaHost.current().log("analytics event " + category + " " + action);
    }
}
