package halma.jvmembed;

import com.brelolab.library.AdMobInterstitialAdsWrapper;
import com.brelolab.library.BreloGMSWrapper;
import com.brelolab.library.ChartboostWrapper;
import com.brelolab.library.FacebookWrapper;
import com.brelolab.library.VmaxInterstitialWrapper;
import com.brelolab.wrapper.VarozuvuVezazuv;
import com.brelolab.wrapper.ZividezaRoruvi;
import halma.embed.GameStatus;
import halma.embed.HalmaNuvi;
import halma.host.GameSession;
import halma.host.JavaHost;
import halma.host.LanNearby;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashSet;
import java.util.List;
import java.util.Set;
import java.util.function.Predicate;

// The game library in a Java VM, driven by the Java host as a player would drive it, headless:
// the menu is reached and shown, an offline game is played by touches, the background and the
// foreground stop and resume the music and keep the settings, every exported call and every
// callback is made from Java threads, and calls from a thread that is not the game's are
// refused, and a room the game serves through the host's LAN component is joined by a LAN peer.
// Arguments: the exported-call list, the game library's path, the resource folder, a scratch
// folder for the profile, the nearby-peer program.
public final class EmbeddedGameCheck {
    private static final double FRAME = 1.0 / 60.0;
    private static final int HEIGHT = 768;

    private final List<String> failures = new ArrayList<>();
    private final String resources;
    private final String profile;

    private EmbeddedGameCheck(String resources, String profile) {
        this.resources = resources;
        this.profile = profile;
    }

    public static void main(String[] args) throws Exception {
        EmbeddedGameCheck check = new EmbeddedGameCheck(args[2], args[3]);
        // The checks read each message the nearby callbacks log, a debug line.
        HalmaNuvi.load();
        if (HalmaNuvi.setLogLevel(HalmaNuvi.LOG_DEBUG) != HalmaNuvi.OK
                || HalmaNuvi.logLevel() != HalmaNuvi.LOG_DEBUG) {
            check.fail("the log level was not taken");
        }
        // Rooms on loopback only, on a port of their own.
        if (!LanNearby.start(0, "127.0.0.1")) check.fail("the LAN component did not start");
        GameSession game = check.callbacksBeforeTheGame();
        check.menuAndFrame(game);
        check.offlineGame(game);
        game.close();

        game = check.start();
        check.backgroundKeepsMusicAndSettings(game);
        check.exportedCalls(game, Files.readAllLines(Path.of(args[0])), args[1]);
        check.callbacks(game);
        check.logLinesNeverCrowdOutTheGamesCallbacks(game);
        check.nativeThreadsLeaveTheVm(args[1]);
        check.lanRoom(game, args[4]);
        check.otherThreadsAreRefused(game);
        game.close();
        LanNearby.stop();

        if (!check.failures.isEmpty()) {
            for (String failure : check.failures) System.out.println("FAIL: " + failure);
            System.exit(1);
        }
        System.out.println("EMBEDDED GAME OK");
    }

    private void fail(String what) {
        failures.add(what);
    }

    private void expect(boolean condition, String what) {
        if (!condition) fail(what);
    }

    private GameSession start() throws GameSession.StartException {
        return GameSession.start(new GameSession.Options(resources, profile, 7, 1366, HEIGHT));
    }

    private static void frames(GameSession game, double seconds) {
        for (int i = 0; i < Math.round(seconds / FRAME); i++) game.frame(FRAME);
    }

    private static boolean until(GameSession game, Predicate<GameStatus> done, double seconds) {
        for (int i = 0; i < seconds / FRAME; i++) {
            if (done.test(game.status())) return true;
            game.frame(FRAME);
        }
        return done.test(game.status());
    }

    private boolean reach(GameSession game, String screen, double seconds) {
        boolean reached = until(game, s -> s.screen().equals(screen), seconds);
        expect(reached, "no " + screen + " within " + seconds + " s, on " + game.status().screen());
        return reached;
    }

