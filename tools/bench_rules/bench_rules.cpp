// The rules model's speed: replays checked per second and placements per second through the
// checker, beside a floor that does the least a move needs (a plain loop over the 64 cells
// for each of the 3 pieces). With --make N SEED it instead plays N long games on the model
// (a player that keeps the board clear) and writes their replays, for the benchmark to use.
//   bench_rules CATALOGUE --make 4 1 OUT_DIR
//   bench_rules CATALOGUE --make-one SEED PLACEMENTS FILE   (one game played well that long, then to its end)
//   bench_rules CATALOGUE REPLAY...
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/random.h"
#include "game/record/Replay.h"
#include "game/rules/GameModel.h"
#include "game/rules/ReplayCheck.h"
#include "game/shape/ShapeCatalogue.h"

using namespace zel;

namespace {

std::vector<PieceShape> g_catalogue;
std::vector<std::string> g_replays;
std::vector<int> g_placements;

int Bits(CellMask m) {
    int n = 0;
    for (; m; m &= m - 1) ++n;
    return n;
}

int g_salt = 0;  // breaks ties between equal moves differently, for another game on the same deals

long Mobility(const GameModel& g, CellMask occupied) {
    long fits = 0;
    for (const PieceShape& shape : g.catalogue()) fits += shape.FitsSomewhere(occupied) ? 1 : 0;
    return fits;
}

struct Move {
    int slot, row, col;
    long quick;
};

// The moves of the waiting pieces, best first by lines cleared and cells left free.
std::vector<Move> Moves(const Tray& tray, CellMask occupied, std::size_t keep) {
    std::vector<Move> out;
    for (int s = 0; s < 3; ++s) {
        if (!tray[static_cast<std::size_t>(s)].waiting) continue;
        for (int r = 0; r < 8; ++r) {
            for (int c = -4; c < 8; ++c) {
                CellMask cells = 0;
                if (!tray[static_cast<std::size_t>(s)].shape.Cover(r, c, cells) || (cells & occupied)) continue;
                BoardState b;
                b.occupied = occupied | cells;
                const FullLines full = b.Full();
                b.Clear(full);
                out.push_back({s, r, c, full.Count() * 100L + 64 - Bits(b.occupied) + ((r * 7 + c * 3 + g_salt) % 5) / 4});
            }
        }
    }
    std::sort(out.begin(), out.end(), [](const Move& a, const Move& b) { return a.quick > b.quick; });
    if (out.size() > keep) out.resize(keep);
    return out;
}

// How good the board is once the rest of the tray is placed as well as it can be.
long Search(const GameModel& g, Tray tray, CellMask occupied, int depth) {
    if (depth == 0 || WaitingCount(tray) == 0) return Mobility(g, occupied) * 10 + 64 - Bits(occupied);
    long best = -1000000;
    for (const Move& m : Moves(tray, occupied, 6)) {
        Tray t = tray;
        CellMask cells = 0;
        t[static_cast<std::size_t>(m.slot)].shape.Cover(m.row, m.col, cells);
        t[static_cast<std::size_t>(m.slot)].waiting = false;
        BoardState b;
        b.occupied = occupied | cells;
        b.Clear(b.Full());
        best = std::max(best, Search(g, t, b.occupied, depth - 1));
    }
    return best;
}

// A player that places the whole tray ahead in thought, keeping the most catalogue shapes
// able to fit: long games, as a good player's.
bool BestMove(const GameModel& g, int& slot, int& row, int& col) {
    long best = -2000000;
    bool any = false;
    for (const Move& m : Moves(g.tray, g.board.occupied, 12)) {
        Tray t = g.tray;
        CellMask cells = 0;
        t[static_cast<std::size_t>(m.slot)].shape.Cover(m.row, m.col, cells);
        t[static_cast<std::size_t>(m.slot)].waiting = false;
        BoardState b;
        b.occupied = g.board.occupied | cells;
        b.Clear(b.Full());
        const long v = Search(g, t, b.occupied, 2);
        if (v > best) best = v, slot = m.slot, row = m.row, col = m.col, any = true;
    }
    return any;
}

// One game on `seed`'s deals, played well for `placements` placements and then first-fit to
// its end: a game that ends, about that long (or the longest such game found). Written to
// `path`; with no path only its length is answered.
int MakeOneTry(std::uint32_t seed, int placements, const std::string& path);

int MakeOne(std::uint32_t seed, int placements, const std::string& path) {
    // The day's deals are fixed: another way of breaking ties gives another game; the first
    // one at least `placements` long is kept.
    int longest = -1, salt = 0;
    for (g_salt = 0; g_salt < 40; ++g_salt) {
        const int length = MakeOneTry(seed, placements, "");
        if (length >= placements) return MakeOneTry(seed, placements, path) >= 0 ? 0 : 1;
        if (length > longest) longest = length, salt = g_salt;
    }
    g_salt = salt;
    return MakeOneTry(seed, placements, path) >= 0 ? 0 : 1;
}

int MakeOneTry(std::uint32_t seed, int placements, const std::string& path) {
    Random random(seed);
    Replay replay;
    replay.seed = seed;
    GameModel game(g_catalogue);
    game.NewGame(random);
    int slot = 0, row = 0, col = 0;
    while (!game.over) {
        bool moved = false;
        if (game.placements < placements && BestMove(game, slot, row, col)) {
            moved = game.Place(slot, row, col, random) == MoveRefusal::None;
        } else {
            for (int s = 0; s < 3 && !moved; ++s)
                for (int r = 7; r >= 0 && !moved; --r)
                    for (int c = 0; c < 8 && !moved; ++c)
                        if (game.Place(s, r, c, random) == MoveRefusal::None) slot = s, row = r, col = c, moved = true;
        }
        if (!moved) return -1;
        replay.moves.push_back({slot + 1, row, col, 1.0});
    }
    if (path.empty()) return game.placements;
    std::ofstream(path) << replay.ToText("score " + std::to_string(game.fields.score) + ", " +
                                         std::to_string(game.placements) + " placements");
    std::printf("%s %d placements, score %d\n", path.c_str(), game.placements, game.fields.score);
    return game.placements;
}

int Make(int games, std::uint32_t seed, const std::string& dir) {
    for (int n = 0; n < games; ++n) {
        Random random(seed + static_cast<std::uint32_t>(n));
        Replay replay;
        replay.seed = random.seed();
        GameModel game(g_catalogue);
        game.NewGame(random);
        int slot = 0, row = 0, col = 0;
        while (!game.over && game.placements < 300 && BestMove(game, slot, row, col)) {
            if (game.Place(slot, row, col, random) != MoveRefusal::None) return 1;
            replay.moves.push_back({slot + 1, row, col, 1.0});
        }
        const std::string path = dir + "/model-" + std::to_string(n) + ".txt";
        std::ofstream(path) << replay.ToText("score " + std::to_string(game.fields.score) + ", " +
                                             std::to_string(game.placements) + " placements");
        std::printf("%s %d placements, score %d\n", path.c_str(), game.placements, game.fields.score);
    }
    return 0;
}

void CheckReplays(benchmark::State& state) {
    long placements = 0;
    for (auto _ : state) {
        for (const std::string& text : g_replays) {
            const ReplayVerdict v = CheckReplay(text, g_catalogue);
            benchmark::DoNotOptimize(v.score);
            placements += v.placements;
        }
    }
    state.counters["replays/s"] = benchmark::Counter(static_cast<double>(state.iterations() * g_replays.size()),
                                                     benchmark::Counter::kIsRate);
    state.counters["placements/s"] = benchmark::Counter(static_cast<double>(placements), benchmark::Counter::kIsRate);
}

// The text alone: how much of a check is reading the replay.
void ParseReplays(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& text : g_replays) {
            Replay r;
            benchmark::DoNotOptimize(Replay::Parse(text, r));
        }
    }
    state.counters["replays/s"] = benchmark::Counter(static_cast<double>(state.iterations() * g_replays.size()),
                                                     benchmark::Counter::kIsRate);
}

