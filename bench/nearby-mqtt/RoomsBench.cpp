// How many rooms one broker carries: many rooms at once, each of 2 to 6 simulated devices that
// talk as the broker component does (its topics and envelopes, QoS 1, each device its own
// account and connection, heartbeats at QoS 0), on one mosquitto with the shipped configuration and
// on the shipped three-node nats-server cluster, in the same run.
//
//   nearby_mqtt_rooms_bench [--rooms 100,1000] [--seconds 10] [--brokers mosquitto,cluster]
//                           [--paces human,full] [--threads 8]
//
// A room plays turns: the room master names the seat to move, the mover's move goes to the
// master and is relayed to the other devices, every device reports that it has shown it, and
// the master names the next seat. "human" plays a turn every 3 s per room and every device also
// sends its room a heartbeat each second (what an idle room costs); "full" plays the next turn
// as soon as the last report is in. Printed per run: messages delivered per second, the round
// trip of a client's move (client to master to another client: two passes through the broker)
// at p50 and p99, the turns that did not complete within the run, and each broker process's CPU
// (share of one core over the run) and resident memory at its end.
#include <mosquitto.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "desktop/nearby-mqtt/BrokerWire.h"
#include "tests/nearby-mqtt/BrokerProcess.h"
#include "tests/nearby-mqtt/ClusterProcess.h"

namespace {

using Clock = std::chrono::steady_clock;
using desktop::BrokerTopics;

constexpr auto HUMAN_TURN = std::chrono::seconds(3);
constexpr auto HEARTBEAT = std::chrono::seconds(1);

int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');) parts.push_back(part);
    return parts;
}

struct Room;

// One simulated device: its own connection and account.
struct Device {
    std::string id;
    Room* room = nullptr;
    int seat = 0;  // 0: the room master
    mosquitto* mosq = nullptr;
    bool connected = false;
    bool subscribed = false;
};

// What a driver thread counts; read once its thread has ended.
struct Counts {
    long delivered = 0;
    long turnsDone = 0;
    long turnsStarted = 0;
    std::vector<int64_t> roundTrips;  // ns
};

struct Room {
    int index = 0;  // device s goes to node (index + s) % nodes: a room spans the nodes
    std::vector<Device*> devices;
    int turn = 0;
    int mover = 0;
    int reports = 0;  // done reports the master has for this turn
    bool turnOpen = false;
    Clock::time_point nextTurn;
    Clock::time_point nextBeat;
    Counts* counts = nullptr;
    bool full = false;
    bool running = false;
};

const BrokerTopics TOPICS;

// Envelopes at QoS 1 and heartbeats at QoS 0, as the component sends them.
void send(Device& from, const std::string& to, const std::string& envelope) {
    std::string topic = TOPICS.inbox(from.id, to);
    mosquitto_publish(from.mosq, nullptr, topic.c_str(), static_cast<int>(envelope.size()),
                      envelope.data(), envelope == "P" ? 0 : 1, false);
}

void startTurn(Room& room) {
    Device& master = *room.devices[0];
    room.turn += 1;
    room.mover = room.turn % static_cast<int>(room.devices.size());
    room.reports = 0;
    room.turnOpen = true;
    room.counts->turnsStarted += 1;
    std::string stamp = std::to_string(nowNs());
    for (size_t i = 1; i < room.devices.size(); ++i) {
        // The master's own move goes out at once; a client's is asked for.
        send(master, room.devices[i]->id,
             room.mover == 0 ? "Mrelay:0:" + stamp + ";"
                             : "Mturn:" + std::to_string(room.mover) + ";");
    }
}

void onMessage(mosquitto*, void* user, const mosquitto_message* m) {
    Device& device = *static_cast<Device*>(user);
    Room& room = *device.room;
    if (!room.running || m->payloadlen < 1) return;
    room.counts->delivered += 1;
    std::string text(static_cast<const char*>(m->payload), static_cast<size_t>(m->payloadlen));
    BrokerTopics::Parsed where = TOPICS.parse(m->topic);
    if (text == "P") return;
    Device& master = *room.devices[0];
    if (device.seat == 0) {
        if (text.rfind("Mmove:", 0) == 0) {
            // Relayed to everyone but the mover, with the mover's stamp.
            std::string relay = "Mrelay:" + text.substr(6);
            for (size_t i = 1; i < room.devices.size(); ++i) {
                if (room.devices[i]->id != where.from) send(master, room.devices[i]->id, relay);
            }
        } else if (text == "Mdone;" && room.turnOpen) {
            room.reports += 1;
            if (room.reports + 1 >= static_cast<int>(room.devices.size())) {
                room.turnOpen = false;
                room.counts->turnsDone += 1;
                if (room.full) startTurn(room);
            }
        }
        return;
    }
    if (text.rfind("Mturn:", 0) == 0) {
        if (std::stoi(text.substr(6)) == device.seat) {
            send(device, master.id,
                 "Mmove:" + std::to_string(device.seat) + ":" + std::to_string(nowNs()) + ";");
            send(device, master.id, "Mdone;");
        }
    } else if (text.rfind("Mrelay:", 0) == 0) {
        size_t colon = text.find(':', 7);
        int fromSeat = std::stoi(text.substr(7, colon - 7));
        int64_t stamp = std::stoll(text.substr(colon + 1));
        if (fromSeat != 0) room.counts->roundTrips.push_back(nowNs() - stamp);
        send(device, master.id, "Mdone;");
    }
}

