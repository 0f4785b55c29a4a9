/*
 * Holds the retry policy as an index into the broker list, a count of failures in the round and a
 * growing pause; each wait is answered to the caller, which does the sleeping.
 */
#include "desktop/nearby-mqtt/BrokerRotation.h"

#include <algorithm>

namespace desktop {

BrokerRotation::BrokerRotation(std::vector<BrokerAddress> brokers, MqttVersion version)
    : brokers_(std::move(brokers)), wanted_(version) {
    // The modulo steps and current() need at least one entry.
    if (brokers_.empty()) brokers_.emplace_back();
    noV5_.assign(brokers_.size(), false);
}

MqttVersion BrokerRotation::version() const {
    if (wanted_ != MqttVersion::AUTO) return wanted_;
    return noV5_[index_] ? MqttVersion::V311 : MqttVersion::V5;
}

void BrokerRotation::accepted() {
    failedInRound_ = 0;
    pause_ = FIRST_PAUSE;
}

BrokerRotation::Duration BrokerRotation::lost() {
    failedInRound_ = 0;
    index_ = (index_ + 1) % brokers_.size();
    return Duration::zero();
}

BrokerRotation::Duration BrokerRotation::failed() {
    ++failedInRound_;
    return advance();
}

bool BrokerRotation::refusedVersion() {
    // AUTO falls back once per broker: the index stays put, and a second refusal answers false.
    if (wanted_ == MqttVersion::AUTO && !noV5_[index_]) {
        noV5_[index_] = true;
        return true;
    }
    return false;
}

// With three brokers, failures one and two answer 0 and the third 1000 ms; later full rounds wait
// 2000, 4000, 8000, then 10000 ms.
BrokerRotation::Duration BrokerRotation::advance() {
    index_ = (index_ + 1) % brokers_.size();
    if (failedInRound_ < brokers_.size()) return Duration::zero();
    failedInRound_ = 0;
    Duration wait = pause_;
    pause_ = std::min(pause_ * 2, LONGEST_PAUSE);
    return wait;
}

}  // namespace desktop
