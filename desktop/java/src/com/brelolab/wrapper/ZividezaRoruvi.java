package com.brelolab.wrapper;

import halma.host.JavaHost;
import halma.host.LanNearby;

// The nearby-connections component: rooms on the local network through the desktop's LAN
// component (LanNearby). Its results, messages and disconnections reach the game through the
// callbacks below, always on the game's thread (LanNearby.poll runs there once a frame).
public final class ZividezaRoruvi {
    private ZividezaRoruvi() {}

    public static void setAppId(String id) {
        JavaHost.current().trace("ZividezaRoruvi.setAppId " + id);
        LanNearby.setAppId(id);
    }

    public static void setAppName(String name) {
        JavaHost.current().trace("ZividezaRoruvi.setAppName " + name);
        LanNearby.setAppName(name);
    }

    public static void setMaxClient(int count) {
        JavaHost.current().trace("ZividezaRoruvi.setMaxClient " + count);
        LanNearby.setMaxClient(count);
    }

    public static void connectGoogleApiClient() {
        JavaHost.current().trace("ZividezaRoruvi.connectGoogleApiClient");
        LanNearby.connectGoogleApiClient();
    }

    public static void disconnectGoogleApiClient() {
        JavaHost.current().trace("ZividezaRoruvi.disconnectGoogleApiClient");
        LanNearby.disconnectGoogleApiClient();
    }

    public static void reconnectGoogleApiClient() {
        JavaHost.current().trace("ZividezaRoruvi.reconnectGoogleApiClient");
        LanNearby.reconnectGoogleApiClient();
    }

    public static boolean isGoogleApiClientAvailable() {
        JavaHost.current().trace("ZividezaRoruvi.isGoogleApiClientAvailable");
        return LanNearby.isGoogleApiClientAvailable();
    }

    public static void resetServerState() {
        JavaHost.current().trace("ZividezaRoruvi.resetServerState");
        LanNearby.resetServerState();
    }

    public static void createRoom(String name) {
        JavaHost.current().trace("ZividezaRoruvi.createRoom " + name);
        LanNearby.createRoom(name);
    }

    public static void setRoomStarted(boolean started) {
        JavaHost.current().trace("ZividezaRoruvi.setRoomStarted " + started);
        LanNearby.setRoomStarted(started);
    }

    public static void setGameEnded(boolean ended) {
        JavaHost.current().trace("ZividezaRoruvi.setGameEnded " + ended);
        LanNearby.setGameEnded(ended);
    }

    public static void closeRoom() {
        JavaHost.current().trace("ZividezaRoruvi.closeRoom");
        LanNearby.closeRoom();
    }

    public static void acceptClientComplete() {
        JavaHost.current().trace("ZividezaRoruvi.acceptClientComplete");
        LanNearby.acceptClientComplete();
    }

    public static void removeClient(String endpointId) {
        JavaHost.current().trace("ZividezaRoruvi.removeClient " + endpointId);
        LanNearby.removeClient(endpointId);
    }

    public static void startRoomDiscovery() {
        JavaHost.current().trace("ZividezaRoruvi.startRoomDiscovery");
        LanNearby.startRoomDiscovery();
    }

    public static void stopRoomDiscovery() {
        JavaHost.current().trace("ZividezaRoruvi.stopRoomDiscovery");
        LanNearby.stopRoomDiscovery();
    }

    public static int getRoomCount() {
        JavaHost.current().trace("ZividezaRoruvi.getRoomCount"); return LanNearby.getRoomCount(); }

    public static String getRoomIdByIndex(int index) {
        JavaHost.current().trace("ZividezaRoruvi.getRoomIdByIndex " + index); return LanNearby.getRoomIdByIndex(index); }

    public static String getRoomNameByIndex(int index) {
        JavaHost.current().trace("ZividezaRoruvi.getRoomNameByIndex " + index);
        return LanNearby.getRoomNameByIndex(index);
    }

    public static void joinRoom(String roomId) {
        JavaHost.current().trace("ZividezaRoruvi.joinRoom " + roomId);
        LanNearby.joinRoom(roomId);
    }

    public static void leaveRoom() {
        JavaHost.current().trace("ZividezaRoruvi.leaveRoom");
        LanNearby.leaveRoom();
    }

    public static void sendMessage(String text) {
        JavaHost.current().trace("ZividezaRoruvi.sendMessage " + text);
        LanNearby.sendMessage(text);
    }

    public static void sendMessageWithTarget(String text, String endpointId) {
        JavaHost.current().trace("ZividezaRoruvi.sendMessageWithTarget " + text + " " + endpointId);
        LanNearby.sendMessageWithTarget(text, endpointId);
    }

    public static void relayMessage(String text, String fromEndpointId) {
        JavaHost.current().trace("ZividezaRoruvi.relayMessage " + text + " " + fromEndpointId);
        LanNearby.relayMessage(text, fromEndpointId);
    }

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
