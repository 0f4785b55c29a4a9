package halma.host;

import halma.embed.GameStatus;
import halma.embed.HalmaNuvi;
import halma.embed.HalmaNuviHost;
import java.util.concurrent.ConcurrentLinkedQueue;

// One game in this process, driven from the thread that starts it (the game's thread). Input
// from other threads (the window's event thread) is posted and handed to the game at the start
// of the next frame, since the library takes calls from the game's thread only.
public final class GameSession implements AutoCloseable {
    public record Options(String resourceDir, String profileDir, long seed, int width,
            int height) {}

    // One input, played on the game's thread; answers the library's result code.
    public interface Input {
        int apply(long game);
    }

    public static final class StartException extends Exception {
        private static final long serialVersionUID = 1L;

        StartException(String message) {
            super(message);
        }
    }

    private final long game;
    private volatile int width;
    private volatile int height;
    private byte[] rgba;
    private boolean keyboardShown;
    private volatile boolean closeEnded;
    private final ConcurrentLinkedQueue<Input> inputs = new ConcurrentLinkedQueue<>();
    private final JavaHost host = JavaHost.current();

    private GameSession(long game, int width, int height) {
        this.game = game;
        this.width = width;
        this.height = height;
        this.rgba = new byte[width * height * 4];
    }

    // Loads the library, makes the game and connects the nearby service client, as a phone's
    // activity connects its own.
    public static GameSession start(Options options) throws StartException {
        HalmaNuvi.load();
        GameSession[] made = new GameSession[1];
        HalmaNuviHost.setServices(new HalmaNuviHost.Services() {
            @Override
            public boolean openUrl(String url) {
                return JavaHost.current().openUrl(url);
            }

            @Override
            public void showKeyboard(boolean shown) {
                if (made[0] != null) made[0].keyboardShown = shown;
            }
        });
        long game = HalmaNuvi.create(options.resourceDir(), options.profileDir(), options.seed(),
                options.width(), options.height());
        if (game < 0) throw new StartException(HalmaNuvi.lastError());
        made[0] = new GameSession(game, options.width(), options.height());
        LanNearby.connectGoogleApiClient();
        return made[0];
    }

    // From any thread: played before the next frame.
    public void post(Input input) {
        inputs.add(input);
    }

    public void postTouch(int phase, long id, float x, float y) {
        post(g -> HalmaNuvi.touch(g, phase, id, x, y));
    }

    public void postBack() {
        post(HalmaNuvi::back);
    }

    // Typed text goes only to a field that has the keyboard.
    public void postText(String text) {
        post(g -> keyboardShown ? HalmaNuvi.text(g, text) : HalmaNuvi.OK);
    }

    public void postDeleteBackward() {
        post(g -> keyboardShown ? HalmaNuvi.deleteBackward(g) : HalmaNuvi.OK);
    }

    public void postBackground() {
        post(HalmaNuvi::background);
    }

    public void postForeground() {
        post(HalmaNuvi::foreground);
    }

    // The window's close button, handed to the game: mid-game it opens the pause dialog so that
    // the game can be saved; elsewhere, or closing again, the run ends (closeEnded()).
    public void postClose() {
        post(g -> {
            int result = HalmaNuvi.close(g);
            if (result != HalmaNuvi.OK) closeEnded = true;
            return result == HalmaNuvi.ENDED ? HalmaNuvi.OK : result;
        });
    }

    // The player's close button ended the run.
    public boolean closeEnded() {
        return closeEnded;
    }

    public void postResize(int newWidth, int newHeight) {
        post(g -> {
            int result = HalmaNuvi.resize(g, newWidth, newHeight);
            if (result == HalmaNuvi.OK) {
                width = newWidth;
                height = newHeight;
                rgba = new byte[newWidth * newHeight * 4];
            }
            return result;
        });
    }

    // One frame of dt seconds on the game's thread: posted input, the services' answers, the
    // network, then the game. Answers HalmaNuvi.OK, ENDED, or an error code.
    public int frame(double dt) {
        for (Input input = inputs.poll(); input != null; input = inputs.poll()) {
            int result = input.apply(game);
            if (result < 0) host.log("input refused: " + HalmaNuvi.lastError());
        }
        host.runAnswers();
        LanNearby.poll();
        host.toasts().advance(dt);
        return HalmaNuvi.step(game, dt);
    }

    // The current frame as RGBA bytes (the same array every call until the size changes).
    public byte[] render() {
        int result = HalmaNuvi.render(game, rgba, width, height);
        if (result != HalmaNuvi.OK) host.log("render: " + HalmaNuvi.lastError());
        return rgba;
    }

    public int width() {
        return width;
    }

    public int height() {
        return height;
    }

    public long handle() {
        return game;
    }

    public GameStatus status() {
        return HalmaNuvi.status(game);
    }

    @Override
    public void close() {
        if (HalmaNuvi.destroy(game) != HalmaNuvi.OK) host.log("destroy: " + HalmaNuvi.lastError());
    }
}