struct Broker {
    std::string name;
    std::vector<uint16_t> ports;  // a device of room r goes to ports[r % size]
    int version = MQTT_PROTOCOL_V5;
    std::vector<std::pair<std::string, pid_t>> processes;
};

struct ProcessUse {
    double cpuSeconds = 0;
    long rssKb = 0;
};

ProcessUse processUse(pid_t pid) {
    ProcessUse use;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    size_t close = text.rfind(')');
    if (close != std::string::npos) {
        std::istringstream fields(text.substr(close + 2));
        std::string field;
        long utime = 0;
        long stime = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14) utime = std::stol(field);
            if (i == 15) stime = std::stol(field);
        }
        use.cpuSeconds =
            static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) use.rssKb = std::stol(line.substr(6));
    }
    return use;
}

// The devices of a slice of rooms, served by one thread: connects them, then plays.
class Driver {
  public:
    Driver(std::vector<Room*> rooms, const Broker& broker)
        : rooms_(std::move(rooms)), broker_(broker) {}

    // Connects and subscribes every device; false when some did not make it in time.
    bool connect(Clock::time_point deadline) {
        for (Room* room : rooms_) {
            room->counts = &counts_;
            for (Device* d : room->devices) {
                d->mosq = mosquitto_new(d->id.c_str(), false, d);
                mosquitto_int_option(d->mosq, MOSQ_OPT_PROTOCOL_VERSION, broker_.version);
                mosquitto_int_option(d->mosq, MOSQ_OPT_TCP_NODELAY, 1);
                mosquitto_username_pw_set(d->mosq, d->id.c_str(), (d->id + "-pw").c_str());
                std::string will = TOPICS.status(d->id);
                mosquitto_will_set(d->mosq, will.c_str(), 0, nullptr, 1, true);
                mosquitto_connect_callback_set(d->mosq, [](mosquitto* m, void* u, int rc) {
                    auto* dev = static_cast<Device*>(u);
                    if (rc != 0) return;
                    dev->connected = true;
                    std::string inbox = TOPICS.inboxOf(dev->id);
                    mosquitto_subscribe(m, nullptr, inbox.c_str(), 1);
                });
                mosquitto_subscribe_callback_set(d->mosq,
                                                 [](mosquitto*, void* u, int, int, const int*) {
                                                     static_cast<Device*>(u)->subscribed = true;
                                                 });
                mosquitto_message_callback_set(d->mosq, &onMessage);
                uint16_t port =
                    broker_
                        .ports[static_cast<size_t>(room->index + d->seat) % broker_.ports.size()];
                mosquitto_connect_async(d->mosq, "127.0.0.1", port, 30);
                all_.push_back(d);
            }
        }
        while (Clock::now() < deadline) {
            pump(std::chrono::milliseconds(20));
            if (std::all_of(all_.begin(), all_.end(), [](Device* d) { return d->subscribed; })) {
                return true;
            }
        }
        return false;
    }

    void play(bool full, Clock::time_point start, Clock::time_point end) {
        std::mt19937 random(7);
        for (Room* room : rooms_) {
            room->full = full;
            room->running = true;
            room->turnOpen = false;
            std::uniform_int_distribution<int> spread(0, 2999);
            room->nextTurn = start + std::chrono::milliseconds(full ? 0 : spread(random));
            room->nextBeat = start + std::chrono::milliseconds(spread(random) % 1000);
        }
        while (Clock::now() < end) {
            auto now = Clock::now();
            for (Room* room : rooms_) {
                if (!full && now >= room->nextBeat) {
                    room->nextBeat += HEARTBEAT;
                    Device& master = *room->devices[0];
                    for (size_t i = 1; i < room->devices.size(); ++i) {
                        send(master, room->devices[i]->id, "P");
                        send(*room->devices[i], master.id, "P");
                    }
                }
                if (now >= room->nextTurn && !room->turnOpen) {
                    room->nextTurn = full ? Clock::time_point::max() : room->nextTurn + HUMAN_TURN;
                    startTurn(*room);
                } else if (!full && now >= room->nextTurn) {
                    room->nextTurn += HUMAN_TURN;  // the last turn is still open: skipped
                }
            }
            pump(std::chrono::milliseconds(5));
        }
        for (Room* room : rooms_) room->running = false;
    }