    // A tap on a screen position in design units (origin bottom-left; one unit is one pixel).
    private static void tap(GameSession game, float x, float y) {
        game.postTouch(HalmaNuvi.TOUCH_BEGAN, 0, x, HEIGHT - y);
        game.postTouch(HalmaNuvi.TOUCH_ENDED, 0, x, HEIGHT - y);
    }

    private static int[] pixel(byte[] rgba, int width, int x, int y) {
        int at = (y * width + x) * 4;
        return new int[] {rgba[at] & 0xff, rgba[at + 1] & 0xff, rgba[at + 2] & 0xff,
            rgba[at + 3] & 0xff};
    }

    private void menuAndFrame(GameSession game) {
        if (!reach(game, "SceneMenu", 10)) return;
        frames(game, 1.0);
        byte[] rgba = game.render();
        int width = game.width();
        // The play button's green ring left of its triangle, and the yellow sky above the hills.
        int[] ring = pixel(rgba, width, 610, 480);
        expect(ring[1] > 150 && ring[0] < 150 && ring[2] < 120,
                "the play button is not green: " + Arrays.toString(ring));
        int[] sky = pixel(rgba, width, 30, 30);
        expect(sky[0] > 180 && sky[1] > 160 && sky[2] < 150,
                "the sky is not yellow: " + Arrays.toString(sky));
        Set<Integer> colours = new HashSet<>();
        for (int i = 0; i < rgba.length; i += 4) {
            expect(rgba[i + 3] == (byte) 0xff, "pixel " + i / 4 + " is not opaque");
            colours.add((rgba[i] & 0xff) << 16 | (rgba[i + 1] & 0xff) << 8 | (rgba[i + 2] & 0xff));
            if (!failures.isEmpty()) return;
        }
        expect(colours.size() > 500, "a frame of " + colours.size() + " colours");
    }

    private void offlineGame(GameSession game) {
        tap(game, 683, 288);  // play
        if (!reach(game, "DialogPlaySelects", 3)) return;
        frames(game, 1.0);
        tap(game, 448, 407);  // New game
        if (!reach(game, "ScenePlayerSelects", 3)) return;
        frames(game, 1.0);
        tap(game, 683, 663);  // star point 0: the computer
        frames(game, 0.6);
        tap(game, 683, 106);  // star point 3: the computer
        frames(game, 0.6);
        tap(game, 683, 384);  // play
        if (!reach(game, "ScenePlayOff", 3)) return;
        boolean over = until(game, s -> s.dialog() == 3, 3600);
        expect(over, "the offline game did not reach its result");
    }

    private void backgroundKeepsMusicAndSettings(GameSession game) {
        if (!reach(game, "SceneMenu", 10)) return;
        frames(game, 1.0);
        GameStatus before = game.status();
        expect(before.musicPlaying() && !before.musicPaused(), "the menu plays no music");
        game.postBackground();
        game.frame(FRAME);
        GameStatus away = game.status();
        expect(!away.running() && away.musicPaused() && away.effectsPaused(),
                "the background left the game running: " + away);
        frames(game, 1.0);
        expect(game.status().gameTime() == away.gameTime(), "game time passed in the background");
        game.postForeground();
        game.frame(FRAME);
        GameStatus back = game.status();
        expect(back.running() && back.musicPlaying() && !back.musicPaused()
                && !back.effectsPaused(), "the foreground did not resume: " + back);

        // The music switch, turned off in the settings, survives the trip.
        tap(game, 525, 64);
        frames(game, 1.2);
        tap(game, 769, 383);
        frames(game, 0.5);
        expect(!game.status().musicPlaying(), "the music switch did not stop the music");
        game.postBack();
        frames(game, 1.0);
        game.postBackground();
        game.frame(FRAME);
        game.postForeground();
        frames(game, 0.5);
        expect(!game.status().musicPlaying(), "the foreground started music the player stopped");
        try {
            String settings = Files.readString(Path.of(profile, "settings.ini"));
            expect(settings.contains("MUSIC"), "the music switch is not in the profile");
        } catch (java.io.IOException e) {
            fail("no settings.ini: " + e.getMessage());
        }
        // And back on, so that the next checks hear music again.
        tap(game, 525, 64);
        frames(game, 1.2);
        tap(game, 769, 383);
        frames(game, 0.5);
        game.postBack();
        frames(game, 1.0);
    }

