#pragma once
// Several devices of one room in one process. The online state is static, so each device keeps
// its own copy here and the room swaps it in while that device runs; the recording host catches
// what the device sends and the room delivers it as the host's nearby component would: a
// client's sends go to the room master (which sees the client's endpoint id as sender), the room
// master's to every client, one client, or every client but one (each sees "SERVER").
#include <deque>
#include <functional>

#include "nearby/NearbyCallbacks.h"
#include "nearby/RoomState.h"
#include "tests/nearby/NearbyTestSupport.h"

// Everything a device keeps about its room: its whole room state and its nearby state.
struct DeviceState {
    RoomState room = CustomVar::w_room;
    int32_t nearbyState = NearbyVar::state;
    bool serviceStarted = NearbyVar::serviceStarted;

    void restore() const {
        CustomVar::w_room = room;
        NearbyVar::state = nearbyState;
        NearbyVar::serviceStarted = serviceStarted;
    }
    // The names of the roster entries in use.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (int32_t k = 0; k < room.jmlBermain; ++k) out.push_back(room.players[k].name);
        return out;
    }
};

class SimulatedRoom {
  public:
    // Device 0 is the room master; device d > 0 is a client with endpoint id endpoints[d].
    explicit SimulatedRoom(RecordingHost& host, std::vector<std::string> endpoints)
        : host_(host), endpoints_(std::move(endpoints)) {
        resetNearby();
        states_.assign(endpoints_.size(), DeviceState{});
    }

    // Runs `step` as device d and queues what it sent.
    void on(size_t d, const std::function<void()>& step) {
        states_[d].restore();
        host_.calls.clear();
        step();
        states_[d] = DeviceState{};
        route(d, sendsOf(host_.calls));
        calls_[d].insert(calls_[d].end(), host_.calls.begin(), host_.calls.end());
        host_.calls.clear();
    }

    // Delivers until no message is under way; answers the number delivered.
    int deliverAll() {
        int delivered = 0;
        while (!queue_.empty()) {
            Delivery next = queue_.front();
            queue_.pop_front();
            on(next.to, [&] { NearbyCallbacks::onMessageReceived(next.sender, next.text); });
            ++delivered;
        }
        return delivered;
    }

    const DeviceState& state(size_t d) const { return states_[d]; }
    // Host methods device d has called so far.
    std::vector<std::string> methodsOf(size_t d) const {
        std::vector<std::string> methods;
        auto found = calls_.find(d);
        if (found == calls_.end()) return methods;
        for (const RecordedCall& call : found->second) methods.push_back(call.method);
        return methods;
    }

  private:
    struct Delivery {
        size_t to;
        std::string sender;
        std::string text;
    };
    struct Send {
        std::string method, text, endpoint;
    };

    static std::vector<Send> sendsOf(const std::vector<RecordedCall>& calls) {
        std::vector<Send> sends;
        for (const RecordedCall& call : calls) {
            auto text = [&](size_t i) { return std::get<std::string>(call.args.at(i)); };
            if (call.method == "sendMessage") sends.push_back({call.method, text(0), ""});
            if (call.method == "sendMessageWithTarget" || call.method == "relayMessage") {
                sends.push_back({call.method, text(0), text(1)});
            }
        }
        return sends;
    }

    void route(size_t from, const std::vector<Send>& sends) {
        for (const Send& send : sends) {
            if (from != 0) {
                queue_.push_back({0, endpoints_[from], send.text});
                continue;
            }
            for (size_t d = 1; d < endpoints_.size(); ++d) {
                const bool target = endpoints_[d] == send.endpoint;
                if ((send.method == "sendMessage") || (send.method == "relayMessage" && !target) ||
                    (send.method == "sendMessageWithTarget" && target)) {
                    queue_.push_back({d, "SERVER", send.text});
                }
            }
        }
    }

    RecordingHost& host_;
    std::vector<std::string> endpoints_;
    std::vector<DeviceState> states_;
    std::deque<Delivery> queue_;
    std::map<size_t, std::vector<RecordedCall>> calls_;
};
