// The component runtime: lifecycle order, routines, trigger reports, pointer gestures.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "engine/log.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/ui.h"

using namespace zel;

namespace {

// Drives a Scene by hand, frame by frame, and compares what its components are told with exact
// expected lists. RuntimeTest makes a new scene for each test, and Spy components write their
// callbacks through the shared pointer gLog, which SetUp aims at the fixture's `calls`. A test
// builds its objects, calls EndLoad, steps with Frames or Scene::Frame and then reads the lists.
// Later tests bring small components of their own for routines, contacts and pointer events, and
// one checks the reported contacts against a plain comparison of every pair.
std::vector<std::string>* gLog = nullptr;

// Writes each callback as "label.Callback"; trigger reports add the other object's name, as in
// "Cell.Enter:square". The label belongs to the component, so a copy made from a template reports
// under the same label. gLog must point at a list whenever a callback can arrive.
class Spy : public Behaviour<Spy> {
public:
    explicit Spy(std::string l) : label(std::move(l)) {}
    std::string label;
    void Awake() override { gLog->push_back(label + ".Awake"); }
    void OnEnable() override { gLog->push_back(label + ".OnEnable"); }
    void Start() override { gLog->push_back(label + ".Start"); }
    void Update() override { gLog->push_back(label + ".Update"); }
    void OnDisable() override { gLog->push_back(label + ".OnDisable"); }
    void OnDestroy() override { gLog->push_back(label + ".OnDestroy"); }
    void OnTriggerEnter2D(BoxCollider2D& o) override { gLog->push_back(label + ".Enter:" + o.gameObject().name); }
    void OnTriggerStay2D(BoxCollider2D& o) override { gLog->push_back(label + ".Stay:" + o.gameObject().name); }
    void OnTriggerExit2D(BoxCollider2D& o) override { gLog->push_back(label + ".Exit:" + o.gameObject().name); }
};

struct RuntimeTest : ::testing::Test {
    Log log;
    Random random;
    std::vector<std::string> calls;
    std::unique_ptr<Scene> scene;
    void SetUp() override {
        gLog = &calls;
        Services s;
        // The scene is handed pointers to the fixture's own log and random source. Both are
        // declared before `scene`, and TearDown resets the scene first, so they outlive it.
        s.log = &log;
        s.random = &random;
        scene = std::make_unique<Scene>(s);
    }
    // The scene must go while gLog still points at `calls`, since components destroyed with it may
    // write their last callbacks through it.
    void TearDown() override {
        scene.reset();
        gLog = nullptr;
    }
    Spy* AddSpy(GameObject* o, const std::string& label) {
        return o->AddComponent<Spy>(label);
    }
    // Steps of 1/60 s, so 30 frames make half a second; the routine test counts on this.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Frame(1.f / 60);
    }
};

}  // namespace

TEST_F(RuntimeTest, LifecycleOrderAcrossLoadActivationAndDestruction) {
    scene->BeginLoad();
    GameObject* board = scene->CreateObject("Board");
    AddSpy(board, "Board");
    GameObject* hidden = scene->CreateObject("Hidden");
    AddSpy(hidden, "Hidden");
    hidden->SetActive(false);
    Spy* off = AddSpy(scene->CreateObject("Off"), "Off");
    off->SetEnabled(false);
    scene->EndLoad();
    // Hidden's object is inactive, so its component does not even wake. Off's object is active but
    // the component is disabled, so it wakes without OnEnable.
    EXPECT_EQ(calls, (std::vector<std::string>{"Board.Awake", "Board.OnEnable", "Off.Awake"}));

    calls.clear();
    Frames(2);
    // Start comes once, right before the first Update; the second frame brings only Update. Off
    // gets neither while it is disabled.
    EXPECT_EQ(calls, (std::vector<std::string>{"Board.Start", "Board.Update", "Board.Update"}));

    calls.clear();
    hidden->SetActive(true);  // wakes now, starts before its first frame
    EXPECT_EQ(calls, (std::vector<std::string>{"Hidden.Awake", "Hidden.OnEnable"}));
    calls.clear();
    Frames(1);
    // Hidden's Start runs ahead of Board's Update although Board was created first: waiting Starts
    // are served before the updates of the frame, which then follow creation order.
    EXPECT_EQ(calls, (std::vector<std::string>{"Hidden.Start", "Board.Update", "Hidden.Update"}));

    calls.clear();
    GameObject* child = scene->CreateObject("Child", board);
    // Loading is over and Board is active, so the child's component wakes as soon as it is added.
    // It gets no Start, because Board is switched off before another frame runs.
    AddSpy(child, "Child");
    board->SetActive(false);  // a parent's deactivation disables the child too
    EXPECT_EQ(calls, (std::vector<std::string>{"Child.Awake", "Child.OnEnable", "Board.OnDisable", "Child.OnDisable"}));

    calls.clear();
    scene->Destroy(hidden);
    EXPECT_TRUE(calls.empty()) << "destruction waits for the end of the frame";
    Frames(1);
    // Hidden still gets its Update in the frame after the Destroy call, then OnDisable and
    // OnDestroy in that order. Board and Child stay silent because Board is still inactive.
    EXPECT_EQ(calls, (std::vector<std::string>{"Hidden.Update", "Hidden.OnDisable", "Hidden.OnDestroy"}));
}

