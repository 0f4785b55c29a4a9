package halma.host;

import java.util.ArrayDeque;

// The toasts the game shows, one after another like the phone's: each for its duration (0
// short, 1 long, other values milliseconds), the next one after it. Time moves by advance().
public final class ToastBoard {
    private record Toast(String text, double seconds) {}

    private final ArrayDeque<Toast> queue = new ArrayDeque<>();
    private double shown;

    static double secondsFor(int duration) {
        if (duration == 1) return 3.5;
        if (duration > 1) return duration / 1000.0;
        return 2.0;
    }

    public synchronized void show(String text, int duration) {
        queue.addLast(new Toast(text, secondsFor(duration)));
    }

    public synchronized void advance(double dt) {
        shown += dt;
        while (!queue.isEmpty() && shown >= queue.peekFirst().seconds()) {
            shown -= queue.removeFirst().seconds();
        }
        if (queue.isEmpty()) shown = 0;
    }

    // The toast on screen now, or null.
    public synchronized String current() {
        return queue.isEmpty() ? null : queue.peekFirst().text();
    }
}
