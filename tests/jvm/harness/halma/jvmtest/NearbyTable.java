package halma.jvmtest;

import static halma.jvmtest.ExpectedCall.call;
import static halma.jvmtest.ExpectedCallback.callback;

import java.util.List;

// The nearby-connections component, exactly as the host class must offer it. The callbacks run
// in this order, each starting from the nearby state the one before left (a client, no room).
public final class NearbyTable implements CallTable {
    static final String NEARBY = "com/brelolab/wrapper/ZividezaRoruvi";
    static final String S = "Ljava/lang/String;";

    @Override
    public List<ExpectedCall> calls() {
        return List.of(
                call("setAppId", NEARBY, "setAppId", "(" + S + ")V")
                        .args(List.of("com.pindoworks.quorrel.service"),
                                List.of("com.pindoworks.quorrel.service")),
                call("setAppName", NEARBY, "setAppName", "(" + S + ")V")
                        .args(List.of("Halma Nuvi"), List.of("Halma Nuvi")),
                call("setMaxClient", NEARBY, "setMaxClient", "(I)V")
                        .args(List.of("5"), List.of(5)),
                call("connectGoogleApiClient", NEARBY, "connectGoogleApiClient", "()V"),
                call("disconnectGoogleApiClient", NEARBY, "disconnectGoogleApiClient", "()V"),
                call("reconnectGoogleApiClient", NEARBY, "reconnectGoogleApiClient", "()V"),
                call("isGoogleApiClientAvailable", NEARBY, "isGoogleApiClientAvailable", "()Z")
                        .answering(true),
                call("resetServerState", NEARBY, "resetServerState", "()V"),
                call("createRoom", NEARBY, "createRoom", "(" + S + ")V")
                        .args(List.of("Kamar D\u00e9wi"), List.of("Kamar D\u00e9wi")),
                call("setRoomStarted", NEARBY, "setRoomStarted", "(Z)V")
                        .args(List.of("true"), List.of(true)),
                call("closeRoom", NEARBY, "closeRoom", "()V"),
                call("acceptClientComplete", NEARBY, "acceptClientComplete", "()V"),
                call("removeClient", NEARBY, "removeClient", "(" + S + ")V")
                        .args(List.of("ep-3"), List.of("ep-3")),
                call("startRoomDiscovery", NEARBY, "startRoomDiscovery", "()V"),
                call("stopRoomDiscovery", NEARBY, "stopRoomDiscovery", "()V"),
                call("getRoomCount", NEARBY, "getRoomCount", "()I").answering(3),
                call("getRoomIdByIndex", NEARBY, "getRoomIdByIndex", "(I)" + S)
                        .args(List.of("2"), List.of(2))
                        .answering("endpoint-2"),
                call("getRoomNameByIndex", NEARBY, "getRoomNameByIndex", "(I)" + S)
                        .args(List.of("1"), List.of(1))
                        .answering("Kamar D\u00e9wi \ud83d\ude00"),
                call("joinRoom", NEARBY, "joinRoom", "(" + S + ")V")
                        .args(List.of("endpoint-2"), List.of("endpoint-2")),
                call("leaveRoom", NEARBY, "leaveRoom", "()V"),
                call("sendMessage", NEARBY, "sendMessage", "(" + S + ")V")
                        .args(List.of("10:1:D\u00e9wi;"), List.of("10:1:D\u00e9wi;")),
                call("sendMessageWithTarget", NEARBY, "sendMessageWithTarget", "(" + S + S + ")V")
                        .args(List.of("60:1;", "ep-2"), List.of("60:1;", "ep-2")),
                call("relayMessage", NEARBY, "relayMessage", "(" + S + S + ")V")
                        .args(List.of("504:3;", "ep-1"), List.of("504:3;", "ep-1")),
                call("setGameEnded", NEARBY, "setGameEnded", "(Z)V")
                        .args(List.of("false"), List.of(false)));
    }

    @Override
    public List<ExpectedCallback> callbacks() {
        return List.of(
                callback(NEARBY, "onServiceStarted", "serviceStarted"),
                callback(NEARBY, "onServiceFailed", "").withArgs("(I)V", List.of(1)),
                callback(NEARBY, "onServiceFailed", "serviceOutdated").withArgs("(I)V", List.of(2)),
                callback(NEARBY, "onStartRoomResult", "state=2").withArgs("(Z)V", List.of(true)),
                callback(NEARBY, "onStartRoomResult", "state=0").withArgs("(Z)V", List.of(false)),
                callback(NEARBY, "onStartDiscoveryResult", "state=4")
                        .withArgs("(Z)V", List.of(true)),
                callback(NEARBY, "onStartDiscoveryResult", "state=0")
                        .withArgs("(Z)V", List.of(false)),
                callback(NEARBY, "onConnectingResult", "state=6").withArgs("(Z)V", List.of(true)),
                callback(NEARBY, "onConnectingResult", "state=0").withArgs("(Z)V", List.of(false)),
                callback(NEARBY, "onConnectingResult", "state=6").withArgs("(Z)V", List.of(true)),
                callback(NEARBY, "onAcceptingClient", "new player: ep-4")
                        .withArgs("(" + S + ")V", List.of("ep-4")),
                // An empty sender or message is dropped without a trace.
                callback(NEARBY, "onMessageReceived", "")
                        .withArgs("(" + S + S + ")V", List.of("", "60:1;")),
                callback(NEARBY, "onMessageReceived", "")
                        .withArgs("(" + S + S + ")V", List.of("SERVER", "")),
                callback(NEARBY, "onMessageReceived", "RECEIVE: 60:1; | SERVER,selfDoneListen")
                        .withArgs("(" + S + S + ")V", List.of("SERVER", "60:1;")),
                // A question the client answers: the reply goes back to its sender.
                callback(NEARBY, "onMessageReceived", "RECEIVE: 109:1; | SERVER")
                        .withArgs("(" + S + S + ")V", List.of("SERVER", "109:1;"))
                        .callingHost(new Recorder.Call(
                                NEARBY, "sendMessageWithTarget", List.of("209:0;", "SERVER"))),
                callback(NEARBY, "onDisconnected", "DC: 0,state=0").withArgs("(I)V", List.of(0)),
                callback(NEARBY, "nativeLog", "OS: scan \u00e9")
                        .withArgs("(" + S + ")V", List.of("scan \u00e9")));
    }
}
