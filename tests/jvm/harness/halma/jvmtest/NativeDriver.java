package halma.jvmtest;

// The test entry points of the native library: it drives the game's calls into the host and
// reports the effects of the host's callbacks.
public final class NativeDriver {
    static {
        System.loadLibrary("halma_jni_test_lib");
    }

    private NativeDriver() {}

    // Names of every call the library can drive, from its own table.
    public static native String[] exportedNames();

    // Runs one call with its arguments written as text; answers the result as text ("void",
    // "true", "false", a number or the string itself), or null for an unknown name.
    public static native String invoke(String name, String[] args);

    // The same, from a thread the Java VM did not start (the class must still be found).
    public static native String invokeOnNativeThread(String name, String[] args);

    // The effects recorded since the last call: audio calls and room-dialog steps, joined with
    // commas.
    public static native String takeEffects();

    // One frame of the game, on the calling thread: the game's thread is whichever steps it.
    // Callbacks posted since the last frame run here.
    public static native void step();

    // From here on the library's log lines go nowhere (a long run of many threads).
    public static native void quietLog();

    public static native void setListenerState(int state);

    public static native int listenerState();

    public static native boolean bannerAdsLoaded();

    public static native boolean frameLoopRunning();

    // Calls the host with methods that do not exist or with wrong types; answers the results.
    public static native String probeMissing();
}