TEST_F(RuntimeTest, TemplateCopiesKeepValuesAndPointIntoTheCopy) {
    GameObject* tpl = scene->CreateTemplate("Cell");
    GameObject* hover = scene->CreateObject("Hover", tpl);
    auto* img = hover->AddComponent<Image>();
    img->color = Color::Rgb(255, 0, 0);
    auto* field = tpl->AddComponent<InputField>();
    // A reference from the template's root into its own child. In a copy it has to lead to the
    // copy's Hover, not back to the template's, which the pointer comparison below checks.
    field->textComponent = hover->AddComponent<Text>();
    tpl->transform.localPosition = {3, 4, 0};
    auto* spy = AddSpy(tpl, "Cell");
    (void)spy;
    scene->EndLoad();
    EXPECT_TRUE(calls.empty()) << "a template never wakes";

    GameObject* root = scene->CreateObject("Root");
    GameObject* copy = scene->Instantiate(*tpl, root);
    EXPECT_EQ(calls, (std::vector<std::string>{"Cell.Awake", "Cell.OnEnable"}));
    EXPECT_EQ(copy->transform.localPosition, (Vec3{3, 4, 0}));
    auto* copiedField = copy->GetComponent<InputField>();
    // ASSERT rather than EXPECT, because the next line dereferences this pointer.
    ASSERT_NE(copiedField->textComponent, nullptr);
    EXPECT_EQ(&copiedField->textComponent->gameObject(), copy->FindChild("Hover"));
    EXPECT_EQ(copy->FindChild("Hover")->GetComponent<Image>()->color, Color::Rgb(255, 0, 0));
}

namespace {
// Classes that give Update / LateUpdate a body in the ways the game's components do: in
// a class derived from a Behaviour that has none, in a template between Behaviour and the
// class, or not at all (those the frame loop may skip).
class Plain : public Behaviour<Plain> {};
// The Behaviour base is written for Plain here and does not know Counting. The Clone below
// therefore copies as Counting, so that both overrides are still there in a copy made by
// Instantiate.
class Counting : public Plain {
public:
    void Update() override { gLog->push_back("Counting.Update"); }
    void LateUpdate() override { gLog->push_back("Counting.LateUpdate"); }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Counting>(*this); }
};
// Hands T on to Behaviour, so the base knows the final class while LateUpdate sits in the layer
// between. Leaf adds no body of its own and must still be called through this one.
template <class T>
class Ticking : public Behaviour<T> {
public:
    void LateUpdate() override { gLog->push_back("Ticking.LateUpdate"); }
};
class Leaf : public Ticking<Leaf> {};
}  // namespace

