package halma.jvmtest;

import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashSet;
import java.util.List;
import java.util.Set;

// Checks the native bridge against the host classes inside a real Java VM.
//
// "present": every call reaches exactly the listed static method with the listed types and
// values and brings the answer back, also from a thread the VM did not start; every callback
// is found by its JNI name and has its effect at the game's next frame. "missing": run without the host classes, every
// call answers false, 0 or "" and no exception escapes.
public final class HostBridgeCheck {
    // Each part of the bridge adds its table here.
    static final List<CallTable> TABLES = List.of(new HostServicesTable(), new NearbyTable());

    private final List<String> failures = new ArrayList<>();

    public static void main(String[] args) throws Exception {
        String mode = args.length > 0 ? args[0] : "present";
        HostBridgeCheck check = new HostBridgeCheck();
        List<ExpectedCall> calls = new ArrayList<>();
        List<ExpectedCallback> callbacks = new ArrayList<>();
        for (CallTable table : TABLES) {
            calls.addAll(table.calls());
            callbacks.addAll(table.callbacks());
        }
        check.checkNamesMatch(calls);
        if (mode.equals("present")) {
            for (ExpectedCall call : calls) check.checkCall(call, false);
            for (ExpectedCall call : calls) check.checkCall(call, true);
            for (ExpectedCallback callback : callbacks) check.checkCallback(callback);
        } else {
            for (ExpectedCall call : calls) check.checkMissing(call);
        }
        check.checkProbe();
        if (!check.failures.isEmpty()) {
            for (String failure : check.failures) System.out.println("FAIL: " + failure);
            System.out.println(check.failures.size() + " failures");
            System.exit(1);
        }
        System.out.println("HOST BRIDGE OK (" + mode + "): " + calls.size() + " calls, "
                + callbacks.size() + " callbacks");
    }

    private void fail(String what) {
        failures.add(what);
    }

    private void expectEqual(String what, Object expected, Object actual) {
        if (!expected.equals(actual)) fail(what + ": expected <" + expected + "> got <" + actual + ">");
    }

    // The library's table and ours name the same calls.
    private void checkNamesMatch(List<ExpectedCall> calls) {
        Set<String> ours = new HashSet<>();
        for (ExpectedCall call : calls) ours.add(call.name());
        Set<String> native_ = new HashSet<>(Arrays.asList(NativeDriver.exportedNames()));
        for (String name : native_) if (!ours.contains(name)) fail("no expectation for " + name);
        for (String name : ours) if (!native_.contains(name)) fail("library cannot drive " + name);
    }

    private static Class<?> typeOf(char code) {
        return switch (code) {
            case 'Z' -> boolean.class;
            case 'I' -> int.class;
            case 'F' -> float.class;
            case 'V' -> void.class;
            case 'L' -> String.class;
            default -> throw new IllegalArgumentException("type " + code);
        };
    }

    private static List<Class<?>> parameterTypes(String descriptor) {
        List<Class<?>> types = new ArrayList<>();
        for (int i = 1; descriptor.charAt(i) != ')'; i++) {
            char c = descriptor.charAt(i);
            types.add(typeOf(c));
            if (c == 'L') i = descriptor.indexOf(';', i);
        }
        return types;
    }

    private static Class<?> resultType(String descriptor) {
        return typeOf(descriptor.charAt(descriptor.indexOf(')') + 1));
    }

    private static String emptyAnswer(String descriptor) {
        return switch (descriptor.charAt(descriptor.indexOf(')') + 1)) {
            case 'V' -> "void";
            case 'Z' -> "false";
            case 'I' -> "0";
            case 'F' -> "0.0";
            default -> "";
        };
    }

