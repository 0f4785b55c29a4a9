#pragma once
// A plain socket on 127.0.0.1 for tests that play a device by hand: a forged datagram, a raw
// stream, or a room guest that speaks the framing itself and behaves as badly as a test needs.
#include <sys/socket.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "desktop/nearby/StreamFrame.h"

class LoopbackSocket {
  public:
    explicit LoopbackSocket(int type);
    ~LoopbackSocket();
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;

    uint16_t bindLoopback();
    // Binds to `address` (a loopback address such as 127.0.0.2) on a free port.
    uint16_t bindTo(const char* address);
    // Binds a stream socket and listens; answers the port.
    uint16_t listenLoopback(const char* address = "127.0.0.1");
    bool connectLoopback(uint16_t port);
    // The kernel's receive buffer, set before connecting so that the window stays small.
    void setReceiveBuffer(int bytes);
    // Writes all of `bytes`; false when the peer is gone.
    bool sendAll(const std::string& bytes);
    bool sendFrame(desktop::FrameType type, std::string_view payload);
    // The next whole frame from the peer, or nothing on the deadline or when the stream ends.
    std::optional<desktop::Frame> readFrame(std::chrono::milliseconds deadline);
    // Waits for the peer to close, skipping whatever it sends first; false on the deadline.
    bool closedByPeer(std::chrono::milliseconds deadline);

    int fd;

  private:
    desktop::FrameDecoder decoder_;
    std::vector<desktop::Frame> frames_;
};

// Connects to a room master's TCP port, says hello for `service` and waits for the welcome;
// with a name, also sends the new-player message the game sends right after joining. False
// when any step fails.
bool joinByHand(LoopbackSocket& socket, uint16_t tcpPort, const std::string& service,
                const std::string& name = {});