TEST_F(RuntimeTest, EveryUpdateWrittenAnywhereInAComponentsClassesIsCalled) {
    GameObject* tpl = scene->CreateTemplate("Piece");
    tpl->AddComponent<Plain>();
    tpl->AddComponent<Counting>();
    tpl->AddComponent<Leaf>();
    scene->EndLoad();
    GameObject* made = scene->CreateObject("Made");
    made->AddComponent<Counting>();
    made->AddComponent<Leaf>();
    Frames(1);
    // Every Update comes before the first LateUpdate, and within each pass the components keep
    // their order. The template holds the same classes and adds nothing to the list.
    const std::vector<std::string> one = {"Counting.Update", "Counting.LateUpdate", "Ticking.LateUpdate"};
    EXPECT_EQ(calls, one);
    calls.clear();
    scene->Instantiate(*tpl, nullptr);  // copies made from a template
    Frames(1);
    // Two objects now run: both Counting updates first, then Made's two late updates, then the
    // copy's two. Plain has no body and leaves no entry.
    EXPECT_EQ(calls, (std::vector<std::string>{"Counting.Update", "Counting.Update", "Counting.LateUpdate",
                                               "Ticking.LateUpdate", "Counting.LateUpdate", "Ticking.LateUpdate"}));
}

namespace {
// Takes both arguments by reference, so the object and the list must outlive the routine.
// SetActive(false) does not cut the body short: "after" is still written, and the routine ends
// because it is not resumed from the wait that follows.
Routine Blink(GameObject& o, std::vector<std::string>& out) {
    out.push_back("begin");
    co_await WaitForSeconds{0.5f};
    out.push_back("half");
    co_await NextFrame{};
    out.push_back("frame");
    o.SetActive(false);  // ends this very routine at its next wait
    out.push_back("after");
    co_await NextFrame{};
    out.push_back("never");
}
class Host : public Behaviour<Host> {};
}  // namespace

TEST_F(RuntimeTest, RoutinesWaitAndEndWithTheirObject) {
    GameObject* a = scene->CreateObject("A");
    auto* host = a->AddComponent<Host>();
    scene->EndLoad();
    std::vector<std::string> steps;
    host->StartCoroutine(Blink(*a, steps));
    EXPECT_EQ(steps, (std::vector<std::string>{"begin"})) << "first step runs at once";
    // 29 frames are about 0.483 s, short of the 0.5 s wait; the 30th reaches it. "frame" and
    // "after" then come together in the 31st.
    Frames(29);
    EXPECT_EQ(steps.size(), 1u);
    Frames(1);  // t = 0.5
    EXPECT_EQ(steps.back(), "half");
    Frames(1);
    EXPECT_EQ(steps, (std::vector<std::string>{"begin", "half", "frame", "after"}));
    Frames(2);
    EXPECT_EQ(steps.back(), "after");
    EXPECT_FALSE(scene->HasRunningRoutines());

    // A routine stops when its object is deactivated or destroyed, and by its handle.
    a->SetActive(true);
    std::vector<std::string> second, third;
    host->StartCoroutine(Blink(*a, second));
    const auto h = host->StartCoroutine(Blink(*a, third));
    host->StopCoroutine(h);
    a->SetActive(false);
    // Switched on again so that an inactive object can't be what keeps the lists short: a routine
    // ended by deactivation does not pick up again, even over 60 frames, twice its wait.
    a->SetActive(true);
    Frames(60);
    EXPECT_EQ(second, (std::vector<std::string>{"begin"}));
    EXPECT_EQ(third, (std::vector<std::string>{"begin"}));

    std::vector<std::string> fourth;
    host->StartCoroutine(Blink(*a, fourth));
    scene->Destroy(a);
    // The object is destroyed in the first of these frames, long before the routine's half second
    // is over. `a` and `host` must not be used after this.
    Frames(60);
    EXPECT_EQ(fourth, (std::vector<std::string>{"begin"}));
}

