#pragma once
// One room connection on the network thread: reads frames, writes frames in order, and keeps the
// time of the last frame heard so that the owner's heartbeat can give up on a silent peer.
//
// The owner learns of frames and of the loss of the peer through the two handlers; close() ends
// the connection quietly (no loss is reported for what this device decided itself). send() never
// calls a handler: a peer found lost while sending is reported from the network thread's queue
// afterwards, so an owner may send to all its connections in one loop while each may fail.
#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "desktop/nearby/Asio.h"
#include "desktop/nearby/StreamFrame.h"

namespace desktop {

// Frames waiting to be written beyond this mean the peer stopped reading: it is given up.
constexpr size_t MAX_OUTGOING_BYTES = 1024 * 1024;

class FramedConnection : public std::enable_shared_from_this<FramedConnection> {
  public:
    using Clock = std::chrono::steady_clock;
    using FrameHandler = std::function<void(Frame&& frame)>;
    using LostHandler = std::function<void(const std::string& why)>;

    explicit FramedConnection(asio::ip::tcp::socket socket);

    void start(FrameHandler onFrame, LostHandler onLost);
    // Queues one frame; a peer that does not take its frames is closed at once and reported lost
    // once the caller has returned.
    void send(FrameType type, std::string_view payload);
    // Sends a heartbeat, or reports the peer lost when it was silent for longer than `timeout`.
    void heartbeat(Clock::time_point now, Clock::duration timeout);
    void close();
    bool isOpen() const { return !closed_; }

  private:
    void readMore();
    void writeNext();
    void fail(const std::string& why);
    void failLater(const std::string& why);

    asio::ip::tcp::socket socket_;
    FrameDecoder decoder_;
    std::array<uint8_t, 4096> readBuffer_{};
    std::deque<std::string> outgoing_;
    size_t outgoingBytes_ = 0;
    bool writing_ = false;
    bool closed_ = false;
    Clock::time_point lastHeard_;
    FrameHandler onFrame_;
    LostHandler onLost_;
};

}  // namespace desktop
