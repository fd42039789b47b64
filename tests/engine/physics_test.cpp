// Trigger boxes that kept their places are not measured again: every way a box can come
// to a new place (its object, a parent or a grandparent moved, scaled or turned, a new
// parent, a new size or offset, switched off and on, made static or not) is seen at the
// next step, with the same reports, in the same order, as a test of every pair gives.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <tuple>

#include "engine/log.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/scene.h"

using namespace zel;

namespace {

// Writes what its object hears to a shared log, as "Cell.Enter:square".
class Ear : public Behaviour<Ear> {
public:
    Ear(std::vector<std::string>* l, std::string n) : log(l), label(std::move(n)) {}
    std::vector<std::string>* log;
    std::string label;
    void OnTriggerEnter2D(BoxCollider2D& o) override { log->push_back(label + ".Enter:" + o.gameObject().name); }
    void OnTriggerStay2D(BoxCollider2D& o) override { log->push_back(label + ".Stay:" + o.gameObject().name); }
    void OnTriggerExit2D(BoxCollider2D& o) override { log->push_back(label + ".Exit:" + o.gameObject().name); }
};

struct PhysicsTest : ::testing::Test {
    Log log;
    Random random;
    std::unique_ptr<Scene> scene;
    void SetUp() override {
        Services s;
        s.log = &log;
        s.random = &random;
        scene = std::make_unique<Scene>(s);
    }
    // One physics step (a frame of exactly the fixed step).
    void Step() { scene->Frame(scene->time().fixedDeltaTime); }
};

// A board with two static cells, one (box -5..5) at the origin and its twin 50 above it,
// and, apart from them, a tray holding a piece holding a square (box 4 wide, 75 to the
// right of the cell); a shelf at 25 holds nothing.
struct Board {
    GameObject *board, *cell, *twin, *tray, *piece, *square, *shelf;
    BoxCollider2D *cellBox, *twinBox, *squareBox;
};

}  // namespace

