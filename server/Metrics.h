// What the leaderboard tells its operators at /metrics, in Prometheus's text format: requests
// by route and status, their latency, refusals by limit, commit batch sizes, store errors, and
// the gauges (open connections, queued saves and board reads) read when the page is asked for.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "GroupCommitter.h"
#include "HttpServer.h"

namespace zel::server {

class Metrics {
public:
    struct Gauges {
        std::size_t openConnections = 0;
        std::size_t queuedSaves = 0;
        std::size_t queuedWork = 0;
        std::size_t cachedBoards = 0;
    };

    void Answered(const HttpExchange& exchange);
    void Committed(std::size_t batch, GroupCommitter::Outcome outcome);
    void BoardRead(double milliseconds);  // a window read from the store
    void StoreFailed();                   // a read or a health check the store did not answer

    std::string Text(const Gauges& gauges) const;

    // Upper bounds of the latency buckets, in seconds, and of the batch-size buckets.
    static constexpr std::array<double, 12> kLatencyBounds = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                              0.05,   0.1,   0.25,   0.5,   1,    2.5};
    static constexpr std::array<double, 9> kBatchBounds = {1, 2, 4, 8, 16, 32, 64, 128, 256};

private:
    template <std::size_t N>
    struct Histogram {
        std::array<std::uint64_t, N> buckets{};  // counts at or below each bound
        std::uint64_t count = 0;
        double sum = 0;
        void Add(const std::array<double, N>& bounds, double v);
    };

    mutable std::mutex mutex_;
    std::map<std::pair<std::string, int>, std::uint64_t> requests_;  // (route, status)
    std::map<std::string, Histogram<kLatencyBounds.size()>> latency_;
    std::map<std::string, std::uint64_t> refusals_;
    Histogram<kBatchBounds.size()> batches_;
    Histogram<kLatencyBounds.size()> boardReads_;
    std::uint64_t commitFailures_ = 0;
    std::uint64_t storeErrors_ = 0;
};

}  // namespace zel::server
