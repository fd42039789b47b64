// The daily challenge's side of the leaderboard protocol: the day's seed, the checked save
// of a finished daily game's replay, and the day's table of checked scores. Carried by the
// same HTTP client as the period tables, with the same time limit.
//   GET  /daily/seed?day=YYYY-MM-DD          {"day", "seed"}
//   POST /daily/save  day, name, replay, sign  {"day", "name", "score", "rank"}
//   GET  /daily/board?day=...&name=...        {"day", "checked", "rows": [...], "own"}
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/api/APILeaderBoard.h"

namespace zel {

// What came back from a daily request: whether the service answered at all, and what.
struct DailyReply {
    bool reached = false;  // false: no connection, a transport failure or out of time
    long status = 0;
    std::string body;

    bool ok() const { return reached && status >= 200 && status < 300; }
    // Worth sending again later: not reached, or the service asked for a moment (429, 503).
    bool retryLater() const { return !reached || status == 429 || status == 503 || status >= 500; }
    // The service's own words for a refusal ({"error": "..."}), or a short stand-in.
    std::string error() const;
};
using OnDailyReply = std::function<void(const DailyReply&)>;

struct DailySeed {
    std::string day;
    std::uint32_t seed = 0;
    static std::optional<DailySeed> Parse(const std::string& body);
};

struct DailyRow {
    int rank = 0;
    std::string name;
    int score = 0;
};

// The day's table: the best checked score of each name, highest first, and the asking
// name's own row (also when it is further down than the rows).
struct DailyBoard {
    std::string day;
    bool checked = false;
    std::vector<DailyRow> rows;
    std::optional<DailyRow> own;
    static std::optional<DailyBoard> Parse(const std::string& body);
};

// The answer to a save: the score the service computed from the replay, and its rank.
struct DailySaved {
    std::string day, name;
    int score = 0, rank = 0;
    static std::optional<DailySaved> Parse(const std::string& body);
};

class APIDaily {
public:
    static std::string seedUrl(const LeaderBoardEnv& env, const std::string& day);
    static std::string boardUrl(const LeaderBoardEnv& env, const std::string& day, const std::string& name);
    static std::string saveUrl(const LeaderBoardEnv& env);

    // The form of a daily save, signed over day, name and replay in that order as the
    // game signs its other posts.
    static Form Save(const LeaderBoardEnv& env, const std::string& day, const std::string& name,
                     const std::string& replay);

    // Routines that carry one request and then call `done`; start them with StartCoroutine.
    static Routine Get(LeaderBoardEnv env, std::string url, OnDailyReply done);
    static Routine Post(LeaderBoardEnv env, Form form, OnDailyReply done);

    // A date as the daily challenge names it: YYYY-MM-DD.
    static std::string IsoDate(const LocalDateTime& date);
    // The date `days` days after (negative: before) the YYYY-MM-DD date `day`; empty when
    // `day` is not one.
    static std::string AddDays(const std::string& day, int days);
    // Percent-encoding of a query value: everything but letters, digits and "-._~".
    static std::string Escape(const std::string& value);
};

}  // namespace zel
