package halma.host;

// The desktop's LAN component (rooms found over UDP, joined over TCP) for the Java host, from
// libhalma_lan.so. Without that library every call does nothing and the service reads as
// unavailable, as a missing nearby component does on a phone.
//
// start() sets the network up (discovery port, targets) and must come before the game starts;
// poll() delivers what arrived to the game's nearby callbacks and runs on the game's thread.
public final class LanNearby {
    private static boolean loaded;

    private LanNearby() {}

    // targets: "HOST[:PORT],..." or empty for the broadcast addresses; discoveryPort -1 for the
    // default port, 0 for any free one (a room master found through targets only).
    public static synchronized boolean start(int discoveryPort, String targets) {
        if (!loaded) {
            try {
                System.loadLibrary("halma_lan");
                loaded = true;
            } catch (UnsatisfiedLinkError e) {
                JavaHost.current().log("no LAN component: " + e.getMessage());
                return false;
            }
        }
        String error = nativeStart(discoveryPort, targets == null ? "" : targets);
        if (!error.isEmpty()) JavaHost.current().log("LAN component: " + error);
        return error.isEmpty();
    }

    public static synchronized void stop() {
        if (loaded) nativeStop();
    }

    public static void poll() {
        if (loaded) nativePoll();
    }

    public static void setAppId(String id) { if (loaded) nativeSetAppId(id); }

    public static void setAppName(String name) { if (loaded) nativeSetAppName(name); }

    public static void setMaxClient(int count) { if (loaded) nativeSetMaxClient(count); }

    public static void connectGoogleApiClient() { if (loaded) nativeConnect(); }

    public static void disconnectGoogleApiClient() { if (loaded) nativeDisconnect(); }

    public static void reconnectGoogleApiClient() { if (loaded) nativeReconnect(); }

    public static boolean isGoogleApiClientAvailable() { return loaded && nativeAvailable(); }

    public static void resetServerState() { if (loaded) nativeResetServerState(); }

    public static void createRoom(String name) { if (loaded) nativeCreateRoom(name); }

    public static void setRoomStarted(boolean started) { if (loaded) nativeSetRoomStarted(started); }

    public static void setGameEnded(boolean ended) { if (loaded) nativeSetGameEnded(ended); }

    public static void closeRoom() { if (loaded) nativeCloseRoom(); }

    public static void acceptClientComplete() { if (loaded) nativeAcceptClientComplete(); }

    public static void removeClient(String endpointId) { if (loaded) nativeRemoveClient(endpointId); }

    public static void startRoomDiscovery() { if (loaded) nativeStartRoomDiscovery(); }

    public static void stopRoomDiscovery() { if (loaded) nativeStopRoomDiscovery(); }

    public static int getRoomCount() { return loaded ? nativeRoomCount() : 0; }

    public static String getRoomIdByIndex(int index) { return loaded ? nativeRoomId(index) : ""; }

    public static String getRoomNameByIndex(int index) {
        return loaded ? nativeRoomName(index) : "";
    }

    public static void joinRoom(String roomId) { if (loaded) nativeJoinRoom(roomId); }

    public static void leaveRoom() { if (loaded) nativeLeaveRoom(); }

    public static void sendMessage(String text) { if (loaded) nativeSend(text); }

    public static void sendMessageWithTarget(String text, String endpointId) {
        if (loaded) nativeSendTo(text, endpointId);
    }

    public static void relayMessage(String text, String fromEndpointId) {
        if (loaded) nativeRelay(text, fromEndpointId);
    }

    // The discovery port of the room this device serves, 0 without one (tools and tests).
    public static int roomDiscoveryPort() {
        return loaded ? nativeRoomDiscoveryPort() : 0;
    }

    private static native String nativeStart(int discoveryPort, String targets);

    private static native void nativeStop();

    private static native void nativePoll();

    private static native void nativeSetAppId(String id);

    private static native void nativeSetAppName(String name);

    private static native void nativeSetMaxClient(int count);

    private static native void nativeConnect();

    private static native void nativeDisconnect();

    private static native void nativeReconnect();

    private static native boolean nativeAvailable();

    private static native void nativeResetServerState();

    private static native void nativeCreateRoom(String name);

    private static native void nativeSetRoomStarted(boolean started);

    private static native void nativeSetGameEnded(boolean ended);

    private static native void nativeCloseRoom();

    private static native void nativeAcceptClientComplete();

    private static native void nativeRemoveClient(String endpointId);

    private static native void nativeStartRoomDiscovery();

    private static native void nativeStopRoomDiscovery();

    private static native int nativeRoomCount();

    private static native String nativeRoomId(int index);

    private static native String nativeRoomName(int index);

    private static native void nativeJoinRoom(String roomId);

    private static native void nativeLeaveRoom();

    private static native void nativeSend(String text);

    private static native void nativeSendTo(String text, String endpointId);

    private static native void nativeRelay(String text, String fromEndpointId);

    private static native int nativeRoomDiscoveryPort();
}
