package halma.jvmtest;

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Random;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.concurrent.CyclicBarrier;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.atomic.AtomicLong;

// The host as a phone's Java part calls it: from many threads at once. The main thread is the
// game's (it runs the frames); THREADS other threads start together, so that their first calls
// into the host meet on empty caches, and for SECONDS call every callback of the tables, with
// the tables' arguments and with hostile ones (null, empty, long, broken UTF-16, NUL, extreme
// numbers, the nearby protocol's join and leave messages in any order), and every call the game
// makes into the host, on Java threads and on threads the VM did not start.
//
// It fails on an exception escaping a call, and when the process's resident memory grows by more
// than GROWTH_LIMIT_MB between the end of the warm-up and the end of the run. A crash, a JNI
// warning or a sanitizer report is found by the script that runs it.
public final class ThreadStressCheck {
    static final int THREADS = 16;
    // -Dhalma.stressSeconds=S runs longer, to see whether the memory stays flat.
    static final double SECONDS =
            Double.parseDouble(System.getProperty("halma.stressSeconds", "3"));
    static final double WARM_UP_SECONDS = 1.0;
    static final long GROWTH_LIMIT_MB = 48;

    // The nearby messages of the protocol that change the room: players joining and leaving,
    // counts, indices, liveness, several in one delivery, and broken ones.
    static final String[] MESSAGES = {
        "10:1:Ana;", "10:1:Budi;10:1:Citra;", "508:0;", "508:1;", "508:5;", "508:6;", "508:-1;",
        "100:1;", "109:1;", "200:6;", "209:3;", "540:1;", "541:1;", "30:1;", "60:1;", "501:3:120;",
        "504:2;", "510:2;", "521:1;", "10:1:Dewi;508:1;10:1:Eka;", "10;", ":::", ";;;;", "10:x:y;",
        "508:2147483647;", "10:1:" + "n".repeat(300) + ";",
    };
    static final String[] SENDERS = {"SERVER", "ep-1", "ep-2", "ep-5", "", null};
    static final int[] NUMBERS = {0, 1, 2, 5, 6, 7, -1, Integer.MIN_VALUE, Integer.MAX_VALUE};
    static final String[] FLOATS = {"0", "-250", "nan", "-nan", "inf", "-inf", "1e30", "3e9"};

    private final List<Method> callbacks = new ArrayList<>();
    private Method messageReceived;
    private Method disconnected;
    private final List<ExpectedCallback> callbackRows = new ArrayList<>();
    private final List<ExpectedCall> calls = new ArrayList<>();
    private final ConcurrentLinkedQueue<String> failures = new ConcurrentLinkedQueue<>();
    private final AtomicBoolean running = new AtomicBoolean(true);
    private final AtomicLong callbacksMade = new AtomicLong();
    private final AtomicLong hostCallsMade = new AtomicLong();

    public static void main(String[] args) throws Exception {
        ThreadStressCheck check = new ThreadStressCheck();
        check.load();
        check.run();
    }

    private void load() throws ReflectiveOperationException {
        for (CallTable table : HostBridgeCheck.TABLES) {
            calls.addAll(table.calls());
            for (ExpectedCallback row : table.callbacks()) {
                Class<?> cls = Class.forName(row.classPath().replace('/', '.'), true,
                        ThreadStressCheck.class.getClassLoader());
                for (Method m : cls.getDeclaredMethods()) {
                    if (m.getName().equals("onMessageReceived")) messageReceived = m;
                    if (m.getName().equals("onDisconnected")) disconnected = m;
                    if (m.getName().equals(row.method())) {
                        callbacks.add(m);
                        callbackRows.add(row);
                        break;
                    }
                }
            }
        }
    }

    private static long residentMegabytes() {
        try {
            for (String line : Files.readAllLines(Path.of("/proc/self/status"))) {
                if (line.startsWith("VmRSS:")) {
                    return Long.parseLong(line.replaceAll("[^0-9]", "")) / 1024;
                }
            }
        } catch (Exception e) {
            // No /proc: the memory is not checked.
        }
        return -1;
    }

