package halma.jvmtest;

import java.util.List;

// One callback the host makes into the game, declared as a static native method of the host
// class, and what it must do: the effects the library records, the host calls it makes, the
// listener state it leaves, and the banner flag and the frame loop afterwards (null: not checked).
public record ExpectedCallback(
        String classPath,
        String method,
        String descriptor,
        List<Object> args,
        int listenerStateBefore,
        String effects,
        List<Recorder.Call> hostCalls,
        Integer listenerStateAfter,
        Boolean bannerAfter,
        Boolean loopAfter) {

    public static ExpectedCallback callback(String classPath, String method, String effects) {
        return new ExpectedCallback(
                classPath, method, "()V", List.of(), 0, effects, List.of(), null, null, null);
    }

    public ExpectedCallback withBoolean(boolean value, int stateBefore, int stateAfter) {
        return new ExpectedCallback(
                classPath, method, "(Z)V", List.of(value), stateBefore, effects, hostCalls,
                stateAfter, bannerAfter, loopAfter);
    }

    // Any parameters, given by their descriptor and the Java values to pass.
    public ExpectedCallback withArgs(String newDescriptor, List<Object> values) {
        return new ExpectedCallback(
                classPath, method, newDescriptor, values, listenerStateBefore, effects, hostCalls,
                listenerStateAfter, bannerAfter, loopAfter);
    }

    public ExpectedCallback callingHost(Recorder.Call call) {
        return new ExpectedCallback(
                classPath, method, descriptor, args, listenerStateBefore, effects, List.of(call),
                listenerStateAfter, bannerAfter, loopAfter);
    }

    public ExpectedCallback leavingBanner(boolean loaded) {
        return new ExpectedCallback(
                classPath, method, descriptor, args, listenerStateBefore, effects, hostCalls,
                listenerStateAfter, loaded, loopAfter);
    }

    public ExpectedCallback leavingFrameLoop(boolean running) {
        return new ExpectedCallback(
                classPath, method, descriptor, args, listenerStateBefore, effects, hostCalls,
                listenerStateAfter, bannerAfter, running);
    }
}
