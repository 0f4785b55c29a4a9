package halma.jvmlaunch;

import java.io.File;
import java.net.URL;
import java.net.URLClassLoader;
import java.util.ArrayList;
import java.util.List;

// Starts the host-bridge check inside a class loader of its own, as an application's classes
// are on a device: the system class loader cannot see the host classes, so the library must find
// them through the application's loader. Arguments: mode ("present" or "missing" for the
// host-bridge check, "stress" for the many-threads check), then the class folders.
public final class Launcher {
    public static void main(String[] args) throws Exception {
        List<URL> urls = new ArrayList<>();
        for (int i = 1; i < args.length; i++) urls.add(new File(args[i]).toURI().toURL());
        try (URLClassLoader loader = new URLClassLoader(
                     urls.toArray(new URL[0]), ClassLoader.getPlatformClassLoader())) {
            String name = args[0].equals("stress") ? "halma.jvmtest.ThreadStressCheck"
                                                   : "halma.jvmtest.HostBridgeCheck";
            Class<?> check = Class.forName(name, true, loader);
            check.getMethod("main", String[].class).invoke(null, (Object) new String[] {args[0]});
        }
    }
}