    // One pass over every exported call, on the calling thread.
    private void callEach(GameSession game, List<ExportedCall> calls, String thread) {
        JavaHost host = JavaHost.current();
        for (ExportedCall call : calls) {
            host.clearLines();
            String expected = call.answer().get();
            String answer = ExportsDriver.call(call.name(), call.args());
            expect(expected.equals(answer), call.name() + " on " + thread + " answered " + answer
                    + ", the host " + expected);
            expect(host.recentLines().contains(call.reaches()),
                    call.name() + " on " + thread + " did not reach " + call.reaches() + ": "
                            + host.recentLines());
        }
    }

    private void exportedCalls(GameSession game, List<String> exportList, String libraryPath)
            throws InterruptedException {
        if (!ExportsDriver.open(libraryPath)) {
            fail("the game library is not loaded from " + libraryPath);
            return;
        }
        List<ExportedCall> calls = ExportedCalls.all();
        Set<String> listed = new HashSet<>();
        for (String line : exportList) {
            if (!line.isEmpty() && !line.startsWith("#") && !line.startsWith("halma_nuvi_")) {
                listed.add(line.trim());
            }
        }
        Set<String> checked = new HashSet<>();
        for (ExportedCall call : calls) checked.add(call.name());
        Set<String> driven = new HashSet<>(Arrays.asList(ExportsDriver.names()));
        expect(listed.equals(checked), "exported " + listed + " but checked " + checked);
        expect(listed.equals(driven), "exported " + listed + " but the driver makes " + driven);

        // From the game's thread, then from a thread of the check's own while the game waits.
        callEach(game, calls, "the game's thread");
        game.frame(FRAME);
        Thread other = new Thread(() -> callEach(game, calls, "another thread"), "other");
        other.start();
        other.join();
        game.frame(FRAME);
        expect(JavaHost.accountFirstName().equals("Tester"), "the account name is not Tester");
    }

    // Every callback, from a thread that is not the game's, then its effect after one frame
    // (callbacks from other threads may wait for the game's next frame).
    private void callbacks(GameSession game) throws InterruptedException {
        List<Runnable> shown = List.of(AdMobInterstitialAdsWrapper::onInterstitialShown,
                ChartboostWrapper::onInterstitialShown, VmaxInterstitialWrapper::onInterstitialShown);
        List<Runnable> dismissed = List.of(AdMobInterstitialAdsWrapper::onInterstitialDismissed,
                ChartboostWrapper::onInterstitialDismissed,
                VmaxInterstitialWrapper::onInterstitialDismissed);
        for (int i = 0; i < shown.size(); i++) {
            onOtherThread(shown.get(i));
            game.frame(FRAME);
            GameStatus covered = game.status();
            expect(!covered.running() && covered.musicPaused(),
                    "interstitial " + i + " shown left the game running: " + covered);
            onOtherThread(dismissed.get(i));
            game.frame(FRAME);
            GameStatus uncovered = game.status();
            expect(uncovered.running() && !uncovered.musicPaused(),
                    "interstitial " + i + " dismissed did not resume: " + uncovered);
        }
        onOtherThread(() -> {
            VarozuvuVezazuv.onBannerAdsFailedToLoad();
            VarozuvuVezazuv.onBannerAdsLoaded();
            FacebookWrapper.onLoginSuccess();
            FacebookWrapper.onLoginFailed();
            FacebookWrapper.onShareSuccess();
            FacebookWrapper.onShareCancel();
            FacebookWrapper.onLogout();
            BreloGMSWrapper.onRequestLocationAccessResult(true);
            BreloGMSWrapper.onRequestEnableLocationResult(false);
            ZividezaRoruvi.onServiceStarted();
            ZividezaRoruvi.onServiceFailed(2);
            ZividezaRoruvi.onStartRoomResult(false);
            ZividezaRoruvi.onStartDiscoveryResult(false);
            ZividezaRoruvi.onConnectingResult(false);
            ZividezaRoruvi.onAcceptingClient("check-player");
            ZividezaRoruvi.onMessageReceived("", "");
            ZividezaRoruvi.onMessageReceived("check-sender", "no message");
            ZividezaRoruvi.onDisconnected(3);
            ZividezaRoruvi.nativeLog("from the check ✓");
        });
        frames(game, 0.5);
        expect(game.status().screen().equals("SceneMenu"),
                "the callbacks moved the game off the menu: " + game.status().screen());
    }

