// A real HTTP server on 127.0.0.1 (cpp-httplib, a free port picked by the system) that the
// leaderboard tests talk to: it records every request as it arrived on the wire and answers
// each path with whatever the test sets, including a reply that never comes.
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zel::testing {

class LoopbackServer {
public:
    struct Seen {
        std::string path;
        std::string contentType;
        std::string body;
        httplib::Params fields;  // the form, decoded
        std::string field(const std::string& name) const {
            auto it = fields.find(name);
            return it == fields.end() ? "" : it->second;
        }
    };
    struct Reply {
        int status = 200;
        std::string body;
        bool never = false;  // hold the request until the server stops
    };
    using Handler = std::function<Reply(const Seen&)>;

    LoopbackServer() {
        for (const char* path : {"/point/get2", "/point/save2"})
            server_.Post(path, [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }

    int port() const { return port_; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void Answer(const std::string& path, Handler h) {
        std::lock_guard<std::mutex> lock(mutex_);
        handlers_.push_back({path, std::move(h)});
    }
    std::vector<Seen> seen() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_;
    }
    std::size_t count(const std::string& path) const {
        std::size_t n = 0;
        for (const Seen& s : seen()) n += s.path == path;
        return n;
    }

private:
    void Answer(const httplib::Request& req, httplib::Response& res) {
        Seen s{req.path, req.get_header_value("Content-Type"), req.body, req.params};
        Reply reply;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            seen_.push_back(s);
            for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it)
                if (it->first == req.path) {
                    reply = it->second(s);
                    break;
                }
            if (reply.never) {
                released_.wait(lock, [this] { return stopping_; });
                return;
            }
        }
        res.status = reply.status;
        res.set_content(reply.body, "application/json");
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    std::vector<std::pair<std::string, Handler>> handlers_;
    std::vector<Seen> seen_;
};

// A loopback port with nothing listening on it: a server's port after it stopped.
inline int ClosedPort() {
    httplib::Server probe;
    const int port = probe.bind_to_any_port("127.0.0.1");
    probe.stop();
    return port;
}

}  // namespace zel::testing
