#ifndef HALMA_NUVI_H
#define HALMA_NUVI_H
/*
 * The game as a library a host embeds and drives (libhalma_nuvi.so).
 *
 * The host owns the window and the loop: it creates the game once, then every frame steps it by
 * the time that passed and renders it into a buffer of its own, hands it touches, the back key
 * and typed text, and tells it when the application goes to the background and comes back. The
 * game reaches the host's services (ads, analytics, toasts, Facebook, Google services, nearby
 * rooms) through the host's static-call function, exactly as it calls a phone's Java classes.
 * The same interface is offered to Java by the class halma.embed.HalmaNuvi (see JniEmbedding).
 *
 *   HalmaNuviConfig config = HALMA_NUVI_CONFIG_INIT;
 *   config.resourceDir = "build/default/resources";
 *   config.profileDir = "/tmp/profile";
 *   config.width = 1366; config.height = 768;
 *   HalmaNuvi* game = NULL;
 *   if (halma_nuvi_create(&config, &game) != HALMA_NUVI_OK) puts(halma_nuvi_last_error());
 *   while (halma_nuvi_step(game, 1.0 / 60) == HALMA_NUVI_OK)
 *       halma_nuvi_render(game, pixels, 1366, 768, 1366 * 4);
 *   halma_nuvi_destroy(game);
 *
 * Rules every call follows:
 * - Errors are negative result codes; halma_nuvi_last_error() then tells why, in English, for
 *   the calling thread. No call ever ends the process or throws.
 * - One game per process (the game's state is process-wide, as on a phone, and survives a
 *   destroy and a new create just as it survives an activity being made again).
 * - Threads: every call but halma_nuvi_api_version and halma_nuvi_last_error must come from the
 *   thread that created the game. From any other thread a call is refused with
 *   HALMA_NUVI_ERROR_THREAD and changes nothing; the host forwards its input to that thread
 *   itself. The host's callbacks below are always called on that thread, from inside one of the
 *   calls.
 * - From inside a host callback no call but halma_nuvi_status and halma_nuvi_last_error may be
 *   made; the others answer HALMA_NUVI_ERROR_STATE.
 * - Strings are UTF-8 and are copied before the call returns.
 */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The interface's version. A host passes the version it was written for in
 * HalmaNuviConfig.apiVersion; the library refuses versions it does not know. */
#define HALMA_NUVI_API_VERSION 1

typedef enum HalmaNuviResult {
    HALMA_NUVI_OK = 0,
    /* halma_nuvi_step: the game has ended (the player left it); the host closes. */
    HALMA_NUVI_ENDED = 1,
    /* A null, out-of-range or malformed argument, or a handle that is not the live game. */
    HALMA_NUVI_ERROR_ARGUMENT = -1,
    /* Not possible now: a game already runs, a call from inside a host callback, no text field
     * has the keyboard. */
    HALMA_NUVI_ERROR_STATE = -2,
    /* Called from another thread than the one that created the game. */
    HALMA_NUVI_ERROR_THREAD = -3,
    /* The game could not start: missing resources, a profile folder that cannot be made, an
     * unknown interface version. */
    HALMA_NUVI_ERROR_START = -4
} HalmaNuviResult;

/* A value passed to or answered by a host's static method. */
typedef enum HalmaNuviType {
    HALMA_NUVI_VOID = 0,
    HALMA_NUVI_BOOLEAN = 1,
    HALMA_NUVI_INT = 2,
    HALMA_NUVI_FLOAT = 3,
    HALMA_NUVI_STRING = 4
} HalmaNuviType;

typedef struct HalmaNuviValue {
    HalmaNuviType type;
    int32_t i;     /* BOOLEAN (0 or 1) and INT */
    float f;       /* FLOAT */
    const char* s; /* STRING; never null in arguments */
} HalmaNuviValue;

/* What the host offers the game. Every member may be null: a missing static-call function
 * answers every call as a missing class would (false, 0, 0.0, ""), a missing audio table keeps
 * the sound's state without playing anything. */
typedef struct HalmaNuviHost {
    void* user; /* handed back to every function */

    /* Calls the static method `method` of the host class `classPath` ("com/brelolab/library/
     * FacebookWrapper"), whose JNI signature is `signature` ("(Ljava/lang/String;I)V").
     * Answers 1 with `result` set to a value of the asked type (result->type is preset to it),
     * or 0 when there is no such class or method. A STRING result must stay readable until the
     * function is next called; the game copies it at once. */
    int (*callStatic)(void* user, const char* classPath, const char* method, const char* signature,
                      const HalmaNuviValue* args, int argCount, HalmaNuviValue* result);
    /* Opens an address in the browser; answers 1 when the platform accepted it. */
    int (*openUrl)(void* user, const char* url);
    /* One line of the game's debug log (no newline). Null: the lines go to stderr. */
    void (*log)(void* user, const char* line);
    /* The game wants the on-screen keyboard shown (1) or hidden (0). */
    void (*showKeyboard)(void* user, int shown);

    /* The sound. Paths are resource names ("sfx/touch.ogg"). */
    void (*playMusic)(void* user, const char* path, int loop);
    void (*stopMusic)(void* user);
    void (*pauseMusic)(void* user);
    void (*resumeMusic)(void* user);
    /* Answers the effect's id, or -1 when nothing plays. */
    int32_t (*playEffect)(void* user, const char* path, int loop, float pitch, float pan,
                          float gain);
    void (*pauseAllEffects)(void* user);
    void (*resumeAllEffects)(void* user);
    void (*stopAllEffects)(void* user);
} HalmaNuviHost;

