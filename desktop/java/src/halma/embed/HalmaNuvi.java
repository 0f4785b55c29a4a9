package halma.embed;

// The game library (libhalma_nuvi.so) for a Java host: the same calls as its C interface
// (halma_nuvi.h), with the handle as a long. Every call but apiVersion and lastError must come
// from the thread that created the game; from another thread it answers ERROR_THREAD and changes
// nothing. Failures answer a negative code and lastError() says why.
//
// The game calls the host's classes by name (com.brelolab...), and HalmaNuviHost for the browser
// and the keyboard; they must be reachable through the class loader that loaded this class.
public final class HalmaNuvi {
    public static final int OK = 0;
    public static final int ENDED = 1;
    public static final int ERROR_ARGUMENT = -1;
    public static final int ERROR_STATE = -2;
    public static final int ERROR_THREAD = -3;
    public static final int ERROR_START = -4;

    public static final int TOUCH_BEGAN = 0;
    public static final int TOUCH_MOVED = 1;
    public static final int TOUCH_ENDED = 2;
    public static final int TOUCH_CANCELLED = 3;

    public static final int LOG_DEBUG = 0;
    public static final int LOG_INFO = 1;

    private HalmaNuvi() {}

    // Loads the library once; its load hook puts the static calls into the host's classes in
    // place and registers the callbacks the host's classes declare. A class that declares one
    // with other Java types than the game's makes this throw an UnsatisfiedLinkError naming it.
    public static void load() {
        System.loadLibrary("halma_nuvi");
    }

    public static native int apiVersion();

    public static native String lastError();

    // The game's handle (positive), or a negative code.
    public static native long create(String resourceDir, String profileDir, long seed, int width,
            int height);

    public static native int resize(long game, int width, int height);

    public static native int step(long game, double dt);

    // The frame into `rgba`: width x height pixels of 4 bytes, red first, rows top to bottom.
    public static native int render(long game, byte[] rgba, int width, int height);

    // In surface pixels, origin top-left; one finger is followed at a time.
    public static native int touch(long game, int phase, long id, float x, float y);

    public static native int back(long game);

    public static native int text(long game, String text);

    public static native int deleteBackward(long game);

    public static native int background(long game);

    public static native int foreground(long game);

    // The level of the game's log lines (LOG_DEBUG adds every tick's), from now on; it holds
    // over the profile's "desktop.log_level". Any thread, also before create.
    public static native int setLogLevel(int level);

    public static native int logLevel();

    // The window's close button: OK when the game took it (it asks the player first, as its
    // pause dialog does mid-game), ENDED when the host should end the run.
    public static native int close(long game);

    // Null when the call is refused.
    public static native GameStatus status(long game);

    // How many of the host's callbacks were refused because too many waited for the next step,
    // since the library was loaded: {those the game acts on, those that only log}. Null when the
    // call is refused.
    public static native long[] refusedCallbacks(long game);

    public static native int destroy(long game);
}