    // Callbacks the host makes once the library is loaded, before it creates the game, run at
    // the game's first step. Answers the game, made.
    private GameSession callbacksBeforeTheGame() throws Exception {
        HalmaNuvi.load();
        ChartboostWrapper.onInterstitialShown();
        ZividezaRoruvi.nativeLog("before the game");
        GameSession game = start();
        game.frame(FRAME);
        expect(!game.status().running(), "an ad shown before the game did not cover it");
        ChartboostWrapper.onInterstitialDismissed();
        game.frame(FRAME);
        expect(game.status().running(), "the ad's end did not resume the game");
        return game;
    }

    // A nearby component that logs far faster than the game steps fills only the log lines'
    // budget: the ad's end still arrives, and the host can count what was refused.
    private void logLinesNeverCrowdOutTheGamesCallbacks(GameSession game)
            throws InterruptedException {
        long[] before = HalmaNuvi.refusedCallbacks(game.handle());
        onOtherThread(ChartboostWrapper::onInterstitialShown);
        game.frame(FRAME);
        expect(!game.status().running(), "the ad did not cover the game");
        final int lines = 3000;
        onOtherThread(() -> {
            for (int i = 0; i < lines; i++) ZividezaRoruvi.nativeLog("scanning " + i);
            ChartboostWrapper.onInterstitialDismissed();
        });
        long[] after = HalmaNuvi.refusedCallbacks(game.handle());
        game.frame(FRAME);
        expect(game.status().running(), "the ad's end was lost among log lines");
        expect(before != null && after != null && after[0] == before[0],
                "callbacks the game acts on were refused: " + Arrays.toString(before) + " -> "
                        + Arrays.toString(after));
        expect(before != null && after != null && after[1] - before[1] >= lines - 1024,
                "the refused log lines were not counted: " + Arrays.toString(before) + " -> "
                        + Arrays.toString(after));
    }

    // A host calling the exports from short-lived native threads: each is attached to the VM
    // for its call and detached when it ends, so the VM's threads do not pile up.
    private void nativeThreadsLeaveTheVm(String libraryPath) {
        java.lang.management.ThreadMXBean threads =
                java.lang.management.ManagementFactory.getThreadMXBean();
        int before = threads.getThreadCount();
        String answer = ExportsDriver.callOnNativeThreads("isInternetAvailable", new String[0], 200);
        int after = threads.getThreadCount();
        expect(answer != null, "no answer from native threads");
        expect(after - before < 10, "native threads stayed in the VM: " + before + " -> " + after
                + " (" + threads.getTotalStartedThreadCount() + " started)");
    }

    private static void onOtherThread(Runnable work) throws InterruptedException {
        Thread thread = new Thread(work, "callbacks");
        thread.start();
        thread.join();
    }

    // Frames of the game (whose frame polls the LAN component) until the peer prints a line
    // starting with `prefix`; that line, or null after `seconds` of real time.
    private static String await(GameSession game, LanPeer peer, String prefix, double seconds)
            throws InterruptedException {
        long end = System.nanoTime() + (long) (seconds * 1e9);
        while (System.nanoTime() < end) {
            game.frame(FRAME);
            for (String line = peer.next(5); line != null; line = peer.next(0)) {
                if (line.startsWith(prefix)) return line;
            }
        }
        return null;
    }

