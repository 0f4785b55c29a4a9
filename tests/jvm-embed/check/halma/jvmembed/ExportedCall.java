package halma.jvmembed;

import java.util.function.Supplier;

// One exported call of the game library: its arguments, the answer the Java host gives (asked
// of the host itself at the time of the call, since some answers change), and the host class
// and method it must reach (as the host traces it).
record ExportedCall(String name, String[] args, Supplier<String> answer, String reaches) {
    static ExportedCall of(String name, String reaches, String... args) {
        return new ExportedCall(name, args, () -> "void", reaches);
    }

    static ExportedCall answering(String name, Supplier<String> answer, String reaches,
            String... args) {
        return new ExportedCall(name, args, answer, reaches);
    }
}
