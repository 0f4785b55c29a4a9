package halma.host;

import java.awt.Desktop;
import java.net.URI;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.List;

// What the Java host's classes share: the log, the toasts, the browser, the answers the phone's
// services would give a moment later (run on the game's thread before the next frame), and
// whether the player asked to leave. The host classes (com.brelolab...) are static, as the game
// calls them, so they reach the one host of the process through current().
public final class JavaHost {
    // The most recent log lines kept for a look from tests and the window's title.
    private static final int KEPT_LINES = 400;

    private static final JavaHost HOST = new JavaHost();
    private static final boolean TRACE = Boolean.getBoolean("halma.trace");

    private final ArrayDeque<String> lines = new ArrayDeque<>();
    private final ArrayDeque<Runnable> nextFrame = new ArrayDeque<>();
    private final ToastBoard toasts = new ToastBoard();
    private boolean loggedIn;

    private JavaHost() {}

    public static JavaHost current() {
        return HOST;
    }

    public synchronized void log(String line) {
        System.err.println("host: " + line);
        if (lines.size() == KEPT_LINES) lines.removeFirst();
        lines.addLast(line);
    }

    // A host class was called: kept with the log lines, printed only with -Dhalma.trace=true.
    public synchronized void trace(String call) {
        if (TRACE) System.err.println("host call: " + call);
        if (lines.size() == KEPT_LINES) lines.removeFirst();
        lines.addLast(call);
    }

    public synchronized List<String> recentLines() {
        return new ArrayList<>(lines);
    }

    public synchronized void clearLines() {
        lines.clear();
    }

    public ToastBoard toasts() {
        return toasts;
    }

    // Runs `answer` on the game's thread before its next frame.
    public synchronized void later(Runnable answer) {
        nextFrame.addLast(answer);
    }

    // Called by the game's thread at the start of every frame. Answers queued meanwhile wait for
    // the frame after.
    public void runAnswers() {
        List<Runnable> due;
        synchronized (this) {
            due = new ArrayList<>(nextFrame);
            nextFrame.clear();
        }
        for (Runnable answer : due) answer.run();
    }

    public synchronized boolean isLoggedIn() {
        return loggedIn;
    }

    public synchronized void setLoggedIn(boolean value) {
        loggedIn = value;
    }

    // The desktop's browser or mail program; false (and a log line) where there is none, as in
    // a headless run. Only http, https and mailto addresses are handed on.
    public boolean openUrl(String url) {
        URI uri;
        try {
            uri = new URI(url);
        } catch (java.net.URISyntaxException e) {
            log("not an address: " + url);
            return false;
        }
        String scheme = uri.getScheme() == null ? "" : uri.getScheme().toLowerCase();
        if (!scheme.equals("http") && !scheme.equals("https") && !scheme.equals("mailto")) {
            log("not opened (scheme \"" + scheme + "\"): " + url);
            return false;
        }
        if (!Desktop.isDesktopSupported()) {
            log("no desktop to open " + url);
            return false;
        }
        Desktop desktop = Desktop.getDesktop();
        try {
            if (scheme.equals("mailto") && desktop.isSupported(Desktop.Action.MAIL)) {
                desktop.mail(uri);
            } else if (desktop.isSupported(Desktop.Action.BROWSE)) {
                desktop.browse(uri);
            } else {
                log("the desktop cannot open " + url);
                return false;
            }
        } catch (java.io.IOException | UnsupportedOperationException | SecurityException e) {
            log("cannot open " + url + ": " + e.getMessage());
            return false;
        }
        log("opened " + url);
        return true;
    }

    // The name the local account stand-in logs in with: the first word of the account's name.
    public static String accountFirstName() {
        String name = System.getProperty("halma.firstName", System.getProperty("user.name", "Player"));
        String first = name.trim().split("\\s+")[0];
        return first.isEmpty() ? "Player" : first;
    }
}
