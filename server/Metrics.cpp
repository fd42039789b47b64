// The leaderboard's counters and histograms, and their text exposition for Prometheus.
#include "Metrics.h"

#include <cstdio>

namespace zel::server {
namespace {

// Seventeen significant digits are enough to read back the same double, at the price of forms such
// as 0.10000000000000001 for 0.1. The longest result is 24 characters, so the buffer holds it.
std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// Routes are the service's own paths; anything else is counted as "other" so a scan of
// random paths cannot grow the page.
std::string RouteLabel(const HttpExchange& e) { return e.route.empty() ? "other" : e.route; }

template <typename H, std::size_t N>
void WriteHistogram(std::string& out, const std::string& name, const std::string& labels,
                    const std::array<double, N>& bounds, const H& h) {
    // The separator keeps le from following a stray comma when there are no other labels: with
    // route="/healthz" a line reads _bucket{route="/healthz",le="0.5"}, and without labels
    // _bucket{le="0.5"}. The bucket counts are written as they stand because Add already made them
    // cumulative, as Prometheus expects, and the +Inf bucket must equal the total count.
    const std::string sep = labels.empty() ? "" : ",";
    for (std::size_t i = 0; i < N; ++i)
        out += name + "_bucket{" + labels + sep + "le=\"" + Number(bounds[i]) + "\"} " + std::to_string(h.buckets[i]) + "\n";
    out += name + "_bucket{" + labels + sep + "le=\"+Inf\"} " + std::to_string(h.count) + "\n";
    const std::string braces = labels.empty() ? "" : "{" + labels + "}";
    out += name + "_sum" + braces + " " + Number(h.sum) + "\n";
    out += name + "_count" + braces + " " + std::to_string(h.count) + "\n";
}

}  // namespace

template <std::size_t N>
void Metrics::Histogram<N>::Add(const std::array<double, N>& bounds, double v) {
    // Every bucket whose bound is not below the value is raised, not just the nearest. With bounds
    // 1, 2 and 4, a value of 2 raises the last two; a value of 9 raises none and shows only in
    // count, and so in +Inf. There is no lock here: the callers hold mutex_.
    for (std::size_t i = 0; i < N; ++i)
        if (v <= bounds[i]) ++buckets[i];
    ++count;
    sum += v;
}

void Metrics::Answered(const HttpExchange& e) {
    std::lock_guard lock(mutex_);
    // Counted before the status is looked at, so a client dropped without a reply still appears
    // among the refusals, though not among the requests or latencies.
    if (e.refusal) ++refusals_[RefusalName(*e.refusal)];
    if (e.status == 0) return;  // dropped without a reply
    const std::string route = RouteLabel(e);
    ++requests_[{route, e.status}];
    // Latencies arrive in milliseconds and are kept in seconds, the unit in the metric's name: 250
    // becomes 0.25.
    latency_[route].Add(kLatencyBounds, e.milliseconds / 1000.0);
}

void Metrics::Committed(std::size_t batch, GroupCommitter::Outcome outcome) {
    std::lock_guard lock(mutex_);
    batches_.Add(kBatchBounds, static_cast<double>(batch));
    // Counts commits, not saves: a failed batch of 8 adds one here, while its size still enters
    // the batch histogram above.
    if (outcome != GroupCommitter::Outcome::Saved) ++commitFailures_;
}

void Metrics::BoardRead(double milliseconds) {
    std::lock_guard lock(mutex_);
    boardReads_.Add(kLatencyBounds, milliseconds / 1000.0);
}

void Metrics::StoreFailed() {
    std::lock_guard lock(mutex_);
    ++storeErrors_;
}

std::string Metrics::Text(const Gauges& g) const {
    // Held for the whole page, so its counters and histograms belong to one moment. The gauges
    // were sampled by the caller beforehand and may be slightly older.
    std::lock_guard lock(mutex_);
    std::string out;
    out += "# HELP zellora_http_requests_total Requests answered, by route and status.\n";
    out += "# TYPE zellora_http_requests_total counter\n";
    for (const auto& [key, n] : requests_)
        out += "zellora_http_requests_total{route=\"" + key.first + "\",status=\"" + std::to_string(key.second) +
               "\"} " + std::to_string(n) + "\n";
    out += "# HELP zellora_http_request_duration_seconds From a request's first byte to its reply written.\n";
    out += "# TYPE zellora_http_request_duration_seconds histogram\n";
    // The HELP and TYPE lines stand once above the loop, because the routes are label values of
    // one metric, not metrics of their own.
    for (const auto& [route, h] : latency_)
        WriteHistogram(out, "zellora_http_request_duration_seconds", "route=\"" + route + "\"", kLatencyBounds, h);
    out += "# HELP zellora_http_refusals_total Clients refused or dropped, by the limit they met.\n";
    out += "# TYPE zellora_http_refusals_total counter\n";
    // Goes through the known kinds rather than the recorded ones, so a limit nobody has met is
    // shown as 0 and its series exists from the start. find() is used because operator[] would
    // insert, which a const method cannot do.
    for (const Refusal r : kAllRefusals) {
        const auto it = refusals_.find(RefusalName(r));
        out += std::string("zellora_http_refusals_total{limit=\"") + RefusalName(r) + "\"} " +
               std::to_string(it == refusals_.end() ? 0 : it->second) + "\n";
    }
    out += "# HELP zellora_http_open_connections Connections open now.\n";
    out += "# TYPE zellora_http_open_connections gauge\n";
    out += "zellora_http_open_connections " + std::to_string(g.openConnections) + "\n";
    out += "# HELP zellora_commit_batch_size Saves written by one commit.\n";
    out += "# TYPE zellora_commit_batch_size histogram\n";
    WriteHistogram(out, "zellora_commit_batch_size", "", kBatchBounds, batches_);
    out += "# HELP zellora_commit_failures_total Commits that failed; none of their saves was acknowledged.\n";
    out += "# TYPE zellora_commit_failures_total counter\n";
    out += "zellora_commit_failures_total " + std::to_string(commitFailures_) + "\n";
    out += "# HELP zellora_store_errors_total Board reads and health checks the store did not answer.\n";
    out += "# TYPE zellora_store_errors_total counter\n";
    // Raised by failed board reads and health checks; a failed save counts under commit failures
    // instead.
    out += "zellora_store_errors_total " + std::to_string(storeErrors_) + "\n";
    out += "# HELP zellora_board_read_seconds Time to read a window's board from the store.\n";
    out += "# TYPE zellora_board_read_seconds histogram\n";
    WriteHistogram(out, "zellora_board_read_seconds", "", kLatencyBounds, boardReads_);
    out += "# HELP zellora_queued_saves Saves waiting for their commit.\n";
    out += "# TYPE zellora_queued_saves gauge\n";
    out += "zellora_queued_saves " + std::to_string(g.queuedSaves) + "\n";
    out += "# HELP zellora_queued_store_work Board reads and health checks waiting for a worker.\n";
    out += "# TYPE zellora_queued_store_work gauge\n";
    out += "zellora_queued_store_work " + std::to_string(g.queuedWork) + "\n";
    out += "# HELP zellora_cached_boards Windows whose boards are kept in memory.\n";
    out += "# TYPE zellora_cached_boards gauge\n";
    out += "zellora_cached_boards " + std::to_string(g.cachedBoards) + "\n";
    return out;
}

}  // namespace zel::server
