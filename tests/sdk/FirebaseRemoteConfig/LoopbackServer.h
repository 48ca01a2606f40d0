#pragma once
// Loopback stand-ins for a remote-config server, shared by the tests that fetch over HTTP.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace loopback {

/// A cpp-httplib server on 127.0.0.1 with a port the system picks; it answers "/config" with `handler`.
class LoopbackServer {
public:
    explicit LoopbackServer(const httplib::Server::Handler& handler) {
        server.Get("/config", [this, handler](const httplib::Request& request, httplib::Response& response) {
            ++hits;
            handler(request, response);
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    ~LoopbackServer() {
        // stop() only takes effect once the accept loop runs.
        for (int i = 0; i < 10000 && !server.is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        server.stop();
        thread.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/config"; }

    std::atomic<int> hits{0};

private:
    httplib::Server server;
    int port = 0;
    std::thread thread;
};

/// A handler answering `body` with `status`.
inline httplib::Server::Handler Serve(std::string body, int status = 200) {
    return [body = std::move(body), status](const httplib::Request&, httplib::Response& response) {
        response.status = status;
        response.set_content(body, "application/json");
    };
}

/// Holds requests unanswered until `Release()` (or a minute), then answers "{}".
class Gate {
public:
    httplib::Server::Handler Handler() {
        return [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(mutex);
            released.wait_for(lock, std::chrono::seconds(60), [&] { return open; });
            response.set_content("{}", "application/json");
        };
    }
    void Release() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        released.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable released;
    bool open = false;
};

/// A port on 127.0.0.1 that is bound but not listening: connecting to it is refused at once.
class RefusingPort {
public:
    RefusingPort() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~RefusingPort() { ::close(fd); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/config"; }

    int port = 0;

private:
    int fd = -1;
};

}  // namespace loopback
