// zellora-leaderboard: the program that serves the game's online leaderboard.
//   zellora-leaderboard --config FILE (--db FILE | --store postgresql://USER@HOST:PORT/DB)
//                       --listen HOST:PORT [--cert FILE --key FILE] [--allow-origin ORIGIN]...
//                       [--trust-proxy ADDRESS]... [--LIMIT N]...
// Prints "listening on URL" on standard output once it accepts connections; logs one line per
// request on standard error; stops cleanly on SIGTERM, SIGINT or SIGHUP. A command line it
// can't run (an unknown option, a number that is not whole or out of range) ends it with one
// line and status 2.
#include <arpa/inet.h>
#include <pthread.h>
#include <signal.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <optional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fstream>
#include <iterator>

#include "DailyService.h"
#include "Dates.h"
#include "LeaderboardService.h"
#include "PostgresDailyStore.h"
#include "SqliteDailyStore.h"
#include "game/shape/ShapeCatalogue.h"
#include "protocol/WholeNumberOption.h"
#include "PostgresScoreStore.h"
#include "Settings.h"
#include "SqliteScoreStore.h"

using namespace zel::server;

namespace {

// Turns the command line into Options, builds the service from them and runs it until a stop
// signal arrives. ParseArgs checks and normalises what was typed; main then loads the keys, opens
// the score store, adds the daily challenge if a secret file was given, and starts the server. One
// table of limits feeds the parser, the usage text and the service's settings. Order matters in
// main: signals are blocked before threads start, and the stores are created before the services
// that refer to them.
constexpr const char* kUsage =
    "usage: zellora-leaderboard --config FILE (--db FILE | --store URL) --listen HOST:PORT [--cert FILE --key FILE]\n"
    "                           [--allow-origin ORIGIN]...\n"
    "  --config FILE      deployment settings; its \"leaderboard\" member holds gameId, secretKey, privateKey\n"
    "  --db FILE          the SQLite score database (created when missing)\n"
    "  --store URL        a shared PostgreSQL database instead, postgresql://USER@HOST:PORT/DB; keep a\n"
    "                     password out of the command line: libpq reads PGPASSWORD or ~/.pgpass\n"
    "  --listen HOST:PORT address to serve on ([::1]:PORT for IPv6; port 0 picks a free one)\n"
    "  --cert/--key FILE  PEM certificate and key for HTTPS; without them only loopback addresses are served\n"
    "  --allow-origin ORIGIN  a web page's origin (http://127.0.0.1:8080) allowed to call the service from a\n"
    "                     browser, besides the settings' \"leaderboard.allowOrigins\"; may be repeated\n"
    "  --trust-proxy ADDRESS  a proxy in front (HAProxy with option forwardfor): its connections are not\n"
    "                     limited per address, its requests count for their X-Forwarded-For client; repeatable\n"
    "  --daily-secret-file FILE  serve the daily challenge (/daily/seed, /daily/save, /daily/board): FILE\n"
    "                     holds the secret each day's seed is derived from (16 characters or more; keep it\n"
    "                     readable by the service only). Its scores go to FILE.daily beside --db, or to the\n"
    "                     daily_scores table of --store\n"
    "  --catalogue FILE   the game's shape catalogue the daily replays are checked with\n"
    "  limits, each --NAME N with N a whole number (see docs/leaderboard-service.md for the defaults):\n";

// Held by Log and AccessLog around their writes, so a notice and a request's line come out one
// after the other.
std::mutex gLogMutex;

// Standard error carries JSON lines only: the access log's, and these notices beside them.
void Log(const std::string& line) {
    // Messages may carry paths and error texts that are not valid UTF-8; `replace` substitutes the
    // bad bytes, where the default handler would throw. An indent of -1 keeps the object on one
    // line. The text is built before the lock is taken, so the lock covers the write alone.
    const std::string text = nlohmann::ordered_json{{"time", UtcTimestamp()}, {"message", line}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::lock_guard lock(gLogMutex);
    std::fprintf(stderr, "%s\n", text.c_str());
}

// Writes the line as it comes: the caller must pass a whole JSON object without a line break.
void AccessLog(const std::string& line) {
    std::lock_guard lock(gLogMutex);
    std::fprintf(stderr, "%s\n", line.c_str());
}

// The limits that may be set on the command line, each "--NAME N" with N from `min` to `max`.
struct LimitOption {
    const char* name;
    const char* help;
    long long min, max;
    // Casts without checking, so `min` and `max` must keep N within the target field's type.
    // kMost, 999,999,999, still fits a 32-bit int.
    std::function<void(ServiceOptions&, long long)> set;
};

std::chrono::milliseconds Seconds(long long s) { return std::chrono::milliseconds(s * 1000); }

// Counts and rates as large as a deployment could mean; a timeout up to a day; threads up to
// what a machine has.
constexpr long long kMost = 999'999'999;

// Built on the first call and constant afterwards, so the pointers to its entries that ParseArgs
// stores in Options stay valid until the program ends.
const std::vector<LimitOption>& LimitOptions() {
    static const std::vector<LimitOption> options = {
        {"--max-connections", "connections open at once (503 past it; 0: no limit)", 0, kMost,
         [](ServiceOptions& o, long long v) { o.http.maxConnections = static_cast<std::size_t>(v); }},
        {"--max-connections-per-address", "connections open at once from one address (503; 0: no limit)", 0, kMost,
         [](ServiceOptions& o, long long v) { o.http.maxConnectionsPerAddress = static_cast<std::size_t>(v); }},
        {"--requests-per-minute", "requests a minute from one address (429 with Retry-After; 0: no limit)", 0, kMost,
         [](ServiceOptions& o, long long v) { o.http.requestsPerAddressPerMinute = static_cast<int>(v); }},
        {"--max-header-bytes", "request line and header bytes (431)", 256, 1 << 20,
         [](ServiceOptions& o, long long v) { o.http.maxHeaderBytes = static_cast<std::size_t>(v); }},
        {"--max-header-lines", "header lines (431; 0: no limit)", 0, 10000,
         [](ServiceOptions& o, long long v) { o.http.maxHeaderCount = static_cast<std::size_t>(v); }},
        {"--header-timeout", "seconds for a TLS handshake or a request's header (408)", 1, 86400,
         [](ServiceOptions& o, long long v) { o.http.headerTimeout = Seconds(v); }},
        {"--body-timeout", "seconds for a request's body after its header (408)", 1, 86400,
         [](ServiceOptions& o, long long v) { o.http.bodyTimeout = Seconds(v); }},
        {"--idle-timeout", "seconds a kept-alive connection may sit without a request", 1, 86400,
         [](ServiceOptions& o, long long v) { o.http.idleTimeout = Seconds(v); }},
        {"--io-threads", "threads serving the connections", 1, 256,
         [](ServiceOptions& o, long long v) { o.http.ioThreads = static_cast<int>(v); }},
        {"--workers", "threads reading boards from the store", 1, 256,
         [](ServiceOptions& o, long long v) { o.workerThreads = static_cast<int>(v); }},
    };
    return options;
}

std::string Usage() {
    std::string text = kUsage;
    for (const LimitOption& l : LimitOptions()) {
        char line[200];
        // A row of 200 characters or more would be cut and lose its line break, so a longer help
        // text needs a larger buffer.
        std::snprintf(line, sizeof line, "    %-30s %s, %lld to %lld\n", l.name, l.help, l.min, l.max);
        text += line;
    }
    return text;
}

struct Options {
    std::string config, db, store, host, cert, key, dailySecretFile, catalogue = ZELLORA_CATALOGUE;
    std::vector<std::string> allowOrigins, trustedProxies;
    // Holds just the limits that were given; the others keep the defaults in ServiceOptions.
    std::vector<std::pair<const LimitOption*, long long>> limits;
    int port = -1;
};

// Splits at the last colon, since an IPv6 host has colons of its own: "[::1]:8080" gives host
// "::1" and port 8080. On false, `host` may already have been overwritten.
bool SplitListen(const std::string& text, std::string& host, int& port) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    const std::string digits = text.substr(colon + 1);
    // At most five digits, so stoi sees 99999 at the largest and can't overflow; the range check
    // after it then refuses 65536 and up. Signs and spaces are refused too.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    port = std::stoi(digits);
    return port <= 65535;
}

// Why the command line can't be run (one line), or nothing when `o` holds it.
std::optional<std::string> ParseArgs(int argc, char** argv, Options& o, bool& help) {
    std::string listen;
    std::vector<std::string> proxies;
    // Sized in full here because the parser keeps a reference to each element; growing the vector
    // later would leave those references dangling.
    std::vector<long long> limitValues(LimitOptions().size());
    CLI::App app{"zellora-leaderboard"};
    app.set_help_flag();  // the usage above is the help
    // An ordinary flag: parsing carries on and sets `help`, whereas the library's own help flag
    // would leave parse() through an exception.
    app.add_flag("-h,--help", help);
    app.add_option("--config", o.config);
    app.add_option("--db", o.db);
    app.add_option("--store", o.store);
    app.add_option("--listen", listen);
    app.add_option("--cert", o.cert);
    app.add_option("--key", o.key);
    app.add_option("--daily-secret-file", o.dailySecretFile);
    app.add_option("--catalogue", o.catalogue);
    // Repeatable, one value each time.
    app.add_option("--allow-origin", o.allowOrigins)->allow_extra_args(false);
    // Without allow_extra_args(false) an option bound to a vector would go on taking the plain
    // words after its value. The addresses land in a local list first, as they are rewritten
    // below.
    app.add_option("--trust-proxy", proxies)->allow_extra_args(false);
    for (std::size_t i = 0; i < LimitOptions().size(); ++i) {
        const LimitOption& l = LimitOptions()[i];
        // The transform runs inside parse(), so a bad number is reported through the ParseError
        // handler below.
        app.add_option(l.name, limitValues[i])->transform(zel::WholeNumberOption(l.min, l.max));
    }
    try {
        // ExtrasError is itself a ParseError, so its handler must stay first: the general one
        // passes on the library's message, which would list the words left over.
        app.parse(argc, argv);
    } catch (const CLI::ExtrasError&) {
        // Named without the words after it: a misspelt --store may carry a password.
        const std::string first = app.remaining().empty() ? std::string() : app.remaining().front();
        // Cut at '=' so that the value is not shown: "--stor=abc" is reported as "--stor". A lone
        // "-" counts as a word, not an option.
        if (first.size() > 1 && first[0] == '-')
            return "unknown option " + first.substr(0, first.find('=')) + " (zellora-leaderboard --help lists the options)";
        return std::string("a word that is no option's value (zellora-leaderboard --help lists the options)");
    } catch (const CLI::ParseError& e) {
        // The library's text may span several lines; line breaks become spaces to keep the promise
        // of a single line.
        std::string what = e.what();
        for (char& c : what)
            if (c == '\n' || c == '\r') c = ' ';
        return what + " (zellora-leaderboard --help lists the options)";
    }
    // Comes before the checks for required options, so --help works on its own.
    if (help) return std::nullopt;
    // Only options that were present are recorded. Copying the whole of limitValues would
    // overwrite the defaults with zeros, even for limits whose minimum is 1.
    for (std::size_t i = 0; i < LimitOptions().size(); ++i)
        if (app.count(LimitOptions()[i].name) > 0) o.limits.emplace_back(&LimitOptions()[i], limitValues[i]);
    // An empty answer from OriginProblem means the origin is accepted; otherwise its text
    // completes the message.
    for (const std::string& origin : o.allowOrigins)
        if (const std::string problem = OriginProblem(origin); !problem.empty()) return "--allow-origin " + problem;
    for (const std::string& address : proxies) {
        in_addr v4{};
        in6_addr v6{};
        // IPv4 is tried first and IPv6 only if that fails, so just one of `v4` and `v6` is filled.
        // Host names are refused.
        if (inet_pton(AF_INET, address.c_str(), &v4) != 1 && inet_pton(AF_INET6, address.c_str(), &v6) != 1)
            return std::string("--trust-proxy wants an IP address, such as 127.0.0.1");
        // Written the way connections' addresses are ("::1", "10.0.0.5").
        char text[INET6_ADDRSTRLEN] = {};
        // Only IPv6 text contains a colon, which tells which of the two was filled. Converting
        // back gives one spelling per address: "0:0:0:0:0:0:0:1" becomes "::1".
        if (address.find(':') == std::string::npos)
            inet_ntop(AF_INET, &v4, text, sizeof text);
        else
            inet_ntop(AF_INET6, &v6, text, sizeof text);
        o.trustedProxies.emplace_back(text);
    }
    if (o.config.empty() || (o.db.empty() && o.store.empty()) || listen.empty())
        return std::string("--config, --db (or --store) and --listen are required");
    if (!o.db.empty() && !o.store.empty())
        return std::string("--db and --store name two different stores: give one");
    if (!SplitListen(listen, o.host, o.port)) return std::string("--listen wants HOST:PORT, e.g. 127.0.0.1:47615");
    // Neither means plain HTTP, both mean HTTPS; one alone is refused.
    if (o.cert.empty() != o.key.empty()) return std::string("--cert and --key go together");
    return std::nullopt;
}

}  // namespace