TEST_F(RuntimeTest, TriggerReportsStartContinueAndEndIncludingDeactivation) {
    GameObject* cell = scene->CreateObject("cell");
    auto* box = cell->AddComponent<BoxCollider2D>();
    box->size = {10, 10};
    box->isStatic = true;
    AddSpy(cell, "Cell");
    GameObject* sq = scene->CreateObject("square");
    sq->AddComponent<BoxCollider2D>()->size = {4, 4};
    // Far from the cell, so the first frame makes no contact: the square spans 48..52 and the cell
    // -5..5.
    sq->transform.localPosition = {50, 0, 0};
    scene->EndLoad();
    Frames(1);
    calls.clear();

    sq->transform.localPosition = {6, 0, 0};  // edges 4..8 vs -5..5: overlapping
    scene->Frame(0.02f);
    scene->Frame(0.02f);
    // Deactivation is reported as an Exit in the next frame, and the frame after that must not
    // repeat it.
    sq->SetActive(false);
    scene->Frame(0.02f);
    scene->Frame(0.02f);
    // Spy also writes an Update for each frame; those entries are filtered out so that only the
    // trigger reports are compared.
    std::vector<std::string> reports;
    for (auto& c : calls)
        if (c.find("Update") == std::string::npos) reports.push_back(c);
    EXPECT_EQ(reports, (std::vector<std::string>{"Cell.Enter:square", "Cell.Stay:square", "Cell.Exit:square"}));

    // A touching edge is not an overlap; disabling the box ends the contact too.
    calls.clear();
    sq->SetActive(true);
    // The square now spans 5..9 and meets the cell exactly at 5. No contact begins, so disabling
    // the box afterwards has no Exit to report.
    sq->transform.localPosition = {7, 0, 0};
    scene->Frame(0.02f);
    sq->GetComponent<BoxCollider2D>()->SetEnabled(false);
    scene->Frame(0.02f);
    reports.clear();
    for (auto& c : calls)
        if (c.find("Update") == std::string::npos) reports.push_back(c);
    EXPECT_EQ(reports, (std::vector<std::string>{}));
    sq->GetComponent<BoxCollider2D>()->SetEnabled(true);
    sq->transform.localPosition = {0, 0, 0};
    scene->Frame(0.02f);
    // Only the collider is disabled and the object stays active; the contact made in the previous
    // frame must still end with an Exit.
    sq->GetComponent<BoxCollider2D>()->SetEnabled(false);
    scene->Frame(0.02f);
    reports.clear();
    for (auto& c : calls)
        if (c.find("Update") == std::string::npos) reports.push_back(c);
    EXPECT_EQ(reports, (std::vector<std::string>{"Cell.Enter:square", "Cell.Exit:square"}));
}

namespace {
// Keeps the set of boxes its object overlaps, from the start and end reports alone.
class Touches : public Behaviour<Touches> {
public:
    std::set<std::string> now;
    // Fails on a second Enter with no Exit between, and the erase below fails on an Exit that had
    // no Enter. Names are the keys, so the objects need distinct names.
    void OnTriggerEnter2D(BoxCollider2D& o) override { EXPECT_TRUE(now.insert(o.gameObject().name).second); }
    void OnTriggerExit2D(BoxCollider2D& o) override { EXPECT_EQ(now.erase(o.gameObject().name), 1u); }
};
}  // namespace

