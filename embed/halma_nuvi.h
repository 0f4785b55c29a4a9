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
 * - Threads: every call but halma_nuvi_api_version, halma_nuvi_last_error and the log level's
 *   (set_log_level, log_level) must come from the thread that created the game. From any other
 * thread a call is refused with HALMA_NUVI_ERROR_THREAD and changes nothing; the host forwards its
 * input to that thread itself. The host's callbacks below are always called on that thread, from
 * inside one of the calls.
 * - From inside a host callback only the calls that change nothing (halma_nuvi_status,
 *   halma_nuvi_last_error and the driver's queries of version 2: has_node, label_text,
 *   input_ready, visible_area, board_report, and refused_callbacks of version 3) and
 *   halma_nuvi_callback may be made; the others answer HALMA_NUVI_ERROR_STATE.
 * - Strings are UTF-8 and are copied before the call returns.
 */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The interface's version. A host passes the version it was written for in
 * HalmaNuviConfig.apiVersion; the library refuses versions it does not know. Versions 2 and 3
 * add the calls at the end of this file; a host written for an earlier version goes on working
 * unchanged (every struct of an earlier version keeps its size and layout). */
#define HALMA_NUVI_API_VERSION 3
#define HALMA_NUVI_API_VERSION_MIN 1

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
/* Typed text for the text field that has the keyboard, character by character. HALMA_NUVI_OK when
 * it took any of it (a field that fills up drops the rest); HALMA_NUVI_ERROR_STATE when no field
 * has the keyboard, and when the field took none of it (it is full, or refuses those
 * characters): the last error says which. */
int halma_nuvi_text(HalmaNuvi* game, const char* utf8);
/* The keyboard's delete key for that field. */
int halma_nuvi_delete_backward(HalmaNuvi* game);
/* The application went to the background / comes back (the phone's pause and resume). */
int halma_nuvi_background(HalmaNuvi* game);
int halma_nuvi_foreground(HalmaNuvi* game);
int halma_nuvi_status(const HalmaNuvi* game, HalmaNuviStatus* status);

/* At most this many callbacks the game acts on (and 64 MiB of their text) wait for the next
 * step; besides them, at most HALMA_NUVI_MAX_PENDING_LOG_CALLBACKS that only write the log (the
 * nearby component's nativeLog, Facebook's onLoginFailed, onShareSuccess, onShareCancel) and
 * 4 MiB of their text, so that log lines can never take the place of a callback that changes the
 * game. */
#define HALMA_NUVI_MAX_PENDING_CALLBACKS 4096
#define HALMA_NUVI_MAX_PENDING_LOG_CALLBACKS 1024

/* Delivers one of the host's callbacks, as a phone's Java part calls the game's JNI callbacks:
 * `classPath` and `method` name it ("com/brelolab/wrapper/ZividezaRoruvi", "onMessageReceived")
 * and `args` are its Java parameters in order (BOOLEAN, INT or STRING values). It runs at the
 * start of the next step, so a host may deliver it from inside one of its own functions (a login
 * that succeeds at once). An unknown callback or arguments of other types answer
 * HALMA_NUVI_ERROR_ARGUMENT; a full queue answers HALMA_NUVI_ERROR_STATE, and the callback is
 * counted as refused (halma_nuvi_refused_callbacks), as are the JNI callbacks a Java host makes
 * when theirs is full. Callbacks made while no game runs (between the library's load and the
 * first create, or after a destroy) wait for the next game's first step. */
int halma_nuvi_callback(HalmaNuvi* game, const char* classPath, const char* method,
                        const HalmaNuviValue* args, int32_t argCount);
/* Ends the game: the running screen closes, the stored settings are written, the handle is
 * gone. */
int halma_nuvi_destroy(HalmaNuvi* game);

/* ---- Version 2 ------------------------------------------------------------------------------
 * What a desktop host needs beyond a phone's: a driver for scripted runs and tests (what the
 * screen shows, input in design units, the board as text, a stand-in player), the window's close
 * button, the host's own notices drawn over the game, the host's own settings kept in the game's
 * settings file, and frames in the window's pixel order with the boxes that changed. Every rule
 * above holds for these calls too. Text answers follow one pattern: the text is copied into
 * `text` (cut to size - 1 bytes and always terminated when size > 0; text may be null when size
 * is 0) and *length, when length is not null, gets its whole length in bytes, so that a caller
 * can ask again with a bigger buffer. */

/* 1 when the running screen (the running scene's screen layer) has a descendant node of that
 * name, 0 when it has not, no screen runs yet or the name is "" (no node is looked for by no
 * name). */
int halma_nuvi_has_node(const HalmaNuvi* game, const char* name);
/* The text of the running screen's descendant label of that name: 1 with the text, 0 when there
 * is no such node or it is not a label (text and length are then left alone). */
