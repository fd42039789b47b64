// The game's log: information and error lines, kept for tests and echoed by the app.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zel {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    void Info(const std::string& text) { Write(LogLevel::Info, text); }
    void Error(const std::string& text) { Write(LogLevel::Error, text); }
    void Write(LogLevel level, const std::string& text) {
        lines_.push_back({level, text});
        if (echo_) echo_(lines_.back());
    }
    const std::vector<LogLine>& lines() const { return lines_; }
    // Hands out the lines written since the last call.
    std::vector<LogLine> TakeNew() {
        std::vector<LogLine> out(lines_.begin() + static_cast<long>(taken_), lines_.end());
        taken_ = lines_.size();
        return out;
    }
    void SetEcho(std::function<void(const LogLine&)> echo) { echo_ = std::move(echo); }

private:
    std::vector<LogLine> lines_;
    std::size_t taken_ = 0;
    std::function<void(const LogLine&)> echo_;
};

}  // namespace zel