TEST_F(RuntimeTest, TriggerReportsMatchEveryOverlappingPairAsBoxesWander) {
    // Boxes of mixed sizes, some static, scattered and moved at random (touching edges and
    // stacked left edges included): the reported overlaps must be exactly the pairs a
    // test of every pair finds, after every step.
    std::mt19937 rng(7);
    // Whole numbers, and the even sizes below have whole halves, so all edges fall on whole
    // numbers. Edges that touch exactly are therefore common and carry no rounding error.
    auto coord = [&] { return static_cast<float>(std::uniform_int_distribution<int>(0, 40)(rng)); };
    struct Body {
        GameObject* object;
        BoxCollider2D* box;
        Touches* touches;
    };
    std::vector<Body> bodies;
    for (int i = 0; i < 40; ++i) {
        GameObject* o = scene->CreateObject("b" + std::to_string(i));
        auto* box = o->AddComponent<BoxCollider2D>();
        // Widths run through 2 to 10 and heights through 2, 6 and 10. Box 7, for example, gets 2 +
        // 2*2 = 6 by 2 + 1*4 = 6.
        box->size = {static_cast<float>(2 + i % 5 * 2), static_cast<float>(2 + i % 3 * 4)};
        box->isStatic = i % 4 == 0;
        o->transform.localPosition = {coord(), coord(), 0};
        bodies.push_back({o, box, o->AddComponent<Touches>()});
    }
    scene->EndLoad();
    for (int step = 0; step < 60; ++step) {
        for (Body& b : bodies)
            if (!b.box->isStatic && rng() % 3 == 0) b.object->transform.localPosition = {coord(), coord(), 0};
        // A switched-off object hears nothing, not even its own contacts ending.
        bodies[5].object->SetActive(step % 7 != 3);
        // Body 5 is off for one step in seven (3, 10, 17 and so on) and gets no Exit for the
        // contacts it had. Its set is emptied by hand, or the Enter reports on its return would
        // find the names still there and fail.
        if (step % 7 == 3) bodies[5].touches->now.clear();
        scene->Frame(0.02f);
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            std::set<std::string> expected;
            float ax0, ay0, ax1, ay1;
            bodies[i].box->WorldBounds(ax0, ay0, ax1, ay1);
            for (std::size_t j = 0; j < bodies.size(); ++j) {
                // Two static boxes are not reported to each other even when they overlap, so such
                // pairs are left out of the expected set.
                if (i == j || (bodies[i].box->isStatic && bodies[j].box->isStatic)) continue;
                if (!bodies[i].object->activeInHierarchy() || !bodies[j].object->activeInHierarchy()) continue;
                float bx0, by0, bx1, by1;
                bodies[j].box->WorldBounds(bx0, by0, bx1, by1);
                // Strict comparisons on both axes: boxes that share only an edge do not count, the
                // same rule as in the test above.
                if (ax0 < bx1 && bx0 < ax1 && ay0 < by1 && by0 < ay1) expected.insert(bodies[j].object->name);
            }
            // The body that is switched off is not compared itself, but the others' expected sets
            // no longer hold its name, so they must have had an Exit for it.
            if (!bodies[i].object->activeInHierarchy()) continue;
            ASSERT_EQ(bodies[i].touches->now, expected) << "box " << i << " at step " << step;
        }
    }
}

namespace {
// Writes one word per pointer event. `out` starts as null and must be set before the first event
// arrives.
class Gestures : public Behaviour<Gestures> {
public:
    std::vector<std::string>* out = nullptr;
    // Names the events this component wants, one bit for each handler overridden below.
    unsigned PointerEventMask() const override {
        return PointerDown | PointerUp | PointerClick | BeginDrag | Drag | EndDrag;
    }
    void OnPointerDown(const PointerEventData&) override { out->push_back("down"); }
    void OnPointerUp(const PointerEventData&) override { out->push_back("up"); }
    void OnPointerClick(const PointerEventData&) override { out->push_back("tap"); }
    void OnBeginDrag(const PointerEventData&) override { out->push_back("begin"); }
    void OnDrag(const PointerEventData&) override { out->push_back("drag"); }
    void OnEndDrag(const PointerEventData&) override { out->push_back("end"); }
};
}  // namespace

TEST_F(RuntimeTest, TapVersusDragOnTheTopmostObject) {
    GameObject* cam = scene->CreateObject("Camera");
    cam->AddComponent<Camera>();
    GameObject* canvas = scene->CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->transform.localScale = {0.1f, 0.1f, 1};
    canvas->transform.sizeDelta = {1080, 1920};
    GameObject* below = scene->CreateObject("below", canvas);
    below->transform.sizeDelta = {400, 400};
    std::vector<std::string> belowLog, topLog;
    below->AddComponent<Gestures>()->out = &belowLog;
    GameObject* top = scene->CreateObject("top", canvas);
    // Reaches 100 to each side of the centre where `below` reaches 200, so the point 150 to the
    // right used at the end hits only `below`.
    top->transform.sizeDelta = {200, 200};
    top->AddComponent<Gestures>()->out = &topLog;
    scene->EndLoad();

    // Screen centre (540, 960) is over both; the later sibling is drawn on top.
    scene->PushPointer(PointerPhase::Down, {540, 960});
    scene->PushPointer(PointerPhase::Move, {545, 960});  // under the drag threshold
    scene->PushPointer(PointerPhase::Up, {545, 960});
    Frames(1);
    // All three queued events are handled in one frame, in order. A move of 5 leaves the gesture a
    // tap, and the object underneath hears nothing of it.
    EXPECT_EQ(topLog, (std::vector<std::string>{"down", "up", "tap"}));
    EXPECT_TRUE(belowLog.empty());

    topLog.clear();
    scene->PushPointer(PointerPhase::Down, {540, 960});
    scene->PushPointer(PointerPhase::Move, {560, 960});
    scene->PushPointer(PointerPhase::Move, {580, 960});
    scene->PushPointer(PointerPhase::Up, {580, 960});
    Frames(1);
    // The first move of 20 passes the threshold and gives both "begin" and "drag"; the second
    // gives only "drag". The release reports "up" before "end", and a drag yields no "tap".
    EXPECT_EQ(topLog, (std::vector<std::string>{"down", "begin", "drag", "drag", "up", "end"}));

    // Outside `top` but inside `below`.
    scene->PushPointer(PointerPhase::Down, {540 + 150, 960});
    scene->PushPointer(PointerPhase::Up, {540 + 150, 960});
    Frames(1);
    EXPECT_EQ(belowLog, (std::vector<std::string>{"down", "up", "tap"}));
}

