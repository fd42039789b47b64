// Several whole games in one process: each keeps its own single instances, channels and
// settings record, so what one game does never reaches another, and a game destroyed
// leaves nothing behind that a later one could touch (run under AddressSanitizer too).
#include <string>
#include <vector>

#include "../../TestGame.h"
#include "game/common/GameContext.h"

using namespace zel;
using namespace zel::testing;

namespace {

// What a player and the game's store see of one game.
struct Seen {
    int score = 0, best = 0, occupied = 0;
    std::uint64_t draws = 0;
    std::vector<std::string> tray;  // the pieces' shapes, slot by slot
    std::vector<int> savedBest;     // the best scores that reached the disk, in order

    bool operator==(const Seen& o) const {
        return score == o.score && best == o.best && occupied == o.occupied && draws == o.draws && tray == o.tray &&
               savedBest == o.savedBest;
    }
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
    out << "score " << s.score << ", best " << s.best << ", occupied " << s.occupied << ", draws " << s.draws
        << ", tray";
    for (const auto& t : s.tray) out << " [" << t << "]";
    out << ", saved best";
    for (int b : s.savedBest) out << " " << b;
    return out;
}

std::string Pattern(const ShapeData& d) {
    std::string out;
    for (const auto& row : d.board) {
        if (!out.empty()) out += '/';
        for (bool cell : row.column) out += cell ? '#' : '.';
    }
    return out;
}

Seen Look(TestGame& g) {
    Seen s;
    s.score = g.score().score;
    s.best = g.score().bestScore;
    s.occupied = g.OccupiedCount();
    s.draws = g.random.draws();
    for (int k = 0; k < 3; ++k) s.tray.push_back(Pattern(g.piece(k).CurrentShapeData));
    // Other writes (a settings switch) carry the same best again.
    for (int best : g.ownPrefs.savedBest)
        if (s.savedBest.empty() || s.savedBest.back() != best) s.savedBest.push_back(best);
    return s;
}

// The lines each move of a game clears: single drops, line clears and a streak.
constexpr int kMoves[] = {1, 0, 1, 1, 0, 1};
constexpr int kMoveCount = static_cast<int>(sizeof kMoves / sizeof kMoves[0]);

// A returning player's game on its own store, on the home screen.
TestGame::Options AtHome(std::uint32_t seed) {
    TestGame::Options o;
    o.seed = seed;
    o.storedBest = 1;
    return o;
}

// What the game with `seed` shows after Play and the first `moves` moves, played alone.
Seen Alone(std::uint32_t seed, int moves) {
    TestGame g(AtHome(seed));
    g.PlayMainGame();
    LinePlayer play{g};
    for (int k = 0; k < moves; ++k) play.Place(kMoves[k]);
    return Look(g);
}

std::string StoredSettings(TestGame& g) { return g.store.GetString(GameSettings::SAVE_KEY); }

}  // namespace

TEST(TwoGames, EachGameInOneProcessPlaysAsIfAlone) {
    const Seen aloneA = Alone(7, kMoveCount), aloneB = Alone(8, kMoveCount), aloneC = Alone(9, kMoveCount);
    const Seen dealtB = Alone(8, 0);

    auto a = std::make_unique<TestGame>(AtHome(7));
    auto b = std::make_unique<TestGame>(AtHome(8));
    for (TestGame* g : {a.get(), b.get()}) {
        Scene& scene = *g->scene;
        EXPECT_EQ(ScoreManager::Ins(scene), g->refs.scoreManager);
        EXPECT_EQ(GameManager::Ins(scene), g->refs.gameManager);
        EXPECT_EQ(Grid::Ins(scene), g->refs.grid);
        EXPECT_EQ(AdmobManager::instance(scene), g->refs.admobManager);
    }

    // Play on one game deals its tray again, and only its own.
    const std::uint64_t drawsB = b->random.draws();
    a->PlayMainGame();
    EXPECT_EQ(b->random.draws(), drawsB) << "Play on the first game dealt the second's tray";
    b->PlayMainGame();
    EXPECT_EQ(Look(*b), dealtB);

    // Moves in turn, with real drags; the second game's music switch stays its own.
    LinePlayer playA{*a}, playB{*b};
    for (int k = 0; k < kMoveCount; ++k) {
        playA.Place(kMoves[k]);
        if (k < 3) playB.Place(kMoves[k]);
    }
    EXPECT_EQ(Look(*a), aloneA);
    const std::string settingsA = StoredSettings(*a);
    b->Tap("GameManager.ShowPause");
    b->Tap("GameManager.OffMusic");
    b->Tap("GameManager.ExitPause");
    EXPECT_FALSE(GameConfig::Of(*b->scene).settings.onMusic);
    EXPECT_TRUE(GameConfig::Of(*a->scene).settings.onMusic);
    EXPECT_EQ(StoredSettings(*a), settingsA);
    EXPECT_EQ(StoredSettings(*b), R"({"onSound":true,"onMusic":false,"namePlayer":""})");

    // One game goes; a new one starts and saves its settings in its own store, while the
    // one left plays on.
    a.reset();
    auto c = std::make_unique<TestGame>(AtHome(9));
    EXPECT_EQ(StoredSettings(*c), R"({"onSound":true,"onMusic":true,"namePlayer":""})");
    EXPECT_TRUE(GameConfig::Of(*c->scene).settings.onMusic);
    EXPECT_FALSE(GameConfig::Of(*b->scene).settings.onMusic);
    c->PlayMainGame();
    LinePlayer playC{*c};
    for (int k = 0; k < kMoveCount; ++k) {
        playC.Place(kMoves[k]);
        if (k >= 3) playB.Place(kMoves[k]);
    }
    EXPECT_EQ(Look(*b), aloneB);
    EXPECT_EQ(Look(*c), aloneC);

    // The music switch of each game saves into its own store.
    c->Tap("GameManager.ShowPause");
    c->Tap("GameManager.OffMusic");
    b->Tap("GameManager.ShowPause");
    b->Tap("GameManager.OnMusic");
    EXPECT_EQ(StoredSettings(*c), R"({"onSound":true,"onMusic":false,"namePlayer":""})");
    EXPECT_EQ(StoredSettings(*b), R"({"onSound":true,"onMusic":true,"namePlayer":""})");
    EXPECT_TRUE(b->refs.audioManager->musicSource->isPlaying());
    EXPECT_FALSE(c->refs.audioManager->musicSource->isPlaying());
}
