#pragma once
// NearbyVar: the game's only way to the host's nearby-connections component, the nearby state
// machine and the constants the online screens share.
//
// One device creates a room and becomes its room master; the others discover it, join and wait
// until the master starts the game. Discovery, connections and the delivery of messages belong to
// the host. Every jni member is one static call on the host's nearby class (through the exported
// function of the same name as the Java method, NearbyExports.h); a missing class or method does
// nothing and answers false, 0 or "". Results of create, discover and join come back later through
// the callbacks in NearbyCallbacks.h, which move `state`.
#include <cstdint>
#include <string>

class NearbyVar {
  public:
    NearbyVar() = delete;

    // What the device is doing with rooms. The values are fixed.
    static constexpr int32_t STATE_IDLE = 0;  // nothing, or the last activity failed or ended
    static constexpr int32_t STATE_CREATING_ROOM = 1;
    static constexpr int32_t STATE_CREATED_ROOM = 2;
    static constexpr int32_t STATE_STARTING_FIND_ROOM = 3;
    static constexpr int32_t STATE_STARTED_FIND_ROOM = 4;
    static constexpr int32_t STATE_JOINING_ROOM = 5;
    static constexpr int32_t STATE_JOINED_ROOM = 6;
    static constexpr int32_t STATE_WAITING_ROOM_DATA = 7;  // never entered
    static constexpr int32_t STATE_WAITING_ROOM = 8;
    static constexpr int32_t STATE_PLAYING = 9;

    // The online screens treat STATE_IDLE as the loss of their room.
    static int32_t state;
    // The host reported that its service started; cleared whenever the game goes to the
    // background.
    static bool serviceStarted;
    // The host reported failure code 2 (its service is too old).
    static bool serviceOutdated;

    static constexpr char LM = ';';  // ends one message
    static constexpr char DV = ':';  // separates the fields of a message

    static constexpr float DELAY_URGENT =
        0.1f;  // polls of the room dialog, waiting room, room tick
    static constexpr float DELAY_NORMAL = 0.5f;    // the play scene's waiting loops, index poll
    static constexpr float DELAY_RESPONSE = 1.0f;  // before the room dialog's first search

    // ---- Start-up ----
    static void jniSetAppId(const std::string& id);      // service id rooms are advertised under
    static void jniSetAppName(const std::string& name);  // the name the host may show
    static void jniSetMaxClient(int32_t count);          // clients a room accepts

    // ---- The host's service client ----
    static void jniConnectService();  // onServiceStarted follows on success
    static void jniDisconnectService();
    static void jniReconnectService();
    static bool jniIsServiceAvailable();

    // ---- Rooms, as room master ----
    static void jniResetServerState();                   // forget any room served before
    static void jniCreateRoom(const std::string& name);  // answered by onStartRoomResult
    static void jniSetRoomStarted(bool started);
    static void jniCloseRoom();  // no new clients; connected ones stay
    static void jniAcceptClientComplete();
    static void jniRemoveClient(const std::string& endpointId);
    static void jniSetGameEnded(bool ended);

    // ---- Rooms, as client ----
    static void jniStartRoomDiscovery();  // answered by onStartDiscoveryResult
    static void jniStopRoomDiscovery();
    static int32_t jniGetRoomCount();
    static std::string jniGetRoomIdByIndex(int32_t index);  // 0-based, below the count
    static std::string jniGetRoomNameByIndex(int32_t index);
    static void jniJoinRoom(const std::string& roomId);  // answered by onConnectingResult
    static void jniLeaveRoom();  // leaves (client) or ends (room master) the room

    // ---- Messages: whole strings, delivered in the order sent ----
    // From a client to the room master; from the room master to every client.
    static void jniSendMessage(const std::string& text);
    static void jniSendMessageWithTarget(const std::string& text, const std::string& endpointId);
    // Room master: to every client except the one the message came from.
    static void jniRelayMessage(const std::string& text, const std::string& fromEndpointId);
};