TEST_F(RuntimeTest, TextFieldNotifiesOnlyRealChanges) {
    GameObject* o = scene->CreateObject("Name");
    auto* field = o->AddComponent<InputField>();
    // Counted in characters, not bytes: "éab" fills the limit of 3 although it takes 4 bytes in
    // UTF-8.
    field->characterLimit = 3;
    std::vector<std::string> changes;
    field->onValueChanged = [&](const std::string& t) { changes.push_back(t); };
    scene->EndLoad();
    field->Focus();
    scene->PushText("é");
    scene->PushText("ab");
    scene->PushText("c");  // over the limit: no change, no notification
    scene->PushBackspace();
    Frames(1);
    // A change made by code is notified like a typed one: this takes "éa" to "é" and adds the
    // fourth entry.
    field->SetText("é");
    EXPECT_EQ(changes, (std::vector<std::string>{"é", "éab", "éa", "é"}));
}

TEST_F(RuntimeTest, TextFieldHoldsItsLimitInCharactersWhateverArrives) {
    GameObject* o = scene->CreateObject("Name");
    auto* field = o->AddComponent<InputField>();
    field->characterLimit = 5;
    scene->EndLoad();
    field->Focus();
    struct Case {
        const char* what;
        std::vector<std::string> typed;  // "\b" is the backspace key
        std::string set;  // given through SetText first, as a stored name is
        std::string expected;
    };
    const std::string longPaste(1 << 20, 'x');
    // The literals with stray bytes are split, as in "a\xFF" "b", because a hex escape would
    // otherwise take the following b or c as another digit.
    const Case cases[] = {
        {"one key at a time past the limit", {"a", "b", "c", "d", "e", "f", "g"}, "", "abcde"},
        {"a paste cut at the limit", {"abc", "defgh"}, "", "abcde"},
        {"a megabyte pasted at once", {longPaste}, "", "xxxxx"},
        {"four-byte characters count once", {"\U0001F600\U0001F600\U0001F600", "\U0001F600\U0001F600\U0001F600"}, "",
         "\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600"},
        {"a stored name longer than the limit", {}, "Bartholomew", "Barth"},
        {"typing after a stored name at the limit", {"z"}, "Abcde", "Abcde"},
        {"stray bytes that arrive are no letters", {"a\xFF" "b", "\x80", "\xE2\x82", "\xC0\xAF" "c"}, "", "abc"},
        {"a stored name with a letter cut short", {}, "Zo\xC3", "Zo"},
        {"backspace takes the whole last letter", {"Zo\xC3\xAB", "\b"}, "", "Zo"},
        {"backspace after a four-byte character", {"a\U0001F600", "\b", "b"}, "", "ab"},
    };
    for (const Case& c : cases) {
        // One field serves all cases, so this also wipes the text of the case before. It runs
        // ahead of the typing because some cases type after a stored name.
        field->SetText(c.set);
        for (const std::string& t : c.typed) {
            if (t == "\b") scene->PushBackspace();
            else scene->PushText(t);
        }
        Frames(1);
        EXPECT_EQ(field->text, c.expected) << c.what;
    }
}