int halma_nuvi_label_text(const HalmaNuvi* game, const char* name, char* text, size_t size,
                          size_t* length);
/* 0 while the game drops input (a scene transition runs), else 1. */
int halma_nuvi_input_ready(const HalmaNuvi* game);

/* A touch in design units of the visible area (origin bottom-left; the visible area is 768
 * units high), for drivers that script the game in its own coordinates. It is a finger of its
 * own and follows the one-finger rule of halma_nuvi_touch. */
int halma_nuvi_touch_design(HalmaNuvi* game, int phase, float x, float y);

/* The visible design area and how it lies on the surface. */
typedef struct HalmaNuviArea {
    float width, height; /* design units */
    float scale;         /* surface pixels per design unit */
    int32_t x, y;        /* where it starts on the surface, in pixels from the top-left */
    int32_t pixelWidth, pixelHeight;
} HalmaNuviArea;
int halma_nuvi_visible_area(const HalmaNuvi* game, HalmaNuviArea* area);

/* The running play screen as text: its board, counters and result rows. HALMA_NUVI_ERROR_STATE
 * when no board is shown. */
int halma_nuvi_board_report(const HalmaNuvi* game, char* text, size_t size, size_t* length);

/* A stand-in player (1) or none (0): while on, every seat the devices' players sit in plays
 * the computer's move, through the game's own input, drawing from the shared random
 * generator. */
int halma_nuvi_set_autoplay(HalmaNuvi* game, int on);

/* The window's close button. HALMA_NUVI_OK when the game took it and goes on (it asks the player
 * first), HALMA_NUVI_ENDED when the host should end the run (it then calls destroy). */
int halma_nuvi_close(HalmaNuvi* game);

/* ---- Notices drawn by the host over the game (toasts, the host's own buttons) ----
 * The items are drawn after the scene in every frame rendered, in their order, until the next
 * call replaces them (count 0 removes them all). A touch that begins inside an item that takes
 * touches goes to `touched` instead of the game, with the rest of that finger's touch. */
#define HALMA_NUVI_MAX_OVERLAY_ITEMS 16
typedef enum HalmaNuviAnchor {
    HALMA_NUVI_ANCHOR_CENTRE = 0, /* (x, y) is the box's centre, from the visible centre */
    HALMA_NUVI_ANCHOR_BOTTOM = 1  /* (x, y) is the middle of the box's bottom edge, from the
                                     middle of the visible area's bottom edge */
} HalmaNuviAnchor;
typedef struct HalmaNuviOverlayItem {
    int32_t id;          /* handed to `touched` */
    const char* text;    /* UTF-8; may be "" */
    int32_t anchor;      /* HalmaNuviAnchor */
    float x, y;          /* design units, y up */
    float width, height; /* the box in design units; 0: the text's size plus padding each side */
    float padding;
    float wrap;         /* text wider than this share of the visible width wraps; 0: one line */
    float fontSize;     /* design units */
    float cornerRadius; /* design units */
    uint8_t fill[4];    /* RGBA */
    uint8_t ink[4];     /* the text's RGBA */
    int32_t takesTouch;
} HalmaNuviOverlayItem;
typedef void (*HalmaNuviOverlayTouched)(void* user, int32_t id);
/* Items and their text are copied; the text is set in the game's "fonts/comicbd.ttf". An item
 * costs what it shows, whatever its size and text: only its part on the screen is drawn, text
 * larger than a box of fixed size is cut at the box's edges, and a frame's drawing stays bounded
 * with every item at every limit below. `touched`
 * runs inside halma_nuvi_touch (or halma_nuvi_touch_design) under the host-callback rule above;
 * it may be null (the items' touches are then only kept from the game). HALMA_NUVI_ERROR_ARGUMENT
 * for more than HALMA_NUVI_MAX_OVERLAY_ITEMS items, a null text, text that is not UTF-8 or is
 * longer than 4096 bytes, an unknown anchor, a size that is not finite, negative or more than
 * 4096 units (offsets: beyond -4096 to 4096), a font size beyond 256, a font size under 1 for
 * text that is not "" (text that small cannot be drawn; 0 draws none) or a wrap beyond 0 to 1. */
int halma_nuvi_set_overlay(HalmaNuvi* game, const HalmaNuviOverlayItem* items, int32_t count,
                           HalmaNuviOverlayTouched touched, void* user);

/* ---- The host's settings ----
 * The host keeps its own settings in the game's settings file, beside the game's, so that one
 * file has one writer. Only keys that begin with "desktop." are the host's; any other key answers
 * HALMA_NUVI_ERROR_ARGUMENT, so a host can never change the game's own state or its saved game.
 * get: 1 when the key is stored (value->type is set to the asked `type`, STRING text copied into
 * `text` as above and value->s pointed at it), 0 when it is not (value untouched). */
