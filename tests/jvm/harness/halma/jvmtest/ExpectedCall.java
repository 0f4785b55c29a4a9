package halma.jvmtest;

import java.util.List;

// One call the game makes: the name the library drives it by, the arguments it is driven with
// (as text), and the host method it must reach with the Java values it must pass. `answer` is
// what the stand-in answers (null for void); the game must get the same back.
public record ExpectedCall(
        String name,
        List<String> nativeArgs,
        String classPath,
        String method,
        String descriptor,
        List<Object> javaArgs,
        Object answer) {

    public static ExpectedCall call(
            String name, String classPath, String method, String descriptor) {
        return new ExpectedCall(name, List.of(), classPath, method, descriptor, List.of(), null);
    }

    public ExpectedCall args(List<String> nativeArgs, List<Object> javaArgs) {
        return new ExpectedCall(name, nativeArgs, classPath, method, descriptor, javaArgs, answer);
    }

    public ExpectedCall answering(Object value) {
        return new ExpectedCall(name, nativeArgs, classPath, method, descriptor, javaArgs, value);
    }
}