    // The game serves a room through the Java host's LAN component, on loopback; a LAN peer
    // finds it, joins, and a message goes each way: the game logs the newcomer and the peer's
    // message (the script looks for those lines), the peer prints the game's.
    private void lanRoom(GameSession game, String peerProgram) throws Exception {
        String service = "com.pindoworks.quorrel.service";
        ExportsDriver.call("setAppId", new String[] {service});
        ExportsDriver.call("connectGoogleApiClient", new String[0]);
        ExportsDriver.call("resetServerState", new String[0]);
        ExportsDriver.call("createRoom", new String[] {"Java Room"});
        for (int i = 0; i < 300 && LanNearby.roomDiscoveryPort() == 0; i++) {
            game.frame(FRAME);
            Thread.sleep(5);
        }
        int port = LanNearby.roomDiscoveryPort();
        if (port == 0) {
            fail("the game's room did not start on the LAN");
            return;
        }
        try (LanPeer peer = new LanPeer(peerProgram, "--nearby-port", "0", "--nearby-targets",
                     "127.0.0.1:" + port, "--app-id", service)) {
            expect(await(game, peer, "READY", 5) != null, "the peer did not start");
            peer.send("discover");
            String rooms = null;
            // The peer answers at once, so the wait is counted in time, not in questions: its
            // probe of the room may take a few of its probe periods on a loaded machine.
            long roomsBy = System.nanoTime() + 10_000_000_000L;
            while (rooms == null && System.nanoTime() < roomsBy) {
                peer.send("rooms");
                String line = await(game, peer, "ROOMS", 1);
                if (line != null && !line.equals("ROOMS 0")) rooms = line;
            }
            expect(rooms != null, "the peer found no room");
            if (rooms == null) return;
            String room = await(game, peer, "ROOM 0 ", 2);
            expect(room != null && room.endsWith("Java Room"), "the peer lists " + room);
            peer.send("join-index 0");
            expect("CONNECTING 1".equals(await(game, peer, "CONNECTING", 10)),
                    "the peer could not join the game's room");
            peer.send("send 999:hello from the peer;");
            // The game's own message to its clients, once the peer's has had time to arrive.
            frames(game, 0.2);
            ExportsDriver.call("sendMessage", new String[] {"998:hello from java;"});
            String heard = await(game, peer, "MESSAGE", 10);
            expect(heard != null && heard.endsWith("998:hello from java;"),
                    "the peer heard " + heard);
            for (int i = 0; i < 60; i++) {
                game.frame(FRAME);
                Thread.sleep(5);
            }
        }
        ExportsDriver.call("leaveRoom", new String[0]);
        game.frame(FRAME);
    }

    private void otherThreadsAreRefused(GameSession game) throws InterruptedException {
        long handle = game.handle();
        long frames = game.status().frames();
        int[] results = new int[4];
        String[] message = new String[1];
        Thread other = new Thread(() -> {
            results[0] = HalmaNuvi.step(handle, FRAME);
            results[1] = HalmaNuvi.back(handle);
            results[2] = HalmaNuvi.render(handle, new byte[1366 * HEIGHT * 4], 1366, HEIGHT);
            results[3] = HalmaNuvi.destroy(handle);
            message[0] = HalmaNuvi.lastError();
        }, "intruder");
        other.start();
        other.join();
        for (int result : results) {
            expect(result == HalmaNuvi.ERROR_THREAD, "another thread's call answered " + result);
        }
        expect(message[0].contains("another thread"), "the refusal says " + message[0]);
        expect(HalmaNuvi.status(handle) != null && game.status().frames() == frames,
                "a refused call changed the game");
        expect(game.frame(FRAME) == HalmaNuvi.OK, "the game did not go on");
    }
}