int halma_nuvi_setting_get(const HalmaNuvi* game, const char* key, int type, HalmaNuviValue* value,
                           char* text, size_t size, size_t* length);
/* Stores BOOLEAN, INT, FLOAT or STRING values; written with the game's own settings (at the end
 * of the step, and at destroy). A value is read back as any type the way the game reads its own
 * (an INT 3 as the STRING "3"). HALMA_NUVI_ERROR_ARGUMENT for a key of more than 256 bytes, text
 * that is not UTF-8 or longer than 16 KiB, a FLOAT that is not finite; HALMA_NUVI_ERROR_STATE when
 * the settings file would grow past half a megabyte (a value replaced by one no longer is always
 * taken). */
int halma_nuvi_setting_set(HalmaNuvi* game, const char* key, const HalmaNuviValue* value);
/* What the player should be told about the settings file (a damaged file set aside at start,
 * a write that did not reach the disk), once each, oldest first: 1 with a notice taken, 0 when
 * there is none. A notice cut to fit `size` is not taken: the next call answers it again, so a
 * host may ask with size 0 for its length first. At most 16 wait; later ones are dropped. */
int halma_nuvi_next_notice(HalmaNuvi* game, char* text, size_t size, size_t* length);

/* ---- Frames for a window ---- */
typedef enum HalmaNuviPixels {
    HALMA_NUVI_PIXELS_RGBA = 0, /* bytes R, G, B, A: halma_nuvi_render's */
    HALMA_NUVI_PIXELS_BGRX = 1  /* bytes B, G, R, X: a little-endian XRGB8888 window surface
                                   (X is written as 255) */
} HalmaNuviPixels;
/* A box of surface pixels, from the top-left. */
typedef struct HalmaNuviBox {
    int32_t x, y, width, height;
} HalmaNuviBox;
/* Draws the current frame into `pixels` (the surface's size, `format` order, rows `stride` bytes
 * apart). With keep 1 the buffer must hold what the last call drew into it: only what changed
 * since is written. With keep 0 the whole frame is written. The boxes written go into `boxes`
 * (at most maxBoxes; more are merged into fewer, covering boxes), their number into *boxCount:
 * 0 when nothing changed. boxes may be null when maxBoxes is 0 (*boxCount is then 0), and
 * boxCount may be null; a host that does not care about boxes passes keep 0.
 * Keeping is the caller's promise that the buffer is unchanged since the last call: the game
 * cannot see the pixels, but it writes the whole frame (one box of the whole surface) when the
 * buffer's address, stride or pixel order differ from the last call's, after a resize, and when
 * a frame was rendered by another call in between. */
int halma_nuvi_render_into(HalmaNuvi* game, uint8_t* pixels, int32_t width, int32_t height,
                           int32_t stride, int format, int keep, HalmaNuviBox* boxes,
                           int32_t maxBoxes, int32_t* boxCount);

/* ---- Version 3 ------------------------------------------------------------------------------
 * What a host needs to know that none of its callbacks was lost unseen. */

/* How many host callbacks were refused because the queue was full, since the library was
 * loaded: those the game acts on, and those that only write the log. Both only ever grow; a
 * host compares them with what it read before. */
typedef struct HalmaNuviRefusedCallbacks {
    uint64_t changingState;
    uint64_t onlyLogging;
} HalmaNuviRefusedCallbacks;
int halma_nuvi_refused_callbacks(const HalmaNuvi* game, HalmaNuviRefusedCallbacks* refused);

/* ---- A Java host (libhalma_nuvi.so in a Java VM) ----
 * Loading the library (System.loadLibrary) registers the callbacks with the host's classes that
 * declare them, with their Java types: a class that declares one with other types (or not
 * static native) makes the load fail with an UnsatisfiedLinkError that names it, instead of a
 * crash at the first call. A thread of the host's own that the library had to attach to the VM
 * (a native thread calling the exported calls) is detached when that thread ends. */

/* ---- The log (version 3) ----
 * The game's log lines go to the host's log function (or stderr) at one of two levels: INFO says
 * what happens (screens, rooms, moves, players, errors); DEBUG adds the lines the running
 * screens write every tick or every message. Without a level chosen by the host, a game takes
 * the level its profile's setting "desktop.log_level" names ("debug" or "info") when it is
 * created, and INFO when there is none. Both calls may be made at any time from any thread,
 * also before halma_nuvi_create; the host's choice then holds over the profile's. */
typedef enum HalmaNuviLogLevel {
    HALMA_NUVI_LOG_DEBUG = 0,
    HALMA_NUVI_LOG_INFO = 1
} HalmaNuviLogLevel;
/* HALMA_NUVI_ERROR_ARGUMENT for a level that is neither. */
int halma_nuvi_set_log_level(int32_t level);
int32_t halma_nuvi_log_level(void);

#ifdef __cplusplus
}
#endif

#endif /* HALMA_NUVI_H */
