/*
 * Plays a byte script against a real room: each step picks an action and a guest, carries it out,
 * then polls the network so that its effects arrive before the next step. Guests are raw sockets,
 * so they can send malformed data or leave the room's output unread. Events from the room are
 * checked when the script asks and once more at the end. Time for heartbeats is a local value that
 * the script advances, so deadlines can pass without waiting.
 */
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <string>

#include "desktop/nearby/RoomHost.h"
#include "desktop/nearby/fuzz/NearbyConnectionsFuzz.h"

namespace desktop {

namespace {

constexpr size_t GUESTS = 6;
const std::string SERVICE = "svc.fuzz";

// Traps instead of using assert, so the check also holds in builds with NDEBUG and the fuzzer sees
// a crash.
void check(bool condition) {
    if (!condition) __builtin_trap();
}

// The script's bytes, read from the front; zeros once they run out.
class Script {
  public:
    Script(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
    std::string bytes(size_t count) {
        std::string out;
        while (count-- > 0 && !done()) out.push_back(static_cast<char>(next()));
        return out;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// One guest: a plain non-blocking socket that writes what it is told and reads only when told.
struct Guest {
    // A value of -1 means no socket. There is no destructor, so the descriptor is released only by
    // close(), which open() calls first when a guest is reused.
    int fd = -1;
    void open(uint16_t port, bool tinyBuffer) {
        close();
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        // A small receive buffer, set before connecting, fills quickly when the guest does not
        // read, so the room's sends back up sooner.
        if (tinyBuffer) {
            int bytes = 1024;
            ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    void write(const std::string& bytes) {
        // Short or failed sends are ignored, which can leave a frame cut off. MSG_NOSIGNAL keeps a
        // write to a closed connection from killing the process with SIGPIPE.
        if (fd >= 0) ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    void readAll() {
        char buffer[65536];
        // Stops when nothing is waiting, when the peer has closed (0) or on an error.
        while (fd >= 0 && ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
        }
    }
    // Resets the connection instead of closing it in order, so that thousands of runs leave no
    // connections lingering in TIME_WAIT on the machine.
    void close() {
        if (fd < 0) return;
        linger reset{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        ::close(fd);
        fd = -1;
    }
};

// Maps a byte to client-1 through client-16: 20 % 16 is 4, which gives client-5. The id need not
// belong to a connected client, so lookups that find nobody are tried as well.
std::string endpointOf(uint8_t n) {
    return "client-" + std::to_string(1 + n % 16);
}

void checkEvents(NearbyEventQueue& events) {
    for (const NearbyEvent& event : events.takeAll()) {
        if (event.kind == NearbyEvent::Kind::DISCONNECTED) {
            // Index 0 is the master, who cannot be lost to itself, so a lost player starts at 1.
            check(event.number >= 1 && event.number <= MAX_CLIENTS_LIMIT);
        }
        if (event.kind == NearbyEvent::Kind::MESSAGE_RECEIVED) {
            check(event.message.size() <= MAX_MESSAGE_BYTES);
        }
    }
}

}  // namespace

void fuzzNearbyConnections(const uint8_t* data, size_t size) {
    asio::io_context io;
    NearbySettings settings;
    settings.discoveryPort = 0;
    settings.targets = {{"127.0.0.1", 1}};
    NearbyEventQueue events;
    // Holds references to io, settings and events, so it is declared after them and destroyed
    // before them.
    RoomHost host(io, settings, events);
    // Long runs use up the machine's free ports (closed connections linger in TIME_WAIT).
    if (!host.open(SERVICE, "room", "0123456789abcdef", 1)) return;
    std::array<Guest, GUESTS> guests;
    auto now = FramedConnection::Clock::now();
    auto run = [&] {
        // An io_context that ran out of work stays stopped, and poll() would return at once
        // without this restart. The repeated polls pick up work that became ready during the
        // earlier ones.
        io.restart();
        for (int i = 0; i < 4; ++i) io.poll();
    };
    Script script(data, size);
    for (int step = 0; step < 200 && !script.done(); ++step) {
        uint8_t op = script.next();
        Guest& guest = guests[script.next() % GUESTS];
        switch (op % 15) {
            case 0:
                guest.open(host.tcpPort(), false);
                break;
            case 1:
                guest.open(host.tcpPort(), true);
                break;
            case 2:
                guest.write(encodeFrame(FrameType::HELLO, encodeHello(SERVICE)));
                break;
            case 3:
                // Starts with the new-player prefix, so a welcomed guest can enter the player
                // list. The count byte is read first, then up to 15 bytes of text.
                guest.write(encodeFrame(FrameType::MESSAGE,
                                        "10:1:" + script.bytes(script.next() % 16) + ";"));
                break;
            case 4: {
                std::string payload = script.bytes(script.next());
                guest.write(encodeFrame(FrameType::MESSAGE, payload));
                break;
            }
            case 5:
                // Sent without framing, so these bytes may complete a pending frame, begin another
                // or break the stream.
                guest.write(script.bytes(script.next()));
                break;
            case 6:
                guest.readAll();
                break;
            case 7:
                guest.close();
                break;
            case 8: {
                std::string big(MAX_MESSAGE_BYTES, 'x');
                // Counts down to zero inclusive: a byte of 63 sends 64 messages, 256 KiB for each
                // receiver, enough to pile up behind a guest that is not reading.
                for (int i = script.next() % 64; i >= 0; --i) host.sendToAll(big);
                break;
            }
            case 9: {
                std::string big(MAX_MESSAGE_BYTES, 'y');
                std::string from = endpointOf(script.next());
                for (int i = script.next() % 64; i >= 0; --i) host.relay(big, from);
                break;
            }
            case 10:
                host.sendTo(endpointOf(script.next()), script.bytes(script.next() % 32));
                break;
            case 11:
                host.setStarted(script.next() % 2 == 1);
                break;
            case 12:
                host.removeClient(endpointOf(script.next()));
                break;
            case 13:
                // Moves forward by 0 to 6300 ms and never back, since the value is kept between
                // steps.
                now += std::chrono::milliseconds(100 * (script.next() % 64));
                host.heartbeat(now);
                break;
            case 14:
                checkEvents(events);
                break;
        }
        run();
    }
    checkEvents(events);
    for (Guest& guest : guests) guest.close();  // first, so that the room's ends are reset too
    run();
    host.close();
    // Lets handlers cancelled by the close run while the host they may refer to still exists.
    run();
}

}  // namespace desktop