    // The host method as declared, checked against the listed types; null when it is not so.
    private Method hostMethod(String classPath, String method, String descriptor, boolean nativeOne) {
        String where = classPath + "." + method + descriptor;
        try {
            Class<?> cls = Class.forName(classPath.replace('/', '.'), true,
                    HostBridgeCheck.class.getClassLoader());
            Method m = cls.getDeclaredMethod(method, parameterTypes(descriptor).toArray(new Class<?>[0]));
            if (!Modifier.isStatic(m.getModifiers()) || !Modifier.isPublic(m.getModifiers())) {
                fail(where + " is not public static");
            }
            if (Modifier.isNative(m.getModifiers()) != nativeOne) {
                fail(where + (nativeOne ? " is not native" : " is native"));
            }
            if (m.getReturnType() != resultType(descriptor)) fail(where + " returns " + m.getReturnType());
            return m;
        } catch (ReflectiveOperationException e) {
            fail(where + " not declared: " + e);
            return null;
        }
    }

    private void checkCall(ExpectedCall call, boolean onNativeThread) {
        String where = call.name() + (onNativeThread ? " (native thread)" : "");
        if (!onNativeThread) hostMethod(call.classPath(), call.method(), call.descriptor(), false);
        Recorder.take();
        NativeDriver.takeEffects();
        Recorder.setAnswer(call.answer());
        String[] args = call.nativeArgs().toArray(new String[0]);
        String result;
        try {
            result = onNativeThread ? NativeDriver.invokeOnNativeThread(call.name(), args)
                                    : NativeDriver.invoke(call.name(), args);
        } catch (Throwable t) {
            fail(where + " threw " + t);
            return;
        } finally {
            Recorder.setAnswer(null);
        }
        expectEqual(where + " host calls",
                List.of(new Recorder.Call(call.classPath(), call.method(), call.javaArgs())),
                Recorder.take());
        expectEqual(where + " result", call.answer() == null ? "void" : String.valueOf(call.answer()),
                result);
    }

    private void checkMissing(ExpectedCall call) {
        for (boolean onNativeThread : new boolean[] {false, true}) {
            String where = call.name() + " without host classes"
                    + (onNativeThread ? " (native thread)" : "");
            String[] args = call.nativeArgs().toArray(new String[0]);
            try {
                String result = onNativeThread ? NativeDriver.invokeOnNativeThread(call.name(), args)
                                               : NativeDriver.invoke(call.name(), args);
                expectEqual(where, emptyAnswer(call.descriptor()), result);
            } catch (Throwable t) {
                fail(where + " threw " + t);
            }
        }
    }

    private void checkCallback(ExpectedCallback callback) {
        String where = callback.classPath() + "." + callback.method() + callback.args();
        Method m = hostMethod(callback.classPath(), callback.method(), callback.descriptor(), true);
        if (m == null) return;
        NativeDriver.setListenerState(callback.listenerStateBefore());
        NativeDriver.takeEffects();
        Recorder.take();
        try {
            m.invoke(null, callback.args().toArray());
        } catch (Throwable t) {
            fail(where + " threw " + t);
            return;
        }
        // Taken on the caller's thread, the callback acts on the game's thread at its next frame.
        expectEqual(where + " effects before the next frame", "", NativeDriver.takeEffects());
        expectEqual(where + " host calls before the next frame", List.of(), Recorder.take());
        NativeDriver.step();
        expectEqual(where + " effects", callback.effects(), NativeDriver.takeEffects());
        expectEqual(where + " host calls", callback.hostCalls(), Recorder.take());
        if (callback.listenerStateAfter() != null) {
            expectEqual(where + " listener state", callback.listenerStateAfter(),
                    NativeDriver.listenerState());
        }
        if (callback.loopAfter() != null) {
            expectEqual(where + " frame loop running", callback.loopAfter(),
                    NativeDriver.frameLoopRunning());
        }
        if (callback.bannerAfter() != null) {
            expectEqual(where + " banner flag", callback.bannerAfter(), NativeDriver.bannerAdsLoaded());
        }
    }

    // Present classes asked for absent methods or wrong types answer empty, like absent classes.
    private void checkProbe() {
        Recorder.take();
        expectEqual("calls with wrong names or types", "false,0,0.0,,void", NativeDriver.probeMissing());
        expectEqual("host calls made by the probe", List.of(), Recorder.take());
    }
}
