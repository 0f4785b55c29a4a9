package com.brelolab.wrapper;

import halma.jvmtest.Recorder;

// Stand-in for the host's nearby-connections class: records each call the game makes and
// answers what the test set.
public final class ZividezaRoruvi {
    private static final String CLASS = "com/brelolab/wrapper/ZividezaRoruvi";

    public static void setAppId(String id) {
        Recorder.record(CLASS, "setAppId", id);
    }

    public static void setAppName(String name) {
        Recorder.record(CLASS, "setAppName", name);
    }

    public static void setMaxClient(int count) {
        Recorder.record(CLASS, "setMaxClient", count);
    }

    public static void connectGoogleApiClient() {
        Recorder.record(CLASS, "connectGoogleApiClient");
    }

    public static void disconnectGoogleApiClient() {
        Recorder.record(CLASS, "disconnectGoogleApiClient");
    }

    public static void reconnectGoogleApiClient() {
        Recorder.record(CLASS, "reconnectGoogleApiClient");
    }

    public static boolean isGoogleApiClientAvailable() {
        Recorder.record(CLASS, "isGoogleApiClientAvailable");
        return Recorder.answerBoolean();
    }

    public static void resetServerState() {
        Recorder.record(CLASS, "resetServerState");
    }

    public static void createRoom(String name) {
        Recorder.record(CLASS, "createRoom", name);
    }

    public static void setRoomStarted(boolean started) {
        Recorder.record(CLASS, "setRoomStarted", started);
    }

    public static void closeRoom() {
        Recorder.record(CLASS, "closeRoom");
    }

    public static void acceptClientComplete() {
        Recorder.record(CLASS, "acceptClientComplete");
    }

    public static void removeClient(String endpointId) {
        Recorder.record(CLASS, "removeClient", endpointId);
    }

    public static void startRoomDiscovery() {
        Recorder.record(CLASS, "startRoomDiscovery");
    }

    public static void stopRoomDiscovery() {
        Recorder.record(CLASS, "stopRoomDiscovery");
    }

    public static int getRoomCount() {
        Recorder.record(CLASS, "getRoomCount");
        return Recorder.answerInt();
    }

    public static String getRoomIdByIndex(int index) {
        Recorder.record(CLASS, "getRoomIdByIndex", index);
        return Recorder.answerString();
    }

    public static String getRoomNameByIndex(int index) {
        Recorder.record(CLASS, "getRoomNameByIndex", index);
        return Recorder.answerString();
    }

    public static void joinRoom(String roomId) {
        Recorder.record(CLASS, "joinRoom", roomId);
    }

    public static void leaveRoom() {
        Recorder.record(CLASS, "leaveRoom");
    }

    public static void sendMessage(String message) {
        Recorder.record(CLASS, "sendMessage", message);
    }

    public static void sendMessageWithTarget(String message, String endpointId) {
        Recorder.record(CLASS, "sendMessageWithTarget", message, endpointId);
    }

    public static void relayMessage(String message, String fromEndpointId) {
        Recorder.record(CLASS, "relayMessage", message, fromEndpointId);
    }

    public static void setGameEnded(boolean ended) {
        Recorder.record(CLASS, "setGameEnded", ended);
    }

    // Callbacks into the game.
    public static native void onServiceStarted();

    public static native void onServiceFailed(int code);

    public static native void onStartRoomResult(boolean ok);

    public static native void onStartDiscoveryResult(boolean ok);

    public static native void onConnectingResult(boolean ok);

    public static native void onAcceptingClient(String player);

    public static native void onMessageReceived(String senderId, String message);

    public static native void onDisconnected(int index);

    public static native void nativeLog(String text);
}
