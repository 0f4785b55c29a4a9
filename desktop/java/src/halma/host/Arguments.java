package halma.host;

import java.io.File;

// The Java host's command line.
final class Arguments {
    static final String USAGE = "usage: halma-java [--resources DIR] [--profile DIR] [--seed N]"
            + " [--size WxH]\n                  [--nearby-port N]"
            + " [--nearby-targets HOST[:PORT],...]\n"
            + "                  [--log-level info|debug] [--frames N] [--screenshot FILE.png]"
            + " [--help]";

    // The flags that take a value.
    private static final java.util.Set<String> VALUED = java.util.Set.of("--resources",
            "--profile", "--seed", "--size", "--nearby-port", "--nearby-targets", "--log-level",
            "--frames", "--screenshot");

    String resources = System.getProperty("halma.resources", "resources");
    String profile = defaultProfile();
    long seed = System.nanoTime() & 0xffffffffL;
    int width = 1366;
    int height = 768;
    int nearbyPort = -1;
    String nearbyTargets = "";
    int frames;
    String screenshot;
    String logLevel;  // null: the profile's setting
    boolean help;

    private static String defaultProfile() {
        String config = System.getenv("XDG_CONFIG_HOME");
        if (config == null || config.isEmpty()) {
            config = System.getProperty("user.home") + File.separator + ".config";
        }
        return config + File.separator + "halma-nuvi-java";
    }

    static Arguments parse(String[] args) {
        Arguments a = new Arguments();
        for (int i = 0; i < args.length; i++) {
            String flag = args[i];
            if (flag.equals("--help")) {
                a.help = true;
                continue;
            }
            if (!VALUED.contains(flag)) throw new IllegalArgumentException("unknown flag " + flag);
            if (i + 1 >= args.length) throw new IllegalArgumentException(flag + " needs a value");
            String value = args[++i];
            switch (flag) {
                case "--resources" -> a.resources = value;
                case "--profile" -> a.profile = value;
                case "--seed" -> a.seed = number(flag, value, 0, 0xffffffffL);
                case "--size" -> {
                    String[] parts = value.split("x");
                    if (parts.length != 2) throw new IllegalArgumentException("--size is WxH");
                    a.width = (int) number(flag, parts[0], 1, 16384);
                    a.height = (int) number(flag, parts[1], 1, 16384);
                }
                case "--nearby-port" -> a.nearbyPort = (int) number(flag, value, 1, 65535);
                case "--nearby-targets" -> a.nearbyTargets = value;
                case "--frames" -> a.frames = (int) number(flag, value, 1, Integer.MAX_VALUE);
                case "--screenshot" -> a.screenshot = value;
                case "--log-level" -> {
                    if (!value.equals("info") && !value.equals("debug")) {
                        throw new IllegalArgumentException("--log-level is info or debug");
                    }
                    a.logLevel = value;
                }
                default -> throw new IllegalArgumentException("unknown flag " + flag);
            }
        }
        return a;
    }

    private static long number(String flag, String value, long low, long high) {
        try {
            long n = Long.parseLong(value);
            if (n >= low && n <= high) return n;
        } catch (NumberFormatException e) {
            // the message below says what is wanted
        }
        throw new IllegalArgumentException(flag + " is a number from " + low + " to " + high);
    }
}
