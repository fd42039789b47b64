// The daily challenge's scores in an SQLite file (WAL, synchronous=FULL).
#pragma once

#include <mutex>
#include <string>

#include "DailyStore.h"

struct sqlite3;

namespace zel::server {

class SqliteDailyStore final : public DailyStore {
public:
    explicit SqliteDailyStore(const std::string& path);
    ~SqliteDailyStore() override;
    SqliteDailyStore(const SqliteDailyStore&) = delete;
    SqliteDailyStore& operator=(const SqliteDailyStore&) = delete;

    void Append(std::vector<DailyScore>& rows) override;
    std::vector<DailyScore> BestOfDay(DayNumber day) override;

private:
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace zel::server