// Ends with 0 after --help or a stop signal, and with 2 for a bad command line or an exception
// during startup or serving.
int main(int argc, char** argv) {
    Options opts;
    bool help = false;
    if (const auto problem = ParseArgs(argc, argv, opts, help)) {
        std::fprintf(stderr, "zellora-leaderboard: %s\n", problem->c_str());
        return 2;
    }
    if (help) {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    // Every thread started from here on leaves the stop signals to the wait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    // Threads inherit the mask of the thread that creates them, so this must come before anything
    // that may start one. sigwait needs the signals blocked as well; one that arrives during
    // startup stays pending until the wait takes it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the peer has closed then fails with an error instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);

    try {
        ServiceOptions service;
        service.keys = LoadSigningKeys(opts.config);
        service.log = Log;
        service.accessLog = AccessLog;
        for (const auto& [limit, value] : opts.limits) limit->set(service, value);
        service.http.trustedProxies = opts.trustedProxies;
        service.allowOrigins = LoadAllowedOrigins(opts.config);
        // Origins from the command line are added to those from the settings; they do not replace
        // them.
        service.allowOrigins.insert(service.allowOrigins.end(), opts.allowOrigins.begin(), opts.allowOrigins.end());
        std::unique_ptr<ScoreStore> store;
        std::string storeName;
        if (!opts.store.empty()) {
            // The log names the store by this description, not by the URL as typed.
            storeName = PostgresScoreStore::Describe(opts.store);
            // The database may still be starting next to this service: wait a little for it.
            for (int attempt = 0;; ++attempt) {
                try {
                    store = std::make_unique<PostgresScoreStore>(opts.store);
                    break;
                } catch (const StoreUnavailable& e) {
                    // Attempts 0 to 20 make 21 tries with 20 pauses of half a second, about ten
                    // seconds besides the time spent connecting. Other exceptions are not retried
                    // and go straight to the outer handler.
                    if (attempt >= 20) throw;
                    if (attempt == 0) Log(std::string("waiting for the database: ") + e.what());
                    std::this_thread::sleep_for(std::chrono::milliseconds(500));
                }
            }
        } else {
            store = std::make_unique<SqliteScoreStore>(opts.db);
            storeName = opts.db;
        }
        // Locals are destroyed in reverse order: the server declared further down goes first, then
        // `daily`, then the store it refers to. Keep the declarations in this order.
        std::unique_ptr<DailyStore> dailyStore;
        std::unique_ptr<DailyService> daily;
        if (!opts.dailySecretFile.empty()) {
            std::ifstream in(opts.dailySecretFile, std::ios::binary);
            if (!in) throw std::runtime_error("cannot read the daily secret file " + opts.dailySecretFile);
            // Read as raw bytes. The loop below drops line ends at the tail only, so a file with a
            // final line break gives the same secret as one without; spaces count.
            std::string secret{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r')) secret.pop_back();
            DailyOptions d;
            d.secret = std::move(secret);
            d.keys = service.keys;
            d.log = Log;
            // Checking a replay is pure computation: one worker a core.
            d.workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
            try {
                // Rethrown with a prefix, so the line printed at exit tells which part of the
                // startup failed.
                d.catalogue = zel::ToPieceShapes(zel::LoadShapeCatalogue(opts.catalogue));
            } catch (const std::exception& e) {
                throw std::runtime_error(std::string("the daily challenge's catalogue: ") + e.what());
            }
            // The score store has already reached this database by now, so there is no waiting
            // loop here.
            if (!opts.store.empty()) dailyStore = std::make_unique<PostgresDailyStore>(opts.store);
            else dailyStore = std::make_unique<SqliteDailyStore>(opts.db + ".daily");
            daily = std::make_unique<DailyService>(std::move(d), *dailyStore);
            // A plain pointer: `daily` keeps ownership and has to outlive the server.
            service.daily = daily.get();
        }
        // `service` is moved from here, so every setting must be in place before this line.
        LeaderboardService server(std::move(service), *store);
        std::optional<TlsFiles> tls;
        if (!opts.cert.empty()) tls = TlsFiles{opts.cert, opts.key};
        // With --listen port 0 the port really in use is known only from this return value, so the
        // lines below print it and not opts.port.
        const int port = server.Start(opts.host, opts.port, tls);
        // Puts back the brackets SplitListen removed: "::1" is printed as "[::1]", so the URL's
        // port stays distinct.
        const std::string host = opts.host.find(':') != std::string::npos ? "[" + opts.host + "]" : opts.host;
        std::printf("listening on %s://%s:%d\n", tls ? "https" : "http", host.c_str(), port);
        // Standard output is buffered in blocks when it is a pipe; without the flush, a program
        // waiting for this line would not see it.
        std::fflush(stdout);
        Log("serving " + storeName + " on " + host + ":" + std::to_string(port) + (tls ? " (HTTPS)" : " (plain HTTP)"));

        int received = 0;
        // The main thread sleeps here while the service's own threads do the work.
        sigwait(&stopSignals, &received);
        // Only three signals are in the set, so what is neither SIGINT nor SIGHUP is SIGTERM.
        Log(std::string("stopping on ") + (received == SIGINT ? "SIGINT" : received == SIGHUP ? "SIGHUP" : "SIGTERM"));
        // Stopped explicitly while the stores still exist; they are destroyed on leaving the
        // block.
        server.Stop();
    } catch (const std::exception& e) {
        // By now the stack has unwound, so whatever server and stores had been created are already
        // destroyed.
        std::fprintf(stderr, "zellora-leaderboard: %s\n", e.what());
        return 2;
    }
    return 0;
}