    private void run() throws Exception {
        // The first report starts the library's capture of its log; quiet from there on.
        NativeDriver.takeEffects();
        NativeDriver.quietLog();
        CyclicBarrier start = new CyclicBarrier(THREADS + 1);
        List<Thread> workers = new ArrayList<>();
        for (int i = 0; i < THREADS; i++) {
            final long seed = 1000 + i;
            Thread worker = new Thread(() -> work(seed, start), "host-" + i);
            workers.add(worker);
            worker.start();
        }
        start.await();

        long frames = 0;
        long warmRss = -1;
        final long begin = System.nanoTime();
        for (double elapsed = 0; elapsed < SECONDS; elapsed = (System.nanoTime() - begin) / 1e9) {
            NativeDriver.step();
            ++frames;
            // The host's calls are taken; what the callbacks caused is left, as a host that never
            // asks would: the library's record of it must stay bounded all the same.
            Recorder.take();
            if (warmRss < 0 && elapsed >= WARM_UP_SECONDS) warmRss = residentMegabytes();
        }
        running.set(false);
        for (Thread worker : workers) worker.join();
        for (int i = 0; i < 3; i++) NativeDriver.step();
        NativeDriver.takeEffects();
        Recorder.take();
        final long endRss = residentMegabytes();

        if (warmRss >= 0 && endRss - warmRss > GROWTH_LIMIT_MB) {
            failures.add("resident memory grew from " + warmRss + " MB to " + endRss + " MB");
        }
        if (!failures.isEmpty()) {
            for (String failure : failures) System.out.println("FAIL: " + failure);
            System.out.println(failures.size() + " failures");
            System.exit(1);
        }
        // Callbacks still waiting for a frame when the VM ends: the library's end must not trip
        // over them.
        Random last = new Random(7);
        for (int i = 0; i < 200; i++) callBack(last);
        System.out.println("THREAD STRESS OK: " + THREADS + " threads, " + callbacksMade.get()
                + " callbacks, " + hostCallsMade.get() + " host calls, " + frames
                + " frames; resident " + warmRss + " MB after the warm-up, " + endRss
                + " MB at the end");
    }

    private void work(long seed, CyclicBarrier start) {
        Random random = new Random(seed);
        try {
            start.await();
            // The first calls of every thread go into the host together, on empty caches.
            callHost(random, calls.get(random.nextInt(calls.size())));
            while (running.get()) {
                if (random.nextInt(3) == 0) {
                    callHost(random, calls.get(random.nextInt(calls.size())));
                } else {
                    callBack(random);
                }
            }
        } catch (Throwable t) {
            failures.add(Thread.currentThread().getName() + " threw " + t);
        }
    }

    private void callHost(Random random, ExpectedCall call) {
        String[] args = call.nativeArgs().toArray(new String[0]);
        if (call.name().equals("BreloFacebook::FBshowLoginButton")) {
            args = new String[] {pick(random, FLOATS), pick(random, FLOATS)};
        } else if (random.nextInt(4) == 0) {
            for (int i = 0; i < args.length; i++) args[i] = hostileText(random);
        }
        if (random.nextInt(8) == 0) {
            NativeDriver.invokeOnNativeThread(call.name(), args);
        } else {
            NativeDriver.invoke(call.name(), args);
        }
        hostCallsMade.incrementAndGet();
    }

    private void callBack(Random random) throws IllegalAccessException {
        if (random.nextBoolean()) {
            churnRoom(random);
            return;
        }
        int index = random.nextInt(callbacks.size());
        Method m = callbacks.get(index);
        Object[] values = callbackRows.get(index).args().toArray();
        Class<?>[] types = m.getParameterTypes();
        if (m.getName().equals("onMessageReceived")) {
            values = new Object[] {pick(random, SENDERS),
                    random.nextInt(6) == 0 ? hostileText(random) : pick(random, MESSAGES)};
        } else if (random.nextInt(2) == 0) {
            for (int i = 0; i < types.length; i++) {
                if (types[i] == int.class) values[i] = NUMBERS[random.nextInt(NUMBERS.length)];
                if (types[i] == boolean.class) values[i] = random.nextBoolean();
                if (types[i] == String.class) values[i] = hostileText(random);
            }
        }
        try {
            m.invoke(null, values);
        } catch (InvocationTargetException e) {
            failures.add(m.getDeclaringClass().getName() + "." + m.getName() + " threw "
                    + e.getCause());
        }
        callbacksMade.incrementAndGet();
    }

    // Players joining and leaving the room at once, as a room's devices come and go: the
    // room master's announcements of newcomers and of lost players, and the host's disconnections.
    private void churnRoom(Random random) throws IllegalAccessException {
        final int seat = random.nextInt(7);
        try {
            switch (random.nextInt(3)) {
                case 0:
                    messageReceived.invoke(null, "SERVER", "10:1:P" + random.nextInt(1000) + ";");
                    break;
                case 1:
                    messageReceived.invoke(null, "SERVER", "508:" + seat + ";");
                    break;
                default:
                    disconnected.invoke(null, seat);
                    break;
            }
        } catch (InvocationTargetException e) {
            failures.add("a room message threw " + e.getCause());
        }
        callbacksMade.incrementAndGet();
    }

    private static String pick(Random random, String[] choices) {
        return choices[random.nextInt(choices.length)];
    }

    // Text a careless host may hand over: null, empty, broken UTF-16, NUL, long.
    private static String hostileText(Random random) {
        switch (random.nextInt(7)) {
            case 0:
                return null;
            case 1:
                return "";
            case 2:
                return "lone \ud800 high and \udc00 low";
            case 3:
                return "nul\u0000inside";
            case 4:
                // Now and then a long one: 1 MB.
                return random.nextInt(200) == 0 ? "x".repeat(1 << 20) : "y".repeat(2000);
            case 5:
                return "\ud83d\ude00 Dewi \u00e9";
            default:
                return pick(random, MESSAGES);
        }
    }
}
