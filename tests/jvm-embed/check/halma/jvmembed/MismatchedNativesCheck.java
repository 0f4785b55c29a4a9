package halma.jvmembed;

import halma.embed.HalmaNuvi;

// Loads the game library beside a host class that declares callbacks with other types than the
// game's (tests/jvm-embed/mismatched): the load fails with an UnsatisfiedLinkError that names
// each of them, and nothing of the library runs.
public final class MismatchedNativesCheck {
    private MismatchedNativesCheck() {}

    public static void main(String[] args) {
        try {
            HalmaNuvi.load();
        } catch (UnsatisfiedLinkError e) {
            String message = String.valueOf(e.getMessage());
            System.out.println("load refused: " + message);
            boolean named = message.contains("com.brelolab.wrapper.ZividezaRoruvi.onMessageReceived")
                    && message.contains("(ILjava/lang/String;)V")
                    && message.contains("com.brelolab.wrapper.ZividezaRoruvi.nativeLog")
                    && !message.contains("onServiceStarted");
            System.out.println(named ? "MISMATCHED NATIVES REFUSED" : "FAIL: not named");
            System.exit(named ? 0 : 1);
        }
        System.out.println("FAIL: the library loaded");
        System.exit(1);
    }
}
