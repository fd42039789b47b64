// The leaderboard protocol: the two signed form posts the game sends to the leaderboard
// service (a date window's table, a score), the request routines that carry them beside
// the frame loop, and the table reply record.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/http.h"
#include "engine/routine.h"
#include "engine/services.h"

namespace zel {

class Scene;
struct LeaderBoardSettings;

// A leaderboard period: the date window a table is asked for.
enum class DAY : std::int32_t { TODAY = 0, WEEK = 1, MONTH = 2, ALLTIME = 3 };

struct HighScore {
    std::int32_t player_id = 0;
    std::string player_name;
    std::string key1;
    std::int32_t point1 = 0;
};

// The reply to a table request.
struct HighScoreData {
    std::vector<HighScore> point_top;
    // A reply that is no text, empty, not JSON, without a `point_top` array or with rows of
    // the wrong types gives no record. Keys not listed in HighScore are ignored.
    static std::optional<HighScoreData> Parse(const std::optional<std::string>& reply);
};

// What the protocol reads from the device: the service's settings, the digest, the HTTP
// client and the local clock. Copied into every request routine.
struct LeaderBoardEnv {
    const LeaderBoardSettings* settings = nullptr;
    const Cipher* cipher = nullptr;
    HttpClient* http = nullptr;
    std::function<LocalDateTime()> now;

    static LeaderBoardEnv Of(const Scene& scene, const LeaderBoardSettings* settings);
    // Requests can be sent: the service is configured and the device has the means.
    bool usable() const;
};

// A request's result: the reply body, or no text when the request failed.
using OnFinished = std::function<void(const std::optional<std::string>&)>;

class APILeaderBoard {
public:
    static std::string getUrl(const LeaderBoardEnv& env);
    static std::string saveUrl(const LeaderBoardEnv& env);

    // The form of a table request for the window of `day`, signed.
    static Form GetByDay(const LeaderBoardEnv& env, DAY day);
    // The form of a score submission, signed.
    static Form Save(const LeaderBoardEnv& env, int player_id, const std::string& playerName, const std::string& key1,
                     const std::string& key2, const std::string& key3, int point1, int point2, int point3);
    // Routines that post `form` and then call onFinished with the reply body, or with no
    // text after a transport failure, a status of 400 or above, or running out of time.
    // Start them on an object with StartCoroutine; onFinished runs in a later frame.
    static Routine GetUrl(LeaderBoardEnv env, Form form, OnFinished onFinished);
    static Routine PostUrl(LeaderBoardEnv env, Form form, OnFinished onFinished);
    // Calls action at once: true when the device can reach a network (here: when it has an
    // HTTP client and the service is configured).
    static void CheckInternetConnection(const LeaderBoardEnv& env, const std::function<void(bool)>& action);

    // A date as the service reads it: year-month-day without leading zeros, e.g. 2025-3-7.
    static std::string DateText(const LocalDateTime& date);
};

}  // namespace zel
