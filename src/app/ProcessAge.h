// How long this process has run, from /proc: the start-up figures of the desktop
// benchmarks (tools/bench_desktop.sh) are measured from the process's start.
#pragma once

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <unistd.h>

namespace zel {

// Milliseconds since this process started; -1 when /proc can't say.
inline double ProcessAgeMs() {
    std::ifstream stat("/proc/self/stat");
    std::string s((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = s.rfind(')');
    if (close == std::string::npos || close + 2 > s.size()) return -1;
    std::istringstream rest(s.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22 && rest >> field; ++i)
        if (i == 22) {
            std::ifstream up("/proc/uptime");
            double uptime = 0;
            up >> uptime;
            return (uptime - std::stod(field) / sysconf(_SC_CLK_TCK)) * 1000;
        }
    return -1;
}

}  // namespace zel
