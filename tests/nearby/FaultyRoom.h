#pragma once
// A room of several devices in one process on a virtual clock, over a transport that can delay,
// hold back in bursts and drop what the devices send. Each device keeps its own room state
// (swapped in while it runs, as in SimulatedRoom.h); a client's sends go to the room master, the
// room master's to every client, one client or every client but one. Every link between two
// devices keeps its order, as the real transports do, but links run at their own pace, so what
// two devices send arrives interleaved in any order. Every draw comes from the seed.
#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <vector>

#include "tests/nearby/SimulatedRoom.h"

struct TransportFaults {
    double maxDelay = 0.0;     // each message waits 0 to maxDelay seconds on its link
    double burstChance = 0.0;  // a message holds its link back burstHold seconds
    double burstHold = 0.0;
    double dropChance = 0.0;  // a message is lost
};

class FaultyRoom {
  public:
    FaultyRoom(RecordingHost& host, size_t devices, uint32_t seed) : host_(host), random_(seed) {
        resetNearby();
        endpoints_.push_back("SERVER");
        for (size_t d = 1; d < devices; ++d) endpoints_.push_back("ep" + std::to_string(d));
        states_.assign(devices, DeviceState{});
    }

    // Faults apply to what is sent from now on.
    void setFaults(const TransportFaults& faults) { faults_ = faults; }
    double now() const { return now_; }
    size_t size() const { return states_.size(); }
    const std::string& endpoint(size_t d) const { return endpoints_[d]; }

    // Runs `step` as device d and puts what it sent on the links.
    void on(size_t d, const std::function<void()>& step) {
        states_[d].restore();
        host_.calls.clear();
        step();
        states_[d] = DeviceState{};
        for (const RecordedCall& call : host_.calls) route(d, call);
        host_.calls.clear();
    }
    // Delivers everything due by `until`, in the order it falls due.
    void deliverUntil(double until) {
        while (true) {
            auto next = std::min_element(links_.begin(), links_.end(), [](auto& a, auto& b) {
                const double da = a.second.empty() ? 1e18 : a.second.front().due;
                const double db = b.second.empty() ? 1e18 : b.second.front().due;
                return da < db;
            });
            if (next == links_.end() || next->second.empty() || next->second.front().due > until) {
                break;
            }
            const Delivery delivery = next->second.front();
            next->second.erase(next->second.begin());
            on(next->first.second,
               [&] { NearbyCallbacks::onMessageReceived(delivery.sender, delivery.text); });
        }
        now_ = until;
    }
    const DeviceState& state(size_t d) const { return states_[d]; }
    int dropped() const { return dropped_; }

  private:
    struct Delivery {
        double due;
        std::string sender, text;
    };

    double draw() { return std::uniform_real_distribution<double>(0.0, 1.0)(random_); }

    void put(size_t from, size_t to, const std::string& text) {
        if (draw() < faults_.dropChance) {
            ++dropped_;
            return;
        }
        std::vector<Delivery>& link = links_[{from, to}];
        double due = now_ + faults_.maxDelay * draw();
        if (draw() < faults_.burstChance) due += faults_.burstHold;
        // A link keeps its order.
        if (!link.empty()) due = std::max(due, link.back().due);
        link.push_back({due, from == 0 ? "SERVER" : endpoints_[from], text});
    }

    void route(size_t from, const RecordedCall& call) {
        auto text = [&](size_t i) { return std::get<std::string>(call.args.at(i)); };
        const bool all = call.method == "sendMessage";
        const bool target = call.method == "sendMessageWithTarget";
        const bool relay = call.method == "relayMessage";
        if (!all && !target && !relay) return;
        if (from != 0) {
            put(from, 0, text(0));
            return;
        }
        for (size_t d = 1; d < endpoints_.size(); ++d) {
            const bool named = (target || relay) && endpoints_[d] == text(1);
            if (all || (target && named) || (relay && !named)) put(0, d, text(0));
        }
    }

    RecordingHost& host_;
    std::mt19937 random_;
    TransportFaults faults_;
    std::vector<std::string> endpoints_;
    std::vector<DeviceState> states_;
    std::map<std::pair<size_t, size_t>, std::vector<Delivery>> links_;
    double now_ = 0.0;
    int dropped_ = 0;
};
