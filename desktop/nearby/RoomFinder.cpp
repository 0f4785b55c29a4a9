/*
 * Sends a probe from one UDP socket each interval, reads the adverts that return to it, and tests
 * each new room with a short TCP connect before listing it. After start, probe and receive each
 * renew themselves; an advert passes from receive through checkRoom to finishCheck. Network-thread
 * state such as targets_, checking_ and failed_ needs no lock, while mutex_ guards rooms_ for
 * readers on other threads. Each stop raises generation_, and handlers compare it with the value
 * they captured, so completions of an earlier discovery change nothing.
 */
#include "desktop/nearby/RoomFinder.h"

#include <algorithm>

#include "desktop/nearby/LocalInterfaces.h"

namespace desktop {

namespace {

// Whether `rooms` has a place for one more room: any of `most` for a vouched one, one of the
// first `mostUnvouched` taken by unvouched rooms for another.
bool hasPlace(const std::vector<FoundRoom>& rooms, bool vouched, size_t most = MAX_FOUND_ROOMS,
              size_t mostUnvouched = MAX_UNVOUCHED_ROOMS) {
    if (rooms.size() >= most) return false;
    if (vouched) return true;
    // Unvouched rooms are counted on their own, not by list size: with the default limits, 40
    // vouched and 20 unvouched rooms leave room for another unvouched one, while 48 unvouched
    // rooms refuse it and still admit a vouched one.
    auto unvouched = std::count_if(rooms.begin(), rooms.end(),
                                   [](const FoundRoom& room) { return !room.vouched; });
    return static_cast<size_t>(unvouched) < mostUnvouched;
}

}  // namespace

RoomFinder::RoomFinder(asio::io_context& io, const NearbySettings& settings,
                       NearbyEventQueue& events)
    : settings_(settings), events_(events), socket_(io), timer_(io), resolver_(io), io_(io) {}

bool RoomFinder::start(const std::string& serviceId) {
    // Ending the earlier discovery closes its socket, which must happen before open below. The
    // list is emptied separately because stop leaves it readable.
    stop();
    clear();
    asio::error_code error;
    socket_.open(asio::ip::udp::v4(), error);
    if (!error) socket_.set_option(asio::socket_base::broadcast(true), error);
    // Port 0 lets the system pick a free port; masters answer to the probe's sender, so their
    // adverts arrive at this same socket.
    if (!error) socket_.bind(asio::ip::udp::endpoint(asio::ip::address_v4::any(), 0), error);
    // Keeps send_to in probe from holding up the network thread when the send buffer is full.
    if (!error) socket_.non_blocking(true, error);
    if (error) {
        events_.pushLog("discovery: cannot open a socket: " + error.message());
        stop();
        return false;
    }
    running_ = true;
    serviceId_ = serviceId;
    probe_ = encodeProbe(serviceId);
    // Runs before the first probe so that targets given as addresses are in the first round; probe
    // also needs running_ and probe_ set.
    resolveTargets();
    receive();
    probe();
    return true;
}

void RoomFinder::stop() {
    // Cancelling cannot recall a handler already queued as successful, so the generation check has
    // to catch it.
    ++generation_;
    running_ = false;
    asio::error_code ignored;
    timer_.cancel();
    resolver_.cancel();
    socket_.close(ignored);
    targets_.clear();
    checking_.clear();  // their completions belong to an earlier generation
    failed_.clear();
}

void RoomFinder::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    rooms_.clear();
}

int RoomFinder::count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(rooms_.size());
}

std::string RoomFinder::roomIdAt(int index) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (index < 0 || index >= static_cast<int>(rooms_.size())) return "";
    return rooms_[static_cast<size_t>(index)].roomId;
}

std::string RoomFinder::roomNameAt(int index) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (index < 0 || index >= static_cast<int>(rooms_.size())) return "";
    return rooms_[static_cast<size_t>(index)].name;
}

