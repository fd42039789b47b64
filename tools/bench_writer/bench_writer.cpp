// What a placement's writes cost the frame thread: the moves line added to the moves file
// and the kept game saved in the store, each forced to the disk. Beside it, in the same
// run, the same writes done at once on the calling thread (how every placement paid for
// them before the writer thread, and what the writer thread itself still spends).
//   bench_writer [DATA_FOLDER]   (default: a fresh folder under /var/tmp, on a real disk)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/writer.h"
#include "platform/disk/DiskTextFolder.h"
#include "platform/disk/FilePreferenceStore.h"
#include "platform/threads/ThreadDiskWriter.h"

using namespace zel;
namespace fs = std::filesystem;

namespace {

std::string g_root;

// A kept game's JSON is about 700 bytes; the moves line about 25.
const std::string kKept(700, 'k');
const std::string kLine = "2 7 7 0.20000001043081284\n";

template <class Writer>
void Placements(benchmark::State& state) {
    const fs::path dir = fs::path(g_root) / (std::string(Writer::kName) + std::to_string(std::rand()));
    fs::create_directories(dir / "replays");
    auto writer = std::make_unique<typename Writer::Type>();
    {
        FilePreferenceStore prefs((dir / "prefs.json").string(), nullptr, writer.get());
        DiskTextFolder replays((dir / "replays").string(), nullptr, writer.get());
        replays.Write("000001-20260101-000000.moves", "# Zellora moves 1: slot row column seconds-before\n");
        writer->Flush(10);
        int n = 0;
        for (auto _ : state) {
            replays.Append("000001-20260101-000000.moves", kLine);
            prefs.SetString("zellora_game", kKept + std::to_string(++n));
            prefs.Save();
            // The next frame comes 16 ms later, by when the writer is long done: it is not
            // what the frame pays.
            state.PauseTiming();
            writer->Flush(10);
            state.ResumeTiming();
        }
    }
    writer.reset();
    fs::remove_all(dir);
}

struct AtOnce {
    using Type = SameThreadWriter;
    static constexpr const char* kName = "at-once";
};
struct OnThread {
    using Type = ThreadDiskWriter;
    static constexpr const char* kName = "thread";
};

}  // namespace

BENCHMARK(Placements<AtOnce>)->Name("PlacementWritesOnFrameThread/at_once")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(Placements<OnThread>)->Name("PlacementWritesOnFrameThread/writer_thread")->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    g_root = argc > 1 ? argv[1] : "/var/tmp/zellora-bench-writer";
    fs::create_directories(g_root);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(g_root);
    return 0;
}
