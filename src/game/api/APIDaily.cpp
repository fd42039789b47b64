// The daily challenge's requests: URLs, the signed save, the transport and the replies.
#include "game/api/APIDaily.h"

#include "protocol/UrlText.h"

#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/calendar.h"
#include "game/api/MD5.h"
#include "game/config/DeploymentSettings.h"

namespace zel {

namespace {

using nlohmann::json;

// Parsing runs with exceptions off, so malformed text comes back as a discarded value instead of
// throwing. A valid document that is not an object, such as `[1]`, is refused too, so callers can
// look up keys at once.
std::optional<json> Object(const std::string& body) {
    auto doc = json::parse(body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    return doc;
}

// Fails on a missing key or a non-integer such as 3.0 or "3", and leaves `out` as it was.
bool Int(const json& o, const char* key, int& out) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_number_integer()) return false;
    const auto v = it->get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
}

bool Str(const json& o, const char* key, std::string& out) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

// All three fields are required. The checks stop at the first failure, and the half-filled row is
// dropped.
std::optional<DailyRow> Row(const json& o) {
    DailyRow r;
    if (!o.is_object() || !Int(o, "rank", r.rank) || !Str(o, "name", r.name) || !Int(o, "score", r.score))
        return std::nullopt;
    return r;
}

// A request that ends with its routine: a routine stopped before the reply drops the transfer.
struct PendingRequest {
    // The client is borrowed and must outlive the routine. An id of 0 means there is nothing left
    // to cancel.
    HttpClient* http;
    std::uint64_t id;
    ~PendingRequest() {
        if (id) http->Cancel(id);
    }
};

// The parameters are taken by value so that they live in the routine's own frame across every
// `co_await`. A present form makes the request a POST, an absent one a GET.
Routine Carry(LeaderBoardEnv env, std::string url, std::optional<Form> form, OnDailyReply done) {
    DailyReply reply;
    if (env.usable()) {
        const double limit = env.settings->timeoutSeconds;
        PendingRequest request{env.http, form ? env.http->PostForm(url, *form, limit) : env.http->Get(url, limit)};
        for (;;) {
            // Waiting comes before the first look, so `done` runs in a later frame than the one
            // that sent the request.
            co_await NextFrame{};
            if (auto outcome = env.http->Take(request.id)) {
                // The transfer has been taken, so clearing the id keeps the destructor from
                // cancelling it.
                request.id = 0;
                reply.reached = outcome->transportOk;
                reply.status = outcome->status;
                // The body is kept whatever the status, because `DailyReply::error` reads the
                // service's refusal from it.
                reply.body = std::move(outcome->body);
                break;
            }
        }
    } else {
        co_await NextFrame{};  // an unconfigured leaderboard fails like an unreachable one
    }
    if (done) done(reply);
}

}  // namespace

std::string DailyReply::error() const {
    if (!reached) return "the leaderboard did not answer";
    // A body that is not a JSON object, or has no text under "error", falls through to the status:
    // an HTML page sent with 502 gives "status 502".
    if (auto o = Object(body)) {
        std::string e;
        if (Str(*o, "error", e)) return e;
    }
    return "status " + std::to_string(status);
}

std::optional<DailySeed> DailySeed::Parse(const std::string& body) {
    const auto o = Object(body);
    if (!o) return std::nullopt;
    DailySeed s;
    auto it = o->find("seed");
    // The seed must be a non-negative integer, so -1 and 1.0 are refused. It is compared at 64
    // bits before narrowing; otherwise 4294967296 would pass as 0.
    if (!Str(*o, "day", s.day) || it == o->end() || !it->is_number_unsigned() ||
        it->get<std::uint64_t>() > 0xFFFFFFFFull)
        return std::nullopt;
    s.seed = static_cast<std::uint32_t>(it->get<std::uint64_t>());
    return s;
}

