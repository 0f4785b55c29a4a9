package halma.host;

import java.awt.GraphicsEnvironment;
import java.awt.image.BufferedImage;
import java.io.IOException;
import java.io.OutputStream;
import java.nio.file.AccessDeniedException;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import javax.imageio.ImageIO;

// The Java host of the game library: a Swing window running the game at 60 frames a second.
//
//   halma-java [--resources DIR] [--profile DIR] [--seed N] [--size WxH]
//              [--nearby-port N] [--nearby-targets HOST[:PORT],...]
//              [--log-level info|debug] [--frames N] [--screenshot FILE.png]
//
// Without a display (java.awt.headless) the game runs as fast as it can on a virtual clock of
// 1/60 s a frame, for --frames frames (600 unless given), and writes the last frame to
// --screenshot. Exit status: 0 when the player left or the run ended, 1 when the game could not
// start, 2 for a bad command line.
public final class Main {
    private static final double FRAME = 1.0 / 60.0;

    private Main() {}

    public static void main(String[] args) {
        Arguments parsed;
        try {
            parsed = Arguments.parse(args);
        } catch (IllegalArgumentException e) {
            System.err.println("halma-java: " + e.getMessage());
            System.err.println(Arguments.USAGE);
            System.exit(2);
            return;
        }
        if (parsed.help) {
            System.out.println(Arguments.USAGE);
            return;
        }
        if (parsed.logLevel != null) {
            halma.embed.HalmaNuvi.load();
            halma.embed.HalmaNuvi.setLogLevel(parsed.logLevel.equals("debug")
                    ? halma.embed.HalmaNuvi.LOG_DEBUG : halma.embed.HalmaNuvi.LOG_INFO);
        }
        LanNearby.start(parsed.nearbyPort, parsed.nearbyTargets);
        GameSession session;
        try {
            session = GameSession.start(new GameSession.Options(parsed.resources, parsed.profile,
                    parsed.seed, parsed.width, parsed.height));
        } catch (GameSession.StartException e) {
            System.err.println("halma-java: the game did not start: " + e.getMessage());
            System.exit(1);
            return;
        }
        int status;
        if (GraphicsEnvironment.isHeadless()) {
            status = runHeadless(session, parsed);
        } else {
            status = runWindow(session);
        }
        session.close();
        // Rooms served or joined end for their peers.
        LanNearby.stop();
        System.exit(status);
    }

    private static int runHeadless(GameSession session, Arguments parsed) {
        int frames = parsed.frames > 0 ? parsed.frames : 600;
        System.err.println("halma-java: no display: " + frames + " frames on a virtual clock");
        for (int i = 0; i < frames; i++) {
            int result = session.frame(FRAME);
            if (result != halma.embed.HalmaNuvi.OK) break;
        }
        System.out.println("halma-java: " + session.status().screen() + " after "
                + session.status().frames() + " frames");
        if (parsed.screenshot != null) return saveFrame(session, parsed.screenshot) ? 0 : 1;
        return 0;
    }

    // 60 frames a second in real time, until the player leaves, or closes the window where the
    // game lets the run end (mid-game the close button opens the pause dialog first).
    private static int runWindow(GameSession session) {
        GameWindow window = new GameWindow(session);
        window.open();
        long last = System.nanoTime();
        long next = last;
        while (!session.closeEnded()) {
            long now = System.nanoTime();
            double dt = Math.min(0.25, Math.max(1e-6, (now - last) / 1e9));
            last = now;
            int result = session.frame(dt);
            if (result == halma.embed.HalmaNuvi.ENDED) break;
            if (result < 0) {
                System.err.println("halma-java: " + halma.embed.HalmaNuvi.lastError());
                break;
            }
            window.show(session.render(), session.width(), session.height());
            next += (long) (FRAME * 1e9);
            long sleep = next - System.nanoTime();
            if (sleep > 0) {
                try {
                    Thread.sleep(sleep / 1_000_000, (int) (sleep % 1_000_000));
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                    break;
                }
            } else {
                next = System.nanoTime();  // late: do not try to catch up
            }
        }
        window.close();
        return 0;
    }

    static boolean saveFrame(GameSession session, String path) {
        byte[] rgba = session.render();
        int width = session.width();
        int height = session.height();
        BufferedImage image = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
        for (int i = 0, at = 0; i < width * height; i++, at += 4) {
            image.setRGB(i % width, i / width,
                    (rgba[at] & 0xff) << 16 | (rgba[at + 1] & 0xff) << 8 | (rgba[at + 2] & 0xff));
        }
        // The file is opened here, not by ImageIO, which prints a stack trace of its own for a
        // file it cannot make; one line says why.
        try (OutputStream out = Files.newOutputStream(Path.of(path))) {
            ImageIO.setUseCache(false);
            if (!ImageIO.write(image, "png", out)) throw new IOException("no PNG writer");
            return true;
        } catch (IOException | InvalidPathException e) {
            String why = e instanceof NoSuchFileException ? "no such folder, or it takes no files"
                    : e instanceof AccessDeniedException ? "permission denied"
                    : e.getMessage();
            System.err.println("halma-java: cannot write " + path + ": " + why);
            return false;
        }
    }
}