// The floor: per placement, one pass over the 64 cells for each of the 3 pieces, as the
// least a game must look at to know where a piece goes.
void PlainLoop(benchmark::State& state) {
    long placements = 0;
    std::array<bool, 64> cells{};
    unsigned x = 1;
    for (auto _ : state) {
        for (int moves : g_placements) {
            for (int m = 0; m < moves; ++m) {
                int free = 0;
                for (int piece = 0; piece < 3; ++piece)
                    for (int i = 0; i < 64; ++i) free += cells[static_cast<std::size_t>(i)] ? 0 : piece + 1;
                x = x * 1103515245u + 12345u;
                cells[x % 64] = !cells[x % 64];
                benchmark::DoNotOptimize(free);
            }
            placements += moves;
        }
    }
    state.counters["placements/s"] = benchmark::Counter(static_cast<double>(placements), benchmark::Counter::kIsRate);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_rules CATALOGUE REPLAY... | bench_rules CATALOGUE --make N SEED DIR\n");
        return 2;
    }
    g_catalogue = ToPieceShapes(LoadShapeCatalogue(argv[1]));
    if (std::string(argv[2]) == "--make-one" && argc == 6)
        return MakeOne(static_cast<std::uint32_t>(std::atol(argv[3])), std::atoi(argv[4]), argv[5]);
    if (std::string(argv[2]) == "--make" && argc == 6) return Make(std::atoi(argv[3]), static_cast<std::uint32_t>(std::atol(argv[4])), argv[5]);
    std::vector<char*> rest{argv[0]};
    for (int i = 2; i < argc; ++i) {
        if (std::string(argv[i]).rfind("--", 0) == 0) {
            rest.push_back(argv[i]);
            continue;
        }
        std::ifstream in(argv[i], std::ios::binary);
        g_replays.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        const ReplayVerdict v = CheckReplay(g_replays.back(), g_catalogue);
        if (!v.accepted) {
            std::fprintf(stderr, "%s: %s\n", argv[i], v.reason.c_str());
            return 2;
        }
        g_placements.push_back(v.placements);
    }
    benchmark::RegisterBenchmark("CheckReplays", CheckReplays);
    benchmark::RegisterBenchmark("ParseReplays", ParseReplays);
    benchmark::RegisterBenchmark("PlainLoop", PlainLoop);
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