    // Reads and writes what is ready, for up to `wait`.
    void pump(std::chrono::milliseconds wait) {
        fds_.resize(all_.size());
        for (size_t i = 0; i < all_.size(); ++i) {
            fds_[i].fd = mosquitto_socket(all_[i]->mosq);
            fds_[i].events = POLLIN | (mosquitto_want_write(all_[i]->mosq) ? POLLOUT : 0);
            fds_[i].revents = 0;
        }
        ::poll(fds_.data(), fds_.size(), static_cast<int>(wait.count()));
        for (size_t i = 0; i < all_.size(); ++i) {
            mosquitto* m = all_[i]->mosq;
            if (fds_[i].fd < 0) continue;
            if (fds_[i].revents & (POLLIN | POLLHUP | POLLERR)) mosquitto_loop_read(m, 1);
            if (mosquitto_want_write(m)) mosquitto_loop_write(m, 1);
            mosquitto_loop_misc(m);
        }
    }

    void close() {
        for (Device* d : all_) mosquitto_disconnect(d->mosq);
        pump(std::chrono::milliseconds(50));
        for (Device* d : all_) mosquitto_destroy(d->mosq);
        all_.clear();
    }

    Counts takeCounts() {
        Counts c = std::move(counts_);
        counts_ = Counts{};
        return c;
    }

  private:
    std::vector<Room*> rooms_;
    const Broker& broker_;
    std::vector<Device*> all_;
    std::vector<pollfd> fds_;
    Counts counts_;
};

int64_t percentile(std::vector<int64_t>& values, double p) {
    if (values.empty()) return 0;
    size_t at =
        std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<long>(at), values.end());
    return values[at];
}

struct Options {
    std::vector<int> rooms = {100, 1000};
    int seconds = 10;
    std::vector<std::string> brokers = {"mosquitto", "cluster"};
    std::vector<std::string> paces = {"human", "full"};
    int threads = 8;
};

int devicesOfRoom(int room) {
    return 2 + room % 5;  // 2..6, four on average
}

void runOne(const Broker& broker, int roomCount, const Options& options) {
    std::vector<std::unique_ptr<Device>> devices;
    std::vector<std::unique_ptr<Room>> rooms;
    for (int r = 0; r < roomCount; ++r) {
        auto room = std::make_unique<Room>();
        room->index = r;
        for (int s = 0; s < devicesOfRoom(r); ++s) {
            auto d = std::make_unique<Device>();
            d->id = "r" + std::to_string(r) + "d" + std::to_string(s);
            d->room = room.get();
            d->seat = s;
            room->devices.push_back(d.get());
            devices.push_back(std::move(d));
        }
        rooms.push_back(std::move(room));
    }
    std::vector<std::unique_ptr<Driver>> drivers;
    int threads = std::min(options.threads, roomCount);
    for (int t = 0; t < threads; ++t) {
        std::vector<Room*> slice;
        for (int r = t; r < roomCount; r += threads)
            slice.push_back(rooms[static_cast<size_t>(r)].get());
        drivers.push_back(std::make_unique<Driver>(slice, broker));
    }
    auto setupStart = Clock::now();
    std::atomic<int> failed{0};
    {
        std::vector<std::thread> workers;
        for (auto& driver : drivers) {
            workers.emplace_back([&, d = driver.get()] {
                if (!d->connect(Clock::now() + std::chrono::seconds(120))) failed += 1;
            });
        }
        for (auto& w : workers) w.join();
    }
    double setupSeconds = std::chrono::duration<double>(Clock::now() - setupStart).count();
    if (failed > 0) {
        std::printf("%-9s rooms %5d: %d driver(s) could not connect all their devices in 120 s\n",
                    broker.name.c_str(), roomCount, failed.load());
        for (auto& driver : drivers) driver->close();
        return;
    }
    for (const std::string& pace : options.paces) {
        bool full = pace == "full";
        std::vector<ProcessUse> before;
        for (const auto& [name, pid] : broker.processes) before.push_back(processUse(pid));
        auto start = Clock::now() + std::chrono::milliseconds(200);
        auto end = start + std::chrono::seconds(options.seconds);
        std::vector<std::thread> workers;
        for (auto& driver : drivers) {
            workers.emplace_back([&, d = driver.get()] { d->play(full, start, end); });
        }
        for (auto& w : workers) w.join();
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        Counts total;
        for (auto& driver : drivers) {
            Counts c = driver->takeCounts();
            total.delivered += c.delivered;
            total.turnsDone += c.turnsDone;
            total.turnsStarted += c.turnsStarted;
            total.roundTrips.insert(total.roundTrips.end(), c.roundTrips.begin(),
                                    c.roundTrips.end());
        }
        // Settle: what is still on its way is not counted in the next run.
        {
            std::vector<std::thread> settle;
            for (auto& driver : drivers) {
                settle.emplace_back([d = driver.get()] {
                    auto until = Clock::now() + std::chrono::seconds(2);
                    while (Clock::now() < until) d->pump(std::chrono::milliseconds(20));
                });
            }
            for (auto& s : settle) s.join();
            for (auto& driver : drivers) driver->takeCounts();
        }
        std::printf(
            "%-9s rooms %5d devices %5zu %-5s  %8.0f msg/s  turns %7ld/%-7ld  "
            "round trip p50 %7.2f ms p99 %8.2f ms  (setup %.1f s)\n",
            broker.name.c_str(), roomCount, devices.size(), pace.c_str(),
            static_cast<double>(total.delivered) / seconds, total.turnsDone, total.turnsStarted,
            static_cast<double>(percentile(total.roundTrips, 0.5)) / 1e6,
            static_cast<double>(percentile(total.roundTrips, 0.99)) / 1e6, setupSeconds);
        for (size_t i = 0; i < broker.processes.size(); ++i) {
            ProcessUse after = processUse(broker.processes[i].second);
            std::printf("          %-10s CPU %5.0f%% of a core, memory %7.1f MiB\n",
                        broker.processes[i].first.c_str(),
                        100.0 * (after.cpuSeconds - before[i].cpuSeconds) / seconds,
                        static_cast<double>(after.rssKb) / 1024.0);
        }
        std::fflush(stdout);
    }
    for (auto& driver : drivers) driver->close();
}

