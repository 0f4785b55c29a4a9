#include "tests/nearby-mqtt/BrokerProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <mosquitto.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "desktop/nearby-mqtt/BrokerProfile.h"
#include "desktop/nearby-mqtt/BrokerWire.h"
#include "engine/Settings.h"

// Binds to port 0, for which the kernel picks a free port, and reads the choice back. The socket
// is closed so that the broker can bind that port itself.
uint16_t freeTcpPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

bool acceptsOnLoopback(uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs a program to its end with no shell and its output dropped; true on exit status 0.
bool runProgram(const std::vector<std::string>& args) {
    pid_t pid = ::fork();
    if (pid == 0) {
        // execv wants a null-terminated array of pointers. They point into args, which stays alive
        // in the child until the program replaces it.
        std::vector<char*> raw;
        for (const std::string& arg : args) raw.push_back(const_cast<char*>(arg.c_str()));
        raw.push_back(nullptr);
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execv(raw[0], raw.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A program ended by a signal counts as failed, and so does one that could not be executed,
    // through the child's exit status 127.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

BrokerProcess::BrokerProcess(Accounts accounts, const std::vector<std::string>& extraAcl) {
    char pattern[] = "/tmp/halma-broker-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        why_ = "no temporary folder";
        return;
    }
    folder_ = pattern;
    ::chmod(pattern, 0755);  // readable by the mosquitto user a root broker turns into
    if (!std::filesystem::exists(MOSQUITTO_PATH) || !std::filesystem::exists(MOSQUITTO_PASSWD)) {
        why_ = "mosquitto is not installed";
        return;
    }
    std::string passwords = folder_ + "/passwords";
    // Every account in one go (a benchmark makes thousands): the plain file, then hashed.
    {
        std::ofstream plain(passwords);
        for (const auto& [user, password] : accounts) plain << user << ":" << password << "\n";
    }
    if (!runProgram({MOSQUITTO_PASSWD, "-U", passwords})) {
        why_ = "mosquitto_passwd failed";
        return;
    }
    // The shipped ACL, with this test's lines added, is copied beside the passwords: a broker
    // started as root reads it as the mosquitto user, who may not enter the clone (a home
    // folder only its owner can open).
    std::string acl = folder_ + "/acl";
    {
        std::ofstream out(acl);
        out << readWholeFile(BROKER_CONFIG_DIR "/acl");
        for (const std::string& line : extraAcl) out << line << "\n";
    }
    // Whatever the caller's umask, the mosquitto user reads both.
    ::chmod(acl.c_str(), 0644);
    ::chmod(passwords.c_str(), 0644);
    // The shipped file with this test's port, accounts and ACL put in, line by line.
    port_ = freeTcpPort();
    do {
        webSocketPort_ = freeTcpPort();
    } while (webSocketPort_ == port_);
    std::istringstream shipped(readWholeFile(BROKER_CONFIG_DIR "/mosquitto.conf"));
    std::ofstream config(folder_ + "/mosquitto.conf");
    std::string line;
    while (std::getline(shipped, line)) {
        if (line == "listener 1883") {
            line = "listener " + std::to_string(port_) + " 127.0.0.1";
        } else if (line == "listener 9001") {
            line = "listener " + std::to_string(webSocketPort_) + " 127.0.0.1";
        } else if (line == "password_file passwords") {
            line = "password_file " + passwords;
        } else if (line == "acl_file acl") {
            line = "acl_file " + acl;
        }
        config << line << "\n";
    }
    config.close();
    start();
}

BrokerProcess::~BrokerProcess() {
    kill();
    if (!folder_.empty()) {
        // With an error code remove_all reports failure without throwing, as a destructor needs.
        // The broker is already dead here and no longer writes to the folder.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

bool BrokerProcess::start() {
    pid_t parent = ::getpid();
    pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the test
        if (::getppid() != parent) ::_exit(1);
        // The log goes to stderr; a file opened here, since a broker started as root runs as the
        // mosquitto user and could not open one itself.
        int log = ::open((folder_ + "/broker.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        ::dup2(log, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
        std::string config = folder_ + "/mosquitto.conf";
        ::execl(MOSQUITTO_PATH, MOSQUITTO_PATH, "-c", config.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    pid_ = pid;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
        if (acceptsOnLoopback(port_)) return true;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    why_ = "mosquitto did not start: " + log();
    kill();
    return false;
}

// Waiting after the signal reaps the child, so a restart does not meet the old process still
// holding the port. Setting pid_ to -1 makes a second call harmless: the guard matters because the
// system call reads 0 and -1 as whole groups of processes.
void BrokerProcess::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

bool BrokerProcess::restart() {
    kill();
    return start();
}

std::string BrokerProcess::log() const {
    return readWholeFile(folder_ + "/broker.log");
}

bool BrokerProcess::addTlsListener() {
    const std::string openssl = "/usr/bin/openssl";
    const std::string f = folder_ + "/";
    std::ofstream(f + "san.ext") << "subjectAltName=IP:127.0.0.1,DNS:localhost\n";
    bool made =
        runProgram({openssl, "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                    f + "ca.key", "-out", f + "ca.crt", "-days", "2", "-subj",
                    "/CN=halma test CA"}) &&
        runProgram({openssl, "req", "-newkey", "rsa:2048", "-nodes", "-keyout", f + "server.key",
                    "-out", f + "server.csr", "-subj", "/CN=localhost"}) &&
        runProgram({openssl, "x509", "-req", "-in", f + "server.csr", "-CA", f + "ca.crt", "-CAkey",
                    f + "ca.key", "-CAcreateserial", "-out", f + "server.crt", "-days", "2",
                    "-extfile", f + "san.ext"});
    if (!made) return false;
    // For the mosquitto user, whatever the caller's umask.
    ::chmod((f + "server.key").c_str(), 0644);
    ::chmod((f + "server.crt").c_str(), 0644);
    tlsPort_ = freeTcpPort();
    std::ofstream(f + "mosquitto.conf", std::ios::app)
        << "listener " << tlsPort_ << " 127.0.0.1\ncertfile " << f << "server.crt\nkeyfile " << f
        << "server.key\n";
    return restart();
}

bool BrokerProcess::announceRooms(const std::string& user, const std::string& password,
                                  const std::string& serviceId, int count) {
    mosquitto_lib_init();
    // Counted up by the callback, which runs inside mosquitto_loop on this same thread, so a plain
    // local int is enough.
    int acknowledged = 0;
    mosquitto* loader = mosquitto_new(user.c_str(), true, &acknowledged);
    mosquitto_publish_callback_set(loader,
                                   [](mosquitto*, void* acks, int) { ++*static_cast<int*>(acks); });
    mosquitto_int_option(loader, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
    mosquitto_username_pw_set(loader, user.c_str(), password.c_str());
    if (mosquitto_connect(loader, "127.0.0.1", port_, 30) != MOSQ_ERR_SUCCESS) {
        mosquitto_destroy(loader);
        return false;
    }
    desktop::BrokerTopics topics;
    for (int i = 0; i < count; ++i) {
        char roomId[17];
        // Sixteen hex digits and the terminator fill the 17 bytes: 255 becomes 00000000000000ff.
        // The time in the status grows by one with i, so the highest number is the newest room.
        std::snprintf(roomId, sizeof roomId, "%016x", i);
        std::string status = desktop::encodeRoomStatus(serviceId, roomId,
                                                       1700000000000ull + static_cast<uint64_t>(i),
                                                       "room " + std::to_string(i));
        // Retained, so that devices subscribing later still receive it, and with a topic per room
        // because the broker keeps one retained message per topic. At QoS 1 the callback counts
        // the broker's acknowledgement, not merely the sending.
        mosquitto_publish(loader, nullptr, topics.status("r" + std::to_string(i)).c_str(),
                          static_cast<int>(status.size()), status.data(), 1, true);
        // Moves traffic between publishes without waiting, so that acknowledgements are taken in
        // along the way.
        mosquitto_loop(loader, 0, 1);
    }
    // Until every publish is acknowledged (the broker then holds them all).
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (acknowledged < count && std::chrono::steady_clock::now() < until) {
        mosquitto_loop(loader, 10, 1);
    }
    mosquitto_disconnect(loader);
    mosquitto_loop(loader, 100, 1);
    mosquitto_destroy(loader);
    return acknowledged == count;
}

std::string writeBrokerProfile(const std::string& parent, const std::string& name,
                               const std::string& address, const std::string& user,
                               const std::string& password, const std::string& caFile) {
    std::string dir = parent + "/" + name;
    std::filesystem::create_directories(dir);
    namespace K = desktop::BrokerKeys;
    // Written through the engine's own store so that its check line is right.
    engine::Settings& store = engine::Settings::shared();
    // The store is shared by the whole process, so it is reset before and after to keep one
    // profile's values out of the next.
    store.reset();
    store.open(dir);
    store.setString(K::ADDRESS, address);
    // With no user, neither key is written, and the password argument is ignored.
    if (!user.empty()) {
        store.setString(K::USER, user);
        store.setString(K::PASSWORD, password);
    }
    if (!caFile.empty()) store.setString(K::CA_FILE, caFile);
    store.flush();
    store.reset();
    return dir;
}
