// The leaderboard protocol: forms, signatures, date windows, transport and reply record.
#include "game/api/APILeaderBoard.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/calendar.h"
#include "engine/scene.h"
#include "game/api/MD5.h"
#include "game/config/DeploymentSettings.h"
#include "protocol/LeaderboardRules.h"

namespace zel {

namespace {

// How far back each period's window starts, in days.
int WindowDays(DAY day, bool& known) {
    known = true;
    switch (day) {
        case DAY::TODAY: return kWindowDays[0];
        case DAY::WEEK: return kWindowDays[1];
        case DAY::MONTH: return kWindowDays[2];
        case DAY::ALLTIME: return kWindowDays[3];
    }
    // Reached only by a value outside the enum, such as one cast from an integer. The flag tells
    // this 0 apart from a real window of 0 days.
    known = false;
    return 0;
}

// The signature of the fields in their order, as the service checks it.
std::string Sign(const LeaderBoardEnv& env, const std::vector<std::string_view>& fields) {
    // Without a cipher or settings the form is still built, with an empty signature. `Send` checks
    // `usable` and would not post it.
    if (!env.cipher || !env.settings) return "";
    const SigningConstants c{env.settings->gameId, env.settings->secretKey, env.settings->privateKey};
    return MD5::CreateMD5(*env.cipher, SignedText(c, fields));
}

std::string GameId(const LeaderBoardEnv& env) { return env.settings ? env.settings->gameId : ""; }

// A request that ends with its routine: if the routine is stopped before the reply is
// taken, the transfer is dropped instead of left running for nobody.
struct PendingRequest {
    // Borrowed, like the client in the environment, so it must outlive the routine. The id is set
    // to 0 once the reply has been taken.
    HttpClient* http;
    std::uint64_t id;
    ~PendingRequest() {
        if (id) http->Cancel(id);
    }
};

// Both leaderboard posts run through here and differ only in their URL. The arguments are held by
// value because the routine outlives the call that made it.
Routine Send(LeaderBoardEnv env, std::string url, Form form, OnFinished onFinished) {
    std::optional<std::string> result;
    if (env.usable()) {
        // Settings and client may be used without further checks here, since `usable` has just
        // tested both.
        PendingRequest request{env.http, env.http->PostForm(url, form, env.settings->timeoutSeconds)};
        for (;;) {
            co_await NextFrame{};
            if (auto outcome = env.http->Take(request.id)) {
                // Cleared first, so that leaving the block does not cancel a transfer that has
                // already ended.
                request.id = 0;
                // Statuses below 400 count as success, so 302 passes its body on while 404 leaves
                // `result` empty. An empty body is still a result here; `HighScoreData::Parse`
                // refuses it later.
                if (outcome->transportOk && outcome->status < 400) result = std::move(outcome->body);
                break;
            }
        }
    } else {
        co_await NextFrame{};  // an unconfigured leaderboard fails like an unreachable one
    }
    if (onFinished) onFinished(result);
}

bool IsInt32(const nlohmann::json& v) {
    if (!v.is_number_integer()) return false;
    // Unsigned values are compared as unsigned. Read as a signed 64-bit number,
    // 18446744073709551615 would become -1 and pass the range test below.
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    const auto n = v.get<std::int64_t>();
    return n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

LeaderBoardEnv LeaderBoardEnv::Of(const Scene& scene, const LeaderBoardSettings* settings) {
    LeaderBoardEnv env;
    env.settings = settings;
    env.cipher = scene.services().cipher;
    env.http = scene.services().http;
    // The clock keeps a pointer to the scene, so the scene must outlive this environment and all
    // its copies, including those held by running routines.
    const Scene* s = &scene;
    env.now = [s] { return s->LocalNow(); };
    return env;
}

// The clock is not part of the test, because sending does not need it; `GetByDay` has its own
// fallback for a missing one.
bool LeaderBoardEnv::usable() const { return settings && settings->enabled && cipher && http; }

std::string APILeaderBoard::getUrl(const LeaderBoardEnv& env) {
    return env.settings ? env.settings->baseUrl + "/point/get2" : "";
}

std::string APILeaderBoard::saveUrl(const LeaderBoardEnv& env) {
    return env.settings ? env.settings->baseUrl + "/point/save2" : "";
}

std::string APILeaderBoard::DateText(const LocalDateTime& d) {
    return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

Form APILeaderBoard::GetByDay(const LeaderBoardEnv& env, DAY day) {
    // Without a clock the window is reckoned from a default-constructed date.
    const LocalDateTime now = env.now ? env.now() : LocalDateTime{};
    bool known = false;
    const int back = WindowDays(day, known);
    // An unknown period sends an empty start, and the empty text is signed as well. For a known
    // one, going back 7 days from 8 March 2025 gives "2025-3-1".
    const std::string start = known ? DateText(AddDays(now, -back)) : "";
    // The clock is read again for the end: always tomorrow, whatever the period.
    const std::string end = DateText(AddDays(env.now ? env.now() : now, 1));
    const std::string gameId = GameId(env);
    // The start and end texts are signed exactly as they are sent, start first. The game id is not
    // in the list because `Sign` adds it through the signing constants.
    return {{"start_time", start},
            {"end_time", end},
            {"game_id", gameId},
            {"signature", Sign(env, {start, end})}};
}

Form APILeaderBoard::Save(const LeaderBoardEnv& env, int player_id, const std::string& playerName,
                          const std::string& key1, const std::string& key2, const std::string& key3, int point1,
                          int point2, int point3) {
    const std::string gameId = GameId(env);
    // The numbers are turned into text once, so the form and the signature use the same digits.
    // The named strings also stay alive while `Sign` reads them through string views.
    const std::string id = std::to_string(player_id), p1 = std::to_string(point1), p2 = std::to_string(point2),
                      p3 = std::to_string(point3);
    // A field added to the form is not covered by the signature unless it also joins the list
    // given to `Sign`, whose order matters.
    return {{"game_id", gameId},
            {"player_id", id},
            {"player_name", playerName},
            {"key1", key1},
            {"key2", key2},
            {"key3", key3},
            {"point1", p1},
            {"point2", p2},
            {"point3", p3},
            {"signature", Sign(env, {id, playerName, key1, key2, key3, p1, p2, p3})}};
}

Routine APILeaderBoard::GetUrl(LeaderBoardEnv env, Form form, OnFinished onFinished) {
    // Read from `env` before the next statement moves it away.
    std::string url = getUrl(env);
    return Send(std::move(env), std::move(url), std::move(form), std::move(onFinished));
}

Routine APILeaderBoard::PostUrl(LeaderBoardEnv env, Form form, OnFinished onFinished) {
    std::string url = saveUrl(env);
    return Send(std::move(env), std::move(url), std::move(form), std::move(onFinished));
}

void APILeaderBoard::CheckInternetConnection(const LeaderBoardEnv& env, const std::function<void(bool)>& action) {
    // No request is sent, so true means only that one could be attempted, not that the service
    // answers.
    if (action) action(env.usable());
}

std::optional<HighScoreData> HighScoreData::Parse(const std::optional<std::string>& reply) {
    // A failed request arrives from `Send` as no text, so its result can be passed straight in
    // here.
    if (!reply || reply->empty()) return std::nullopt;
    const auto doc = nlohmann::json::parse(*reply, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    auto top = doc.find("point_top");
    if (top == doc.end() || !top->is_array()) return std::nullopt;
    HighScoreData data;
    // Rows are kept in the order of the reply, without sorting or removing duplicates. An empty
    // array gives a valid record with no rows.
    for (const auto& row : *top) {
        if (!row.is_object()) return std::nullopt;
        HighScore h;
        // A missing field keeps its default, as a plain record reader does; a field of the
        // wrong type makes the whole reply unusable.
        if (auto it = row.find("player_id"); it != row.end()) {
            // A null value is a wrong type too, not a missing field, so it rejects the reply.
            if (!IsInt32(*it)) return std::nullopt;
            h.player_id = it->get<std::int32_t>();
        }
        if (auto it = row.find("player_name"); it != row.end()) {
            if (!it->is_string()) return std::nullopt;
            h.player_name = it->get<std::string>();
        }
        if (auto it = row.find("key1"); it != row.end()) {
            if (!it->is_string()) return std::nullopt;
            h.key1 = it->get<std::string>();
        }
        if (auto it = row.find("point1"); it != row.end()) {
            if (!IsInt32(*it)) return std::nullopt;
            h.point1 = it->get<std::int32_t>();
        }
        data.point_top.push_back(std::move(h));
    }
    return data;
}

}  // namespace zel
