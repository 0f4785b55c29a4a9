#pragma once
// Which broker of a list a link tries next, when, and in which MQTT: the policy every link
// follows (BrokerLink.h), kept apart from any network code so that each link shares it.
//
// One broker at a time. A lost connection goes on to the next broker at once; a failed attempt
// too while the round (one attempt on every broker since the last success) has brokers left,
// and after a whole round with a pause that doubles from 1 s to 10 s. A success ends the round
// and resets the pause. With MqttVersion::AUTO a broker starts at MQTT 5 and, once it said it
// takes no 5, is spoken to in 3.1.1 from then on. Not thread-safe; the link locks.
#include <chrono>
#include <vector>

#include "desktop/nearby-mqtt/BrokerLink.h"

namespace desktop {

class BrokerRotation {
  public:
    using Duration = std::chrono::milliseconds;
    static constexpr Duration FIRST_PAUSE{1000};
    static constexpr Duration LONGEST_PAUSE{10000};

    // `brokers` holds at least one.
    BrokerRotation(std::vector<BrokerAddress> brokers, MqttVersion version);

    const BrokerAddress& current() const { return brokers_[index_]; }
    // V5 or V311: what to speak to the current broker.
    MqttVersion version() const;

    // The current broker accepted the device.
    void accepted();
    // The accepted connection ended: the next broker, after the answered wait.
    Duration lost();
    // An attempt on the current broker failed: the next broker, after the answered wait.
    Duration failed();
    // The current broker took no MQTT 5. True when it is to be tried again at once in 3.1.1
    // (AUTO); false when the version was fixed, and the attempt counts as failed.
    bool refusedVersion();

  private:
    Duration advance();

    std::vector<BrokerAddress> brokers_;
    MqttVersion wanted_;
    std::vector<bool> noV5_;
    size_t index_ = 0;
    size_t failedInRound_ = 0;
    Duration pause_ = FIRST_PAUSE;
};

}  // namespace desktop