BrokerProcess::Accounts accountsFor(int roomCount) {
    BrokerProcess::Accounts accounts;
    for (int r = 0; r < roomCount; ++r) {
        for (int s = 0; s < devicesOfRoom(r); ++s) {
            std::string id = "r" + std::to_string(r) + "d" + std::to_string(s);
            accounts.emplace_back(id, id + "-pw");
        }
    }
    return accounts;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i];
        std::string value = argv[i + 1];
        if (flag == "--rooms") {
            options.rooms.clear();
            for (const std::string& n : splitList(value)) options.rooms.push_back(std::stoi(n));
        } else if (flag == "--seconds") {
            options.seconds = std::stoi(value);
        } else if (flag == "--brokers") {
            options.brokers = splitList(value);
        } else if (flag == "--paces") {
            options.paces = splitList(value);
        } else if (flag == "--threads") {
            options.threads = std::stoi(value);
        } else {
            std::fprintf(stderr, "nearby_mqtt_rooms_bench: unknown flag %s\n", flag.c_str());
            return 2;
        }
    }
    // Thousands of connections on both sides of loopback; the brokers inherit the limit.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    mosquitto_lib_init();
    int most = *std::max_element(options.rooms.begin(), options.rooms.end());
    BrokerProcess::Accounts accounts = accountsFor(most);
    for (const std::string& which : options.brokers) {
        for (int roomCount : options.rooms) {
            // A fresh broker per size: nothing of the last run is kept.
            if (which == "mosquitto") {
                BrokerProcess mosquittoBroker(accounts);
                if (!mosquittoBroker.ok()) {
                    std::printf("mosquitto: %s\n", mosquittoBroker.why().c_str());
                    continue;
                }
                Broker broker{"mosquitto",
                              {mosquittoBroker.port()},
                              MQTT_PROTOCOL_V5,
                              {{"mosquitto", mosquittoBroker.pid()}}};
                runOne(broker, roomCount, options);
            } else if (which == "cluster") {
                ClusterProcess cluster(accounts);
                if (!cluster.ok()) {
                    std::printf("cluster: %s\n", cluster.why().c_str());
                    continue;
                }
                Broker broker{"cluster", {}, MQTT_PROTOCOL_V311, {}};
                const char* names[] = {"node a", "node b", "node c"};
                for (int n = 0; n < ClusterProcess::NODES; ++n) {
                    broker.ports.push_back(cluster.port(n));
                    broker.processes.emplace_back(names[n], cluster.pid(n));
                }
                runOne(broker, roomCount, options);
            }
        }
    }
    return 0;
}