bool RoomFinder::find(const std::string& roomId, FoundRoom& room) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const FoundRoom& found : rooms_) {
        if (found.roomId == roomId) {
            // Copied under the lock, since a later push_back may move the elements of rooms_. When
            // nothing matches, the caller's room is left as it was.
            room = found;
            return true;
        }
    }
    return false;
}

// Targets given as addresses are used as they are; names are looked up once per discovery.
void RoomFinder::resolveTargets() {
    uint64_t generation = generation_;
    for (const NearbyTarget& target : settings_.targets) {
        uint16_t port = target.port != 0 ? target.port : settings_.discoveryPort;
        if (port == 0) continue;
        asio::error_code error;
        // An error here means that the host is not a literal IPv4 address, which selects the
        // lookup below.
        asio::ip::address_v4 address = asio::ip::make_address_v4(target.host, error);
        if (!error) {
            targets_.emplace_back(address, port);
            continue;
        }
        resolver_.async_resolve(
            asio::ip::udp::v4(), target.host, std::to_string(port),
            [this, generation, host = target.host](const asio::error_code& failure,
                                                   asio::ip::udp::resolver::results_type found) {
                if (generation != generation_) return;
                if (failure) {
                    events_.pushLog("discovery: cannot find host " + host);
                    return;
                }
                for (const auto& entry : found) targets_.push_back(entry.endpoint());
                // Probes the new endpoints without waiting for the next round. Setting the timer
                // again cancels its pending wait, so this does not add a second probe loop.
                probe();
            });
    }
}

void RoomFinder::probe() {
    if (!running_) return;
    // A copy, so that broadcast addresses stay out of targets_, whose entries make a room vouched
    // for.
    std::vector<asio::ip::udp::endpoint> sendTo = targets_;
    // Depends on the configured targets, not the resolved ones: a configured name that cannot be
    // found does not turn broadcasting on.
    if (settings_.targets.empty() && settings_.discoveryPort != 0) {
        std::vector<uint32_t> broadcasts = broadcastAddresses();
        for (uint32_t address : broadcasts) {
            sendTo.emplace_back(asio::ip::address_v4(address), settings_.discoveryPort);
        }
    }
    for (const auto& target : sendTo) {
        asio::error_code ignored;  // an unreachable network is simply not probed this round
        socket_.send_to(asio::buffer(probe_), target, 0, ignored);
    }
    uint64_t generation = generation_;
    timer_.expires_after(settings_.probeInterval);
    timer_.async_wait([this, generation](const asio::error_code& error) {
        if (error || generation != generation_) return;
        probe();
    });
}

void RoomFinder::receive() {
    uint64_t generation = generation_;
    socket_.async_receive_from(
        asio::buffer(datagram_), sender_,
        [this, generation](const asio::error_code& error, size_t size) {
            if (generation != generation_ || !running_) return;
            if (error == asio::error::operation_aborted) return;
            if (!error) {
                ParsedDatagram parsed = parseDatagram(std::string_view(datagram_.data(), size));
                if (parsed.kind == DatagramKind::ADVERT && parsed.serviceId == serviceId_) {
                    checkRoom(parsed.advert, sender_.address());
                }
            }
            // Started again after the datagram is handled, because the next receive overwrites
            // datagram_ and sender_. Errors other than an abort also reach this line and keep the
            // loop going.
            receive();
        });
}

