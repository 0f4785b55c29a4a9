#include <gtest/gtest.h>

#include <vector>

#include "desktop/driver/HalmaOptions.h"

namespace {

using desktop::NearbyTarget;
using desktop::parseHalmaOptions;

TEST(HalmaOptions, defaultsToA1366x768WindowWithNothingElseSet) {
    const auto parsed = parseHalmaOptions({});
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(parsed.options.width, 1366);
    EXPECT_EQ(parsed.options.height, 768);
    EXPECT_FALSE(parsed.options.fullscreen);
    EXPECT_FALSE(parsed.options.headless);
    EXPECT_FALSE(parsed.options.seed.has_value());
    EXPECT_TRUE(parsed.options.profileDir.empty());
    EXPECT_TRUE(parsed.options.resourceDir.empty());
    EXPECT_EQ(parsed.options.drawing, "auto");
    EXPECT_FALSE(parsed.options.showFps);
}

TEST(HalmaOptions, readsEveryFlagInBothSpellings) {
    const auto parsed = parseHalmaOptions({"--profile",
                                           "/tmp/p",
                                           "--fullscreen",
                                           "--size=800x600",
                                           "--seed",
                                           "42",
                                           "--headless",
                                           "--real-time",
                                           "--script=s.txt",
                                           "--resources",
                                           "res",
                                           "--autoplay",
                                           "--help",
                                           "--version",
                                           "--drawing=cpu",
                                           "--show-fps",
                                           "--log-level=debug",
                                           "--title",
                                           "Halma Nuvi — device 2",
                                           "--tile",
                                           "2/3"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const auto& o = parsed.options;
    EXPECT_EQ(o.profileDir, "/tmp/p");
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.realTime);
    EXPECT_EQ(o.speed, 1.0);
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.scriptPath, "s.txt");
    EXPECT_EQ(o.resourceDir, "res");
    EXPECT_TRUE(o.help);
    EXPECT_TRUE(o.version);
    EXPECT_EQ(o.drawing, "cpu");
    EXPECT_TRUE(o.showFps);
    EXPECT_EQ(o.logLevel, "debug");
    EXPECT_EQ(o.title, "Halma Nuvi — device 2");
    EXPECT_EQ(o.tileIndex, 2);
    EXPECT_EQ(o.tileCount, 3);
}

TEST(HalmaOptions, theLastOfWindowedAndFullscreenWins) {
    EXPECT_FALSE(parseHalmaOptions({"--fullscreen", "--windowed"}).options.fullscreen);
    EXPECT_TRUE(parseHalmaOptions({"--windowed", "--fullscreen"}).options.fullscreen);
}

TEST(HalmaOptions, speedPacesHeadlessFramesAtThatManyGameSecondsASecond) {
    const auto parsed = parseHalmaOptions({"--speed=8"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_TRUE(parsed.options.realTime);
    EXPECT_EQ(parsed.options.speed, 8.0);
    EXPECT_EQ(parseHalmaOptions({"--speed", "0.5"}).options.speed, 0.5);
}

TEST(HalmaOptions, seedTakesTheWholeUnsignedRange) {
    EXPECT_EQ(parseHalmaOptions({"--seed", "0"}).options.seed, 0u);
    EXPECT_EQ(parseHalmaOptions({"--seed", "4294967295"}).options.seed, 4294967295u);
}

TEST(HalmaOptions, refusesBadCommandLinesWithAReason) {
    struct Case {
        std::vector<std::string> args;
        std::string reasonPart;
    };
    const Case cases[] = {
        {{"--size"}, "--size needs a value"},
        {{"--profile="}, "--profile needs a value"},
        {{"--size", "800"}, "WIDTHxHEIGHT"},
        {{"--size", "0x600"}, "WIDTHxHEIGHT"},
        {{"--size", "800x-1"}, "WIDTHxHEIGHT"},
        {{"--size", "800x600x2"}, "WIDTHxHEIGHT"},
        {{"--size", "99999x600"}, "WIDTHxHEIGHT"},
        {{"--seed", "-1"}, "--seed wants"},
        {{"--seed", "4294967296"}, "--seed wants"},
        {{"--seed", "12abc"}, "--seed wants"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--speed", "0"}, "--speed wants"},
        {{"--speed", "101"}, "--speed wants"},
        {{"--speed", "nan"}, "--speed wants"},
        {{"--speed", "2x"}, "--speed wants"},
        {{"--autoplay=1"}, "--autoplay takes no value"},
        {{"--drawing", "opengl"}, "--drawing wants auto, gpu or cpu, not 'opengl'"},
        {{"--show-fps=1"}, "--show-fps takes no value"},
        {{"--bogus"}, "unknown argument '--bogus'"},
        {{"--log-level", "verbose"}, "--log-level wants info or debug, not 'verbose'"},
        {{"--title="}, "--title needs a value"},
        {{"--tile", "3/2"}, "--tile wants K/N"},
        {{"--tile", "0/2"}, "--tile wants K/N"},
        {{"--tile", "2"}, "--tile wants K/N"},
        {{"--tile", "1/17"}, "--tile wants K/N"},
        {{"stray"}, "unknown argument 'stray'"},
        {{"--nearby-targets"}, "--nearby-targets needs a value"},
        {{"--nearby-targets="}, "--nearby-targets needs a value"},
        {{"--nearby-targets", "a,,b"}, "is not HOST[:PORT]"},
        {{"--nearby-targets", "host:0"}, "wants a port from 1 to 65535"},
        {{"--nearby-targets", "host:70000"}, "wants a port from 1 to 65535"},
        {{"--nearby-targets", "-rf"}, "is not HOST[:PORT]"},
        {{"--nearby-targets", "a b"}, "is not HOST[:PORT]"},
        {{"--nearby-port"}, "--nearby-port needs a value"},
        {{"--nearby-port", "0"}, "--nearby-port wants a port from 1 to 65535, not '0'"},
        {{"--nearby-port=65536"}, "--nearby-port wants a port"},
        {{"--nearby-port", "12ab"}, "--nearby-port wants a port"},
        {{"--nearby-room-port", "0"}, "--nearby-room-port wants a port from 1 to 65535, not '0'"},
        {{"--nearby-broker"}, "--nearby-broker needs a value"},
        {{"--nearby-broker", "tcp://host"}, "wants mqtt://HOST[:PORT] or mqtts://HOST[:PORT]"},
        // Credentials never on the command line, and the refusal does not repeat them.
        {{"--nearby-broker=mqtt://alice:secret@host"}, "takes no user name or password"},
    };
    for (const Case& c : cases) {
        const auto parsed = parseHalmaOptions(c.args);
        EXPECT_FALSE(parsed.ok()) << c.args.front();
        EXPECT_NE(parsed.error.find(c.reasonPart), std::string::npos)
            << c.args.front() << ": " << parsed.error;
    }
}

TEST(HalmaOptions, nearbyFlagsTakeTargetsAndThePortInBothSpellings) {
    struct Case {
        std::vector<std::string> args;
        std::vector<NearbyTarget> targets;
        uint16_t port;
    };
    const Case cases[] = {
        {{}, {}, desktop::DEFAULT_DISCOVERY_PORT},
        {{"--nearby-targets", "127.0.0.1"}, {{"127.0.0.1", 0}}, desktop::DEFAULT_DISCOVERY_PORT},
        {{"--nearby-targets=127.0.0.1:5000,lan-box.local", "--nearby-port=6000"},
         {{"127.0.0.1", 5000}, {"lan-box.local", 0}},
         6000},
        {{"--nearby-port", "1", "--nearby-targets", "10.0.0.2:65535"}, {{"10.0.0.2", 65535}}, 1},
        // The last of a repeated flag wins, as for every other flag.
        {{"--nearby-targets", "a", "--nearby-targets", "b"},
         {{"b", 0}},
         desktop::DEFAULT_DISCOVERY_PORT},
    };
    for (const Case& c : cases) {
        const auto parsed = parseHalmaOptions(c.args);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        EXPECT_EQ(parsed.options.nearbyTargets, c.targets);
        EXPECT_EQ(parsed.options.nearbyPort, c.port);
        EXPECT_FALSE(parsed.options.nearbyRoomPort);
    }
    EXPECT_EQ(parseHalmaOptions({"--nearby-room-port=5001"}).options.nearbyRoomPort, 5001);
}

TEST(HalmaOptions, aBrokerIsChosenOnlyWhenAsked) {
    EXPECT_FALSE(parseHalmaOptions({}).options.nearbyBroker.has_value());
    const auto parsed = parseHalmaOptions({"--nearby-broker=mqtts://broker.example.com:8884"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ASSERT_TRUE(parsed.options.nearbyBroker.has_value());
    EXPECT_EQ(desktop::brokerListText(*parsed.options.nearbyBroker),
              "mqtts://broker.example.com:8884");
    EXPECT_EQ(parseHalmaOptions({"--nearby-broker=mqtt://alice:secret@host"}).error.find("secret"),
              std::string::npos);
}

TEST(HalmaOptions, helpDocumentsTheNearbyFlags) {
    const std::string usage = desktop::halmaUsage();
    EXPECT_NE(usage.find(desktop::nearbyUsage()), std::string::npos);
    EXPECT_NE(usage.find(desktop::brokerUsage()), std::string::npos);
}

}  // namespace
