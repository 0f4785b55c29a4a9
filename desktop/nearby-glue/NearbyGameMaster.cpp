// nearby-game-master: the game's room master without its screens, on the desktop's nearby
// component. The game's own message handling (CustomVar) answers every device as in `halma`, on a
// headless frame loop that polls the component; line commands on stdin stand in for the room
// dialog (the room is created at start-up) and the waiting room's start button. Tests run it
// beside nearby-peer clients to try the room master from outside.
//
//   nearby-game-master [--nearby-port N] ROOM_NAME
//
// Commands: start | roster | send TEXT | quit
// Prints: READY, ROOM tcpPort discoveryPort (or NO_ROOM), ROSTER count then PLAYER k name id
// per entry, and LOG text for every line of the game's debug log.
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/NearbyIdentity.h"
#include "desktop/nearby-glue/NearbyGlue.h"
#include "desktop/nearby/NearbyOptions.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/StaticCall.h"
#include "engine/headless/HeadlessApp.h"
#include "nearby/NearbyVar.h"
#include "nearby/RoomAuthority.h"
#include "state/CustomVar.h"

namespace {

using C = CustomVar;
using N = NearbyVar;

void say(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Frames until the room's creation is answered, as the room dialog polls; then the room dialog's
// steps for a confirmed room.
bool createRoom(engine::HeadlessApp& app, const std::string& name) {
    C::resetWifiVariable();
    N::state = N::STATE_CREATING_ROOM;
    N::jniResetServerState();
    N::jniCreateRoom(name);
    for (int frame = 0; frame < 600 && N::state == N::STATE_CREATING_ROOM; ++frame) {
        app.step();
        ::usleep(5000);
    }
    if (N::state != N::STATE_CREATED_ROOM) return false;
    C::w_roomMaster = true;
    C::w_roomName = name;
    C::w_jmlBermain = 1;
    C::w_idxPlayer = 0;
    C::w_playerId[0] = "SERVER";
    C::w_Players[0].name = "Master";
    N::jniSetRoomStarted(false);
    N::state = N::STATE_WAITING_ROOM;
    return true;
}

// The waiting room's start button.
void startGame() {
    C::w_doneListen.fill(false);
    N::jniSetRoomStarted(true);
    N::jniCloseRoom();
    N::jniSendMessage(C::getReqMessage(C::CODE_START_GAME));
    C::w_isRoomStarted = true;
    for (int32_t k = 0; k < C::w_jmlBermain; ++k) C::w_Players[k].type = C::TYPE_HUMAN;
    // The room's board, as the play scene starts it: moves are taken only as the rules allow.
    RoomAuthority::startGame();
    N::state = N::STATE_PLAYING;
}

// Answers false on quit.
bool run(const std::string& line) {
    size_t space = line.find(' ');
    std::string command = line.substr(0, space);
    std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    if (command == "start") {
        startGame();
    } else if (command == "roster") {
        say("ROSTER " + std::to_string(C::w_jmlBermain));
        for (int32_t k = 0; k < C::w_jmlBermain && k < C::SEAT_COUNT; ++k) {
            say("PLAYER " + std::to_string(k) + " " + C::w_Players[k].name + " " +
                C::w_playerId[k]);
        }
    } else if (command == "send") {
        N::jniSendMessage(rest);
    } else if (command == "quit") {
        return false;
    } else if (!command.empty()) {
        say("ERROR unknown command " + command);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    desktop::NearbySettings settings;
    std::string roomName;
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        if (flag == "--nearby-port" && i + 1 < argc) {
            std::string value = argv[++i];
            std::string error;
            if (value == "0") {
                settings.discoveryPort = 0;
            } else if (!desktop::parseNearbyPort(value, settings.discoveryPort, error)) {
                std::fprintf(stderr, "nearby-game-master: %s\n", error.c_str());
                return 2;
            }
        } else if (roomName.empty() && flag.rfind("--", 0) != 0) {
            roomName = flag;
        } else {
            std::fprintf(stderr, "usage: nearby-game-master [--nearby-port N] ROOM_NAME\n");
            return 2;
        }
    }
    if (roomName.empty()) roomName = "Room";
    if (settings.discoveryPort == 0) settings.targets = {{"127.0.0.1", 1}};  // never a broadcast

    engine::setLogSink([](const std::string& text) { say("LOG " + text); });
    engine::HeadlessApp app;
    auto registry = std::make_shared<engine::StaticCallRegistry>();
    engine::StaticCall::setHost(registry);
    auto glue =
        std::make_unique<desktop::NearbyGlue>(settings, registry, engine::Director::shared());
    NearbyIdentity::configure();
    say("READY");
    if (!createRoom(app, roomName)) {
        say("NO_ROOM");
        return 1;
    }
    say("ROOM " + glue->component().roomAddress());

    // The frame loop: commands from stdin between frames, a frame every few milliseconds.
    std::string pending;
    bool running = true;
    while (running) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (::poll(&input, 1, 5) > 0) {
            char buffer[4096];
            ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (got <= 0) break;
            pending.append(buffer, static_cast<size_t>(got));
            size_t end;
            while (running && (end = pending.find('\n')) != std::string::npos) {
                running = run(pending.substr(0, end));
                pending.erase(0, end + 1);
            }
        }
        app.step();
    }
    glue.reset();
    engine::StaticCall::setHost(nullptr);
    engine::setLogSink({});
    return 0;
}