std::optional<DailyBoard> DailyBoard::Parse(const std::string& body) {
    const auto o = Object(body);
    if (!o) return std::nullopt;
    DailyBoard b;
    auto rows = o->find("rows");
    if (!Str(*o, "day", b.day) || rows == o->end() || !rows->is_array()) return std::nullopt;
    // This field is optional: when it is missing or not a boolean, the board stays unchecked and
    // is still accepted.
    if (auto c = o->find("checked"); c != o->end() && c->is_boolean()) b.checked = c->get<bool>();
    for (const json& row : *rows) {
        auto r = Row(row);
        // One bad row rejects the whole board, so a caller never shows a table with gaps.
        if (!r) return std::nullopt;
        b.rows.push_back(std::move(*r));
    }
    // A missing or null "own" leaves the field empty, which is a valid board. One that is present
    // but malformed rejects the reply.
    if (auto own = o->find("own"); own != o->end() && !own->is_null()) {
        b.own = Row(*own);
        if (!b.own) return std::nullopt;
    }
    return b;
}

std::optional<DailySaved> DailySaved::Parse(const std::string& body) {
    const auto o = Object(body);
    if (!o) return std::nullopt;
    DailySaved s;
    if (!Str(*o, "day", s.day) || !Str(*o, "name", s.name) || !Int(*o, "score", s.score) || !Int(*o, "rank", s.rank))
        return std::nullopt;
    return s;
}

std::string APIDaily::Escape(const std::string& value) { return UrlEscape(value); }

std::string APIDaily::seedUrl(const LeaderBoardEnv& env, const std::string& day) {
    // Escaping keeps a value inside its own parameter: a "&" in it becomes "%26" instead of
    // starting another one. Without settings the URL is empty.
    return env.settings ? env.settings->baseUrl + "/daily/seed?day=" + Escape(day) : "";
}

std::string APIDaily::boardUrl(const LeaderBoardEnv& env, const std::string& day, const std::string& name) {
    return env.settings ? env.settings->baseUrl + "/daily/board?day=" + Escape(day) + "&name=" + Escape(name) : "";
}

std::string APIDaily::saveUrl(const LeaderBoardEnv& env) {
    return env.settings ? env.settings->baseUrl + "/daily/save" : "";
}

Form APIDaily::Save(const LeaderBoardEnv& env, const std::string& day, const std::string& name,
                    const std::string& replay) {
    std::string sign;
    if (env.cipher && env.settings) {
        const LeaderBoardSettings& s = *env.settings;
        // The parts are joined without separators, so their order and exact text decide the
        // digest. Day, name and replay must be the same strings that go into the form below.
        sign = MD5::CreateMD5(*env.cipher, s.secretKey + s.privateKey + s.gameId + day + name + replay);
    }
    return {{"day", day}, {"name", name}, {"replay", replay}, {"sign", sign}};
}

Routine APIDaily::Get(LeaderBoardEnv env, std::string url, OnDailyReply done) {
    return Carry(std::move(env), std::move(url), std::nullopt, std::move(done));
}

Routine APIDaily::Post(LeaderBoardEnv env, Form form, OnDailyReply done) {
    // The URL is built in its own statement because `env` is moved from in the next one, and the
    // order in which arguments are evaluated is not fixed.
    std::string url = saveUrl(env);
    return Carry(std::move(env), std::move(url), std::move(form), std::move(done));
}

std::string APIDaily::IsoDate(const LocalDateTime& d) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

std::string APIDaily::AddDays(const std::string& day, int days) {
    int y = 0, m = 0, d = 0;
    char extra = 0;
    // The trailing `%c` catches leftovers: "2025-1-1xx" has ten characters but converts four items
    // instead of three, so it is refused.
    if (day.size() != 10 || std::sscanf(day.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &extra) != 3 || m < 1 || m > 12 ||
        d < 1 || d > 31)
        return {};
    LocalDateTime t;
    // Going through a day count carries over months and years: "2025-03-01" with -1 gives
    // "2025-02-28".
    CivilFromDays(DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) + days, t.year, t.month, t.day);
    return IsoDate(t);
}

}  // namespace zel
