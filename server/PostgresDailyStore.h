// The daily challenge's scores in a shared PostgreSQL database (table daily_scores), so
// several service instances rank the same day alike.
#pragma once

#include <mutex>
#include <string>

#include "DailyStore.h"

struct pg_conn;

namespace zel::server {

class PostgresDailyStore final : public DailyStore {
public:
    // `url`: a libpq connection string or URI, as for the main scores.
    explicit PostgresDailyStore(const std::string& url);
    ~PostgresDailyStore() override;
    PostgresDailyStore(const PostgresDailyStore&) = delete;
    PostgresDailyStore& operator=(const PostgresDailyStore&) = delete;

    void Append(std::vector<DailyScore>& rows) override;
    std::vector<DailyScore> BestOfDay(DayNumber day) override;
    bool Shared() const override { return true; }

private:
    void Connect();
    std::string url_;
    std::mutex mutex_;
    pg_conn* conn_ = nullptr;
};

}  // namespace zel::server