TEST_F(PhysicsTest, EveryWayABoxComesToANewPlaceIsSeenAtTheNextStep) {
    struct Move {
        std::function<void(Board&)> change;
        std::vector<std::string> heard;  // by the cells, in order, at the step after the change
    };
    struct Case {
        const char* name;
        std::vector<Move> steps;
    };
    const std::vector<std::string> none;
    const std::vector<std::string> enter{"Cell.Enter:square"}, stay{"Cell.Stay:square"}, exit{"Cell.Exit:square"};
    const std::vector<Case> cases = {
        {"nothing moves", {{[](Board&) {}, none}, {[](Board&) {}, none}}},
        {"the piece moves onto the cell and stays",
         {{[](Board& b) { b.piece->transform.localPosition = {27, 0, 0}; }, enter}, {[](Board&) {}, stay}}},
        {"the tray (a grandparent) moves onto the cell, then away",
         {{[](Board& b) { b.tray->transform.localPosition = {-73, 0, 0}; }, enter},
          {[](Board& b) { b.tray->transform.localPosition = {0, 0, 0}; }, exit}}},
        {"the piece is scaled: its square comes over the cell and grows",
         {{[](Board& b) { b.piece->transform.localScale = {4, 4, 1}; }, enter}}},
        {"the piece turns a half turn: its square goes the other way",
         {{[](Board& b) { b.tray->transform.localPosition = {-73, 0, 0}; }, enter},
          {[](Board& b) { b.piece->transform.rotationZ = 180; }, exit}}},
        {"the square itself moves", {{[](Board& b) { b.square->transform.localPosition = {-98, 0, 0}; }, enter}}},
        {"the box's offset changes, the object does not",
         {{[](Board& b) { b.squareBox->offset = {-75, 0}; }, enter}}},
        {"the box grows", {{[](Board& b) { b.squareBox->size = {200, 4}; }, enter}}},
        {"a written value equal to the old one is no move",
         {{[](Board& b) { b.piece->transform.localPosition = {100, 0, 0}; }, none}}},
        {"moved onto the cell and back between two steps",
         {{[](Board& b) {
               b.piece->transform.localPosition = {27, 0, 0};
               b.piece->transform.localPosition = {100, 0, 0};
           },
           none}}},
        {"re-parented under the shelf keeping its local place",
         {{[](Board& b) { b.square->SetParent(b.shelf, false); }, enter}}},
        {"re-parented keeping its world place, then the new parent moves",
         {{[](Board& b) { b.square->SetParent(b.shelf, true); }, none},
          {[](Board& b) { b.shelf->transform.localPosition = {-50, 0, 0}; }, enter}}},
        {"the old parent moves after the square left it",
         {{[](Board& b) { b.square->SetParent(b.shelf, true); }, none},
          {[](Board& b) { b.piece->transform.localPosition = {27, 0, 0}; }, none}}},
        {"a static cell moves with its board under the square",
         {{[](Board& b) { b.board->transform.localPosition = {75, 0, 0}; }, enter}, {[](Board&) {}, stay}}},
        {"a static twin moved onto the cell is not a contact; made non-static it is",
         {{[](Board& b) { b.twin->transform.localPosition = {0, 0, 0}; }, none},
          {[](Board& b) { b.twinBox->isStatic = false; }, {"Cell.Enter:twin", "Twin.Enter:cell"}},
          {[](Board&) {}, {"Cell.Stay:twin", "Twin.Stay:cell"}},
          {[](Board& b) { b.twinBox->isStatic = true; }, {"Cell.Exit:twin", "Twin.Exit:cell"}}}},
        {"switched off over the cell, then on again",
         {{[](Board& b) { b.piece->transform.localPosition = {27, 0, 0}; }, enter},
          {[](Board& b) { b.squareBox->SetEnabled(false); }, exit},
          {[](Board& b) { b.squareBox->SetEnabled(true); }, enter}}},
        {"switched off, moved onto the cell while off, switched on",
         {{[](Board& b) {
               b.squareBox->SetEnabled(false);
               b.piece->transform.localPosition = {27, 0, 0};
           },
           none},
          {[](Board& b) { b.squareBox->SetEnabled(true); }, enter}}},
        {"the piece deactivated and active again between two steps keeps its contact",
         {{[](Board& b) { b.piece->transform.localPosition = {27, 0, 0}; }, enter},
          {[](Board& b) {
               b.piece->SetActive(false);
               b.piece->SetActive(true);
           },
           stay}}},
        {"the tray deactivated over the cell: the square's contact ends",
         {{[](Board& b) { b.piece->transform.localPosition = {27, 0, 0}; }, enter},
          {[](Board& b) { b.tray->SetActive(false); }, exit},
          {[](Board& b) { b.tray->SetActive(true); }, enter}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        std::vector<std::string> heard;
        Board b{};
        b.board = scene->CreateObject("board");
        b.cell = scene->CreateObject("cell", b.board);
        b.cellBox = b.cell->AddComponent<BoxCollider2D>();
        b.cellBox->size = {10, 10};
        b.cellBox->isStatic = true;
        b.cell->AddComponent<Ear>(&heard, "Cell");
        b.twin = scene->CreateObject("twin", b.board);
        b.twinBox = b.twin->AddComponent<BoxCollider2D>();
        b.twinBox->size = {10, 10};
        b.twinBox->isStatic = true;
        b.twin->AddComponent<Ear>(&heard, "Twin");
        b.twin->transform.localPosition = {0, 50, 0};
        b.tray = scene->CreateObject("tray");
        b.piece = scene->CreateObject("piece", b.tray);
        b.piece->transform.localPosition = {100, 0, 0};
        b.square = scene->CreateObject("square", b.piece);
        b.square->transform.localPosition = {-25, 0, 0};
        b.squareBox = b.square->AddComponent<BoxCollider2D>();
        b.squareBox->size = {4, 4};
        b.shelf = scene->CreateObject("shelf");
        b.shelf->transform.localPosition = {25, 0, 0};
        scene->EndLoad();
        Step();
        Step();
        ASSERT_EQ(heard, none);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            c.steps[i].change(b);
            Step();
            EXPECT_EQ(heard, c.steps[i].heard) << "at step " << i + 1;
            heard.clear();
        }
        scene.reset();
    }
}

namespace {
// Keeps the boxes its object overlaps from the start and end reports, and writes every
// report of the step as (kind, lower serial, higher serial) to check their order.
using Report = std::tuple<int, std::uint64_t, std::uint64_t>;
class Tally : public Behaviour<Tally> {
public:
    explicit Tally(std::vector<Report>* r) : reports(r) {}
    std::vector<Report>* reports;
    std::set<std::string> now;
    void Note(int kind, BoxCollider2D& o) {
        const std::uint64_t a = gameObject().GetComponent<BoxCollider2D>()->serial(), b = o.serial();
        reports->push_back({kind, std::min(a, b), std::max(a, b)});
    }
    void OnTriggerExit2D(BoxCollider2D& o) override {
        Note(0, o);
        EXPECT_EQ(now.erase(o.gameObject().name), 1u);
    }
    void OnTriggerEnter2D(BoxCollider2D& o) override {
        Note(1, o);
        EXPECT_TRUE(now.insert(o.gameObject().name).second);
    }
    void OnTriggerStay2D(BoxCollider2D& o) override { Note(2, o); }
};
}  // namespace

TEST_F(PhysicsTest, ReportsMatchEveryOverlappingPairWhileParentsMoveTurnScaleAndChange) {
    // Boxes two and three deep under parents that move, turn, scale and take new children
    // at random; some boxes static, some switched off for a while. At some steps one thing
    // moves (the boxes that kept their places keep their answers), at others most do. After
    // every step the overlaps heard are the pairs a test of every pair finds, and the
    // step's reports come ends first, then starts, then stays, each by the boxes' serials.
    std::mt19937 rng(11);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto coord = [&] { return static_cast<float>(pick(41) - 20); };
    std::vector<Report> reports;
    std::vector<GameObject*> parents;
    for (int i = 0; i < 6; ++i) parents.push_back(scene->CreateObject("p" + std::to_string(i), i >= 3 ? parents[i - 3] : nullptr));
    struct Body {
        GameObject* object;
        BoxCollider2D* box;
        Tally* tally;
    };
    std::vector<Body> bodies;
    for (int i = 0; i < 30; ++i) {
        GameObject* o = scene->CreateObject("b" + std::to_string(i), parents[i % 6]);
        auto* box = o->AddComponent<BoxCollider2D>();
        box->size = {static_cast<float>(2 + i % 5 * 2), static_cast<float>(2 + i % 3 * 4)};
        box->isStatic = i % 4 == 0;
        o->transform.localPosition = {coord(), coord(), 0};
        bodies.push_back({o, box, o->AddComponent<Tally>(&reports)});
    }
    scene->EndLoad();
    for (int step = 0; step < 400; ++step) {
        const int changes = step % 5 == 0 ? 12 : 1;
        for (int k = 0; k < changes; ++k) {
            GameObject* p = parents[pick(6)];
            Body& b = bodies[pick(30)];
            switch (pick(7)) {
                case 0: p->transform.localPosition = {coord(), coord(), 0}; break;
                case 1: p->transform.rotationZ = static_cast<float>(pick(4) * 90); break;
                case 2: p->transform.localScale = {0.5f * (1 + pick(4)), 0.5f * (1 + pick(4)), 1}; break;
                case 3: b.object->SetParent(parents[pick(6)], pick(2) == 0); break;
                case 4: b.object->transform.localPosition = {coord(), coord(), 0}; break;
                case 5: b.box->SetEnabled(!b.box->enabled()); break;
                case 6: b.box->offset = {static_cast<float>(pick(5) - 2), 0}; break;
            }
        }
        reports.clear();
        Step();
        for (std::size_t i = 1; i < reports.size(); ++i)
            ASSERT_LE(std::make_tuple(std::get<0>(reports[i - 1]), std::get<1>(reports[i - 1]), std::get<2>(reports[i - 1])),
                      reports[i])
                << "report " << i << " at step " << step;
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            std::set<std::string> expected;
            if (bodies[i].box->enabled()) {
                float ax0, ay0, ax1, ay1;
                bodies[i].box->WorldBounds(ax0, ay0, ax1, ay1);
                for (std::size_t j = 0; j < bodies.size(); ++j) {
                    if (i == j || !bodies[j].box->enabled() || (bodies[i].box->isStatic && bodies[j].box->isStatic)) continue;
                    float bx0, by0, bx1, by1;
                    bodies[j].box->WorldBounds(bx0, by0, bx1, by1);
                    if (ax0 < bx1 && bx0 < ax1 && ay0 < by1 && by0 < ay1) expected.insert(bodies[j].object->name);
                }
            }
            ASSERT_EQ(bodies[i].tally->now, expected) << "box " << i << " at step " << step;
        }
    }
}
