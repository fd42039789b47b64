// How long this process has run, from /proc, and the clocks the desktop benchmarks
// (tools/bench_desktop.sh) read: the start-up figures are measured from the process's
// start, or finer, from the launch time the benchmark took on the monotonic clock.
#pragma once

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <time.h>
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

// The monotonic clock (the one a launcher reads before it starts the program), and the CPU
// time this process has used on all its threads, in nanoseconds.
inline long long MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}
inline long long ProcessCpuNs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

}  // namespace zel
