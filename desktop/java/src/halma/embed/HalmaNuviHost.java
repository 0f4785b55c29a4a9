package halma.embed;

// The two services the game asks of its Java host that have no host class of their own: the
// browser and the on-screen keyboard. The game calls these statics on its own thread; the host
// sets the functions before it creates the game.
public final class HalmaNuviHost {
    public interface Services {
        boolean openUrl(String url);

        void showKeyboard(boolean shown);
    }

    private static volatile Services services;

    private HalmaNuviHost() {}

    public static void setServices(Services value) {
        services = value;
    }

    public static boolean openUrl(String url) {
        Services s = services;
        return s != null && s.openUrl(url);
    }

    public static void showKeyboard(boolean shown) {
        Services s = services;
        if (s != null) s.showKeyboard(shown);
    }
}
