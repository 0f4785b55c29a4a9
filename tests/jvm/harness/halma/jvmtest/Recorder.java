package halma.jvmtest;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

// What the stand-in host classes were asked, in order, and the answer they give next.
public final class Recorder {
    public record Call(String classPath, String method, List<Object> args) {
        @Override
        public String toString() {
            return classPath + "." + method + args;
        }
    }

    private static final List<Call> calls = new ArrayList<>();
    private static Object answer;

    private Recorder() {}

    public static synchronized void record(String classPath, String method, Object... args) {
        calls.add(new Call(classPath, method, Arrays.asList(args)));
    }

    public static synchronized List<Call> take() {
        List<Call> taken = new ArrayList<>(calls);
        calls.clear();
        return taken;
    }

    public static synchronized void setAnswer(Object value) {
        answer = value;
    }

    public static synchronized boolean answerBoolean() {
        return answer instanceof Boolean b && b;
    }

    public static synchronized int answerInt() {
        return answer instanceof Integer i ? i : 0;
    }

    public static synchronized String answerString() {
        return answer instanceof String s ? s : "";
    }
}
