// The --nearby-targets and --nearby-port values.
#include <gtest/gtest.h>

#include "desktop/nearby/NearbyOptions.h"

using namespace desktop;

// A target without a port gets port 0, and 65535 is still accepted as the highest port.
TEST(NearbyOptions, TargetsWithAndWithoutPorts) {
    std::vector<NearbyTarget> targets;
    std::string error;
    ASSERT_TRUE(parseNearbyTargets("127.0.0.1,peer-2.lan:4000,10.0.0.255:65535", targets, error));
    EXPECT_EQ(targets, (std::vector<NearbyTarget>{
                           {"127.0.0.1", 0}, {"peer-2.lan", 4000}, {"10.0.0.255", 65535}}));
}

TEST(NearbyOptions, BadTargetsAreRefusedWithAMessage) {
    // These cover empty entries, missing, zero, too large and non-numeric ports, an empty host, a
    // leading dash, characters not allowed in a host, and a bracketed IPv6 address.
    for (const char* bad : {"", ",", "a,,b", "host:", "host:0", "host:65536", "host:x", ":4000",
                            "-rf", "a b", "host;rm", "[::1]:4000", "a/b"}) {
        // Starts with one entry to show that nothing is written on refusal, even for "a,,b", whose
        // first entry is good.
        std::vector<NearbyTarget> targets = {{"kept", 1}};
        std::string error;
        EXPECT_FALSE(parseNearbyTargets(bad, targets, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
        EXPECT_EQ(targets.size(), 1u) << "a refused value leaves the targets alone: " << bad;
    }
    std::vector<NearbyTarget> targets;
    std::string error;
    std::string many;
    // Runs to the maximum inclusive, giving one target too many: h0,h1 and so on. The names are
    // well formed, so only their number is wrong.
    for (size_t i = 0; i <= MAX_NEARBY_TARGETS; ++i) many += (i ? ",h" : "h") + std::to_string(i);
    EXPECT_FALSE(parseNearbyTargets(many, targets, error));
}

TEST(NearbyOptions, Port) {
    uint16_t port = 0;
    std::string error;
    EXPECT_TRUE(parseNearbyPort("41723", port, error));
    EXPECT_EQ(port, 41723);
    // The whole text must be a number from 1 to 65535: no sign, leading space or trailing letter.
    for (const char* bad : {"", "0", "65536", "-1", "12a", " 80"}) {
        EXPECT_FALSE(parseNearbyPort(bad, port, error)) << bad;
    }
    EXPECT_NE(nearbyUsage().find("--nearby-targets HOST[:PORT],..."), std::string::npos);
    EXPECT_NE(nearbyUsage().find("--nearby-port N"), std::string::npos);
}
