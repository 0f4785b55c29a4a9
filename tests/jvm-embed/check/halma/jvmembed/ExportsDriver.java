package halma.jvmembed;

// The exported calls of the game library, made from Java threads through the check's own small
// native library, which finds each by name in the loaded libhalma_nuvi.so.
final class ExportsDriver {
    private ExportsDriver() {}

    static {
        System.loadLibrary("halma_exports_driver");
    }

    // Finds the already loaded game library at `path`; false when it is not loaded.
    static native boolean open(String path);

    // Every exported call the driver can make.
    static native String[] names();

    // The answer as text ("void", "true", "42", a string), or null for an unknown name.
    static native String call(String name, String[] args);

    // The same call from `threads` native threads the VM does not know, one after the other,
    // each ending after its call; the last answer.
    static native String callOnNativeThreads(String name, String[] args, int threads);
}