typedef struct HalmaNuviConfig {
    int32_t apiVersion;      /* HALMA_NUVI_API_VERSION */
    const char* resourceDir; /* the game's content: an existing folder */
    const char* profileDir;  /* the stored settings (settings.ini); made when missing */
    uint32_t seed;           /* the shared random generator's seed */
    int32_t width;           /* the surface in pixels, 1 to 16384 each */
    int32_t height;
    const HalmaNuviHost* host; /* copied; may be null */
} HalmaNuviConfig;

#define HALMA_NUVI_CONFIG_INIT \
    { HALMA_NUVI_API_VERSION, NULL, NULL, 0, 0, 0, NULL }

typedef struct HalmaNuvi HalmaNuvi;

/* What a host may want to know about the running game. */
typedef struct HalmaNuviStatus {
    int32_t width, height; /* the surface in pixels */
    int32_t running;       /* the frame loop runs (not in the background, no ad over it) */
    int32_t ended;         /* the player left the game */
    int32_t musicPlaying;  /* a piece is loaded and not stopped (paused counts as playing) */
    int32_t musicPaused;
    int32_t effectsPaused;
    int32_t keyboardShown; /* a text field has the keyboard */
    uint64_t frames;       /* frames stepped */
    double gameTime;       /* seconds of game time ticked */
    int32_t dialog;        /* the screen's dialog that is up, in the screen's own numbering:
                              0 none, 99 while one opens or closes */
    char screen[64];       /* the running screen's class name ("SceneMenu"); "" before one */
} HalmaNuviStatus;

typedef enum HalmaNuviTouchPhase {
    HALMA_NUVI_TOUCH_BEGAN = 0,
    HALMA_NUVI_TOUCH_MOVED = 1,
    HALMA_NUVI_TOUCH_ENDED = 2,
    HALMA_NUVI_TOUCH_CANCELLED = 3
} HalmaNuviTouchPhase;

int32_t halma_nuvi_api_version(void);
/* Why the calling thread's last call failed; "" when it did not. Valid until the thread's next
 * call. */
const char* halma_nuvi_last_error(void);

/* Makes the game and runs its start sequence (the studio splash comes first). */
int halma_nuvi_create(const HalmaNuviConfig* config, HalmaNuvi** game);
/* The surface changed size (rotation, a resized window). The game keeps the screen metrics it
 * laid out with at start-up; what it shows is scaled to the new size. */
int halma_nuvi_resize(HalmaNuvi* game, int32_t width, int32_t height);
/* One frame: the host's queued answers, then dt seconds of game time (0 < dt <= 1; the host
 * splits longer gaps). Answers HALMA_NUVI_ENDED once the game has ended. */
int halma_nuvi_step(HalmaNuvi* game, double dt);
/* Draws the current frame into `rgba` (width x height pixels, 4 bytes each, red first, rows top
 * to bottom `stride` bytes apart), with the engine's CPU renderer. The size must be the
 * surface's. */
int halma_nuvi_render(HalmaNuvi* game, uint8_t* rgba, int32_t width, int32_t height,
                      int32_t stride);
/* A touch in surface pixels (origin top-left). The game follows one finger at a time: the
 * first finger down is followed until it ends or is cancelled, other fingers are ignored. */
int halma_nuvi_touch(HalmaNuvi* game, int phase, int64_t id, float x, float y);
/* The device's back key, pressed and released. */
int halma_nuvi_back(HalmaNuvi* game);
/* Typed text for the text field that has the keyboard; HALMA_NUVI_ERROR_STATE when none has. */
int halma_nuvi_text(HalmaNuvi* game, const char* utf8);
/* The keyboard's delete key for that field. */
int halma_nuvi_delete_backward(HalmaNuvi* game);
/* The application went to the background / comes back (the phone's pause and resume). */
int halma_nuvi_background(HalmaNuvi* game);
int halma_nuvi_foreground(HalmaNuvi* game);
int halma_nuvi_status(const HalmaNuvi* game, HalmaNuviStatus* status);

/* At most this many callbacks (and 64 MiB of their text) wait for the next step. */
#define HALMA_NUVI_MAX_PENDING_CALLBACKS 4096

/* Delivers one of the host's callbacks, as a phone's Java part calls the game's JNI callbacks:
 * `classPath` and `method` name it ("com/brelolab/wrapper/ZividezaRoruvi", "onMessageReceived")
 * and `args` are its Java parameters in order (BOOLEAN, INT or STRING values). It runs at the
 * start of the next step, so a host may deliver it from inside one of its own functions (a login
 * that succeeds at once). An unknown callback or arguments of other types answer
 * HALMA_NUVI_ERROR_ARGUMENT; a full queue answers HALMA_NUVI_ERROR_STATE. */
int halma_nuvi_callback(HalmaNuvi* game, const char* classPath, const char* method,
                        const HalmaNuviValue* args, int32_t argCount);
/* Ends the game: the running screen closes, the stored settings are written, the handle is
 * gone. */
int halma_nuvi_destroy(HalmaNuvi* game);

#ifdef __cplusplus
}
#endif

#endif /* HALMA_NUVI_H */
