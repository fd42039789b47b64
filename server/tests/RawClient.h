// A client that speaks HTTP byte by byte over a plain socket, from any loopback address
// (127.0.0.2, 127.0.0.3 …, so one test can play many clients): the hostile clients of the
// service's tests, which no well-behaved HTTP library would play.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>

namespace zel::server::testkit {

class RawClient {
public:
    RawClient(int port, const std::string& from = "127.0.0.1") {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        if (fd_ < 0) throw std::runtime_error("socket failed");
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from.c_str(), &local.sin_addr);
        if (bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) throw std::runtime_error("bind failed");
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        if (connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) throw std::runtime_error("connect failed");
        const int one = 1;
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    ~RawClient() {
        if (fd_ >= 0) close(fd_);
    }
    RawClient(RawClient&& other) noexcept : fd_(other.fd_), received_(std::move(other.received_)) { other.fd_ = -1; }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    // False once the service has closed its end (or reset it).
    bool Send(const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    // Reads until the service closes the connection or `within` passes; true when it closed.
    bool ReadUntilClosed(std::chrono::milliseconds within) {
        const auto until = std::chrono::steady_clock::now() + within;
        for (;;) {
            const int got = ReadMore(until);
            if (got < 0) return false;
            if (got == 0) return true;
        }
    }

    // Reads until one whole reply (header and Content-Length body) is in, or `within` passes.
    bool ReadReply(std::chrono::milliseconds within) {
        const auto until = std::chrono::steady_clock::now() + within;
        for (;;) {
            const auto end = received_.find("\r\n\r\n");
            if (end != std::string::npos) {
                const auto cl = Header("Content-Length");
                if (received_.size() >= end + 4 + (cl.empty() ? 0 : std::stoul(cl))) return true;
            }
            if (ReadMore(until) <= 0) return false;
        }
    }

    // The status of the first reply received, 0 when none.
    int Status() const {
        if (received_.rfind("HTTP/1.1 ", 0) != 0 || received_.size() < 12) return 0;
        return std::stoi(received_.substr(9, 3));
    }
    // A header of the first reply (name as the service writes it).
    std::string Header(const std::string& name) const {
        const auto end = received_.find("\r\n\r\n");
        const auto at = received_.find("\r\n" + name + ": ");
        if (at == std::string::npos || at > end) return {};
        const auto from = at + name.size() + 4;
        return received_.substr(from, received_.find("\r\n", from) - from);
    }
    const std::string& Received() const { return received_; }
    void Forget() { received_.clear(); }

private:
    // Waits until `until` for bytes and keeps them: their count, 0 once the service closed (or
    // reset) its end, -1 when nothing came in time.
    int ReadMore(std::chrono::steady_clock::time_point until) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return -1;
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) != 1) return -1;
        char buf[4096];
        const ssize_t n = recv(fd_, buf, sizeof buf, 0);
        if (n <= 0) return 0;
        received_.append(buf, static_cast<std::size_t>(n));
        return static_cast<int>(n);
    }

    int fd_ = -1;
    std::string received_;
};

}  // namespace zel::server::testkit
