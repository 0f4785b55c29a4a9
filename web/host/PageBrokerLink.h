#pragma once
// The broker component's link (desktop/nearby-mqtt/BrokerLink.h) in a browser: MQTT 3.1.1 over a
// WebSocket, which is all a page may open. The MQTT client itself is the page's own JavaScript
// (web/page/halma-mqtt.js: connect with the device's last will, publish, subscribe, keep alive);
// here are the link's contract and the choice of broker, shared with the desktop's link through
// BrokerRotation: one broker at a time, the next at once after a loss or a failed attempt, a
// growing pause after a whole round, and none after a refusal until connect() is called again.
//
// A page has one thread: the page's socket events come back through the entry points of
// WebGame.cpp (web_link_*) from the browser's event loop, never from inside one of the link's
// own calls, and so do the ticks (every 100 ms while connected) and the pauses between attempts.
// Brokers are WebSocket addresses (BrokerAddress with the path "/mqtt"): ws://HOST:PORT, or
// wss:// for TLS.
#include <cstdint>
#include <string>
#include <string_view>

#include "desktop/nearby-mqtt/BrokerLink.h"
#include "desktop/nearby-mqtt/BrokerRotation.h"
#include "web/host/PageBrokers.h"

namespace web {

class PageBrokerLink : public desktop::BrokerLink {
  public:
    PageBrokerLink(desktop::BrokerLinkSetup setup, Handlers handlers);
    // Says goodbye (no will) and stops every attempt and pause.
    ~PageBrokerLink() override;

    bool connect(std::string& why) override;
    bool isConnected() const override { return accepted_; }
    bool publish(const std::string& topic, std::string_view payload, bool retain) override;
    bool subscribe(const std::string& filter, bool bulk) override;
    void unsubscribe(const std::string& filter) override;

    // The live link, for the page's events (nullptr when none).
    static PageBrokerLink* live() { return live_; }

    // From the page, for the attempt `attempt` (events of an older attempt are dropped).
    void opened(int32_t attempt);
    void failed(int32_t attempt, const std::string& why, bool refused);
    void closed(int32_t attempt, const std::string& why);
    void message(int32_t attempt, const std::string& topic, std::string_view payload,
                 bool retained);
    void tick(int32_t attempt);
    void refusedRequest(int32_t attempt, const std::string& why);
    // The pause before the next attempt is over.
    void pauseEnded(int32_t pause);

  private:
    void attempt();
    void after(desktop::BrokerRotation::Duration wait);

    static PageBrokerLink* live_;
    desktop::BrokerLinkSetup setup_;
    Handlers handlers_;
    desktop::BrokerRotation rotation_;
    int32_t attempt_ = 0;  // the page's socket of the current attempt; 0: none open
    int32_t pause_ = 0;    // the pending pause; 0: none
    bool accepted_ = false;
    bool refused_ = false;
    static int32_t nextNumber_;
};

}  // namespace web
