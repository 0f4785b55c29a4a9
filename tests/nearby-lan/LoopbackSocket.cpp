/*
 * Wraps one IPv4 socket so that a test can speak raw bytes or whole frames to a peer. Outgoing
 * frames are encoded and pushed through sendAll; incoming bytes pass through a decoder into a
 * queue from which readFrame hands out one frame at a time. closedByPeer reads the same socket but
 * discards what it gets, so it belongs at the end of an exchange. joinByHand puts these together
 * into the guest's side of a handshake.
 */
#include "tests/nearby-lan/LoopbackSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

namespace {

sockaddr_in loopback(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

}  // namespace

LoopbackSocket::LoopbackSocket(int type) : fd(::socket(AF_INET, type, 0)) {}

LoopbackSocket::~LoopbackSocket() {
    if (fd >= 0) ::close(fd);
}

uint16_t LoopbackSocket::bindLoopback() {
    return bindTo("127.0.0.1");
}

// The helper fills in family and port 0, then the text replaces the address. The kernel picks the
// port, which getsockname reads back.
uint16_t LoopbackSocket::bindTo(const char* text) {
    sockaddr_in address = loopback(0);
    ::inet_pton(AF_INET, text, &address.sin_addr);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

uint16_t LoopbackSocket::listenLoopback(const char* address) {
    uint16_t port = bindTo(address);
    ::listen(fd, 64);
    return port;
}

bool LoopbackSocket::connectLoopback(uint16_t port) {
    sockaddr_in address = loopback(port);
    return ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

void LoopbackSocket::setReceiveBuffer(int bytes) {
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
}

bool LoopbackSocket::sendAll(const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // One send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed
        // peer into an error return instead of a SIGPIPE that would end the test.
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

bool LoopbackSocket::sendFrame(desktop::FrameType type, std::string_view payload) {
    return sendAll(desktop::encodeFrame(type, payload));
}

std::optional<desktop::Frame> LoopbackSocket::readFrame(std::chrono::milliseconds deadline) {
    auto until = std::chrono::steady_clock::now() + deadline;
    // One read can complete several frames; the rest wait in frames_, and a later call returns
    // them without touching the socket or the deadline.
    while (frames_.empty()) {
        if (std::chrono::steady_clock::now() >= until) return std::nullopt;
        pollfd wait{fd, POLLIN, 0};
        // Short polls of 20 ms let the loop look at the deadline again while the peer is silent.
        if (::poll(&wait, 1, 20) <= 0) continue;
        uint8_t buffer[4096];
        ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) return std::nullopt;
        if (decoder_.feed(buffer, static_cast<size_t>(got), frames_) ==
            desktop::FrameDecoder::Status::BROKEN) {
            return std::nullopt;
        }
    }
    desktop::Frame frame = std::move(frames_.front());
    frames_.erase(frames_.begin());
    return frame;
}

bool LoopbackSocket::closedByPeer(std::chrono::milliseconds deadline) {
    auto until = std::chrono::steady_clock::now() + deadline;
    char buffer[4096];
    while (std::chrono::steady_clock::now() < until) {
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, 20) <= 0) continue;
        ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        // Both an orderly end (0) and a reset (-1) count as closed.
        if (got <= 0) return true;
    }
    return false;
}

bool joinByHand(LoopbackSocket& socket, uint16_t tcpPort, const std::string& service,
                const std::string& name) {
    using desktop::FrameType;
    if (!socket.connectLoopback(tcpPort)) return false;
    if (!socket.sendFrame(FrameType::HELLO, desktop::encodeHello(service))) return false;
    while (true) {
        std::optional<desktop::Frame> frame = socket.readFrame(std::chrono::milliseconds(3000));
        if (!frame) return false;
        // A ping may arrive before the welcome and is skipped. Each read has its own 3 seconds, so
        // a ping starts the wait afresh; any other frame type fails the join.
        if (frame->type == FrameType::PING) continue;
        if (frame->type != FrameType::WELCOME) return false;
        break;
    }
    return name.empty() || socket.sendFrame(FrameType::MESSAGE, "10:1:" + name + ";");
}
