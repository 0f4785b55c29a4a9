// The page's room servers as its address names them (?broker=, <html data-broker>): what a page
// may connect to, and the reasons it refuses the rest.
#include <gtest/gtest.h>

#include "web/host/PageBrokers.h"

namespace {

TEST(PageBrokers, readsWebSocketAddressesAndTheirUrls) {
    struct Case {
        const char* text;
        const char* urls;  // the WebSocket addresses opened, comma-separated
    };
    const Case cases[] = {
        {"ws://127.0.0.1:9001", "ws://127.0.0.1:9001/mqtt"},
        {"ws://rooms.example.com", "ws://rooms.example.com:80/mqtt"},  // the scheme's port
        {"wss://rooms.example.com", "wss://rooms.example.com:443/mqtt"},
        {"wss://rooms.example.com:8443/mqtt", "wss://rooms.example.com:8443/mqtt"},
        {"ws://a:9001/,ws://b:9002", "ws://a:9001/mqtt,ws://b:9002/mqtt"},  // a cluster's nodes
    };
    for (const Case& c : cases) {
        desktop::BrokerList brokers;
        std::string error;
        ASSERT_TRUE(web::parsePageBrokers(c.text, brokers, error)) << c.text << ": " << error;
        std::string urls;
        for (const auto& broker : brokers)
            urls += (urls.empty() ? "" : ",") + web::pageBrokerUrl(broker);
        EXPECT_EQ(urls, c.urls) << c.text;
    }
}

TEST(PageBrokers, refusesWhatAPageMustNotOpen) {
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"", "no room server"},
        {"mqtt://127.0.0.1:1883", "is ws://HOST[:PORT] or wss://HOST[:PORT]"},  // a page has no TCP
        {"http://rooms.example.com", "is ws://HOST[:PORT]"},
        {"ws://alice:secret@rooms.example.com", "no port"},  // credentials never here
        {"ws://alice@rooms.example.com:9001", "not a host name"},
        {"ws://rooms.example.com:99999", "no port"},
        {"ws://rooms.example.com:", "no port"},
        {"ws://:9001", "no host"},
        {"ws://rooms.example.com:9001/other", "no port"},  // only the /mqtt path
        {"ws://a:9001,wss://b:9002", "all ws:// or all wss://"},
        {"ws://a:9001,", "is ws://HOST[:PORT]"},
    };
    for (const Case& c : cases) {
        desktop::BrokerList brokers;
        std::string error;
        EXPECT_FALSE(web::parsePageBrokers(c.text, brokers, error)) << c.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.text << ": " << error;
    }
    std::string many;
    for (int i = 0; i < 17; ++i) many += (i ? ",ws://n" : "ws://n") + std::to_string(i) + ":9001";
    desktop::BrokerList brokers;
    std::string error;
    EXPECT_FALSE(web::parsePageBrokers(many, brokers, error));
    EXPECT_NE(error.find("more than 16"), std::string::npos) << error;
}

}  // namespace