void RoomFinder::checkRoom(const RoomAdvert& advert, const asio::ip::address& from) {
    auto sameId = [&](const FoundRoom& room) { return room.roomId == advert.roomId; };
    if (std::any_of(checking_.begin(), checking_.end(), sameId)) return;
    auto now = std::chrono::steady_clock::now();
    // Failures are appended in time order, so expiry can stop at the first recent one. A room that
    // failed at 0 ms is skipped at 2900 ms and may be checked again at 3000 ms.
    while (!failed_.empty() && now - failed_.front().when >= ROOM_RECHECK_AFTER) {
        failed_.pop_front();
    }
    if (std::any_of(failed_.begin(), failed_.end(),
                    [&](const FailedRoom& failed) { return failed.roomId == advert.roomId; })) {
        return;
    }
    const bool vouched = isVouchedFor(from);
    {
        // The lock must end with this block: roomsFrom below locks mutex_ too, and a std::mutex
        // cannot be locked twice by one thread.
        std::lock_guard<std::mutex> lock(mutex_);
        if (!hasPlace(rooms_, vouched)) return;
        if (std::any_of(rooms_.begin(), rooms_.end(), sameId)) return;
    }
    // Twelve unvouched checks leave four of the sixteen for vouched rooms. Listed rooms and
    // running checks count together per address, so three listed and one in progress refuse a
    // fifth.
    if (!hasPlace(checking_, vouched, MAX_ROOM_CHECKS, MAX_UNVOUCHED_CHECKS) ||
        roomsFrom(from) >= MAX_ROOMS_PER_ADDRESS) {
        return;
    }

    FoundRoom room{advert.roomId, advert.roomName, asio::ip::tcp::endpoint(from, advert.tcpPort),
                   vouched};
    // Entered before connecting, so that a repeated advert is recognised and the limits include
    // this check.
    checking_.push_back(room);
    auto socket = std::make_shared<asio::ip::tcp::socket>(io_);
    // The handlers share ownership of the socket and timer, which keeps both alive after this
    // method returns.
    auto deadline = std::make_shared<asio::steady_timer>(io_, ROOM_CHECK_TIMEOUT);
    deadline->async_wait([socket](const asio::error_code& error) {
        asio::error_code ignored;
        if (!error) socket->close(ignored);  // the connect below then fails
    });
    uint64_t generation = generation_;
    socket->async_connect(
        room.master, [this, generation, socket, deadline, room](const asio::error_code& error) {
            deadline->cancel();
            asio::error_code ignored;
            socket->close(ignored);
            if (generation != generation_ || !running_) return;
            finishCheck(room, !error);
        });
}

void RoomFinder::finishCheck(const FoundRoom& room, bool reachable) {
    // Frees the check's place whatever its result.
    std::erase_if(checking_, [&](const FoundRoom& r) { return r.roomId == room.roomId; });
    if (!reachable) {
        if (failed_.size() >= MAX_FAILED_ROOMS) failed_.pop_front();
        failed_.push_back({room.roomId, std::chrono::steady_clock::now()});
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Tested again because checks overlap: with 47 unvouched rooms listed, two may both connect,
    // but the first takes place 48 and the second is turned away.
    if (!hasPlace(rooms_, room.vouched)) return;
    bool known = std::any_of(rooms_.begin(), rooms_.end(),
                             [&](const FoundRoom& r) { return r.roomId == room.roomId; });
    if (!known) rooms_.push_back(room);
}

void RoomFinder::rememberJoined(const asio::ip::address& master) {
    // A master already remembered keeps its position, so joining it again does not delay its being
    // forgotten.
    if (std::find(joinedMasters_.begin(), joinedMasters_.end(), master) != joinedMasters_.end()) {
        return;
    }
    if (joinedMasters_.size() >= MAX_JOINED_MASTERS) joinedMasters_.pop_front();
    joinedMasters_.push_back(master);
}

// An answer from an address this device probed itself, or from a master it joined before.
bool RoomFinder::isVouchedFor(const asio::ip::address& from) const {
    // Ports are not compared, so an answer from another port of a probed address still counts.
    auto same = [&](const asio::ip::udp::endpoint& target) { return target.address() == from; };
    return std::any_of(targets_.begin(), targets_.end(), same) ||
           std::find(joinedMasters_.begin(), joinedMasters_.end(), from) != joinedMasters_.end();
}

// Rooms listed or being checked for one address.
size_t RoomFinder::roomsFrom(const asio::ip::address& address) const {
    auto from = [&](const FoundRoom& room) { return room.master.address() == address; };
    size_t count = static_cast<size_t>(std::count_if(checking_.begin(), checking_.end(), from));
    std::lock_guard<std::mutex> lock(mutex_);
    return count + static_cast<size_t>(std::count_if(rooms_.begin(), rooms_.end(), from));
}

}  // namespace desktop
