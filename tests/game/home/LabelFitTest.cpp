// Every label fits its control in every language: each screen is built in each of the
// game's languages and in the pseudo-language (every text 40 % longer, with accents), and
// the texts as laid out in the frame's draw list must stay inside their label and the
// control or panel around it, off a button's rounded ends, and never overlap another text
// on the same screen; the game's own translations are never cut short.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../../TestGame.h"
#include "engine/draw.h"
#include "game/ads/HouseAds.h"
#include "game/common/Notice.h"
#include "game/config/Languages.h"
#include "game/home/Rate.h"
#include "game/home/SettingsPanel.h"
#include "game/ranking/LeaderBoardCtrl.h"
#include "game/ranking/PlayerData.h"
#include "game/record/StatsPanel.h"

using namespace zel;
using namespace zel::testing;

namespace {

struct Box {
    float x0, y0, x1, y1;
    bool Inside(const Box& o, float slack = 1.0f) const {
        return x0 >= o.x0 - slack && x1 <= o.x1 + slack && y0 >= o.y0 - slack && y1 <= o.y1 + slack;
    }
    bool Overlaps(const Box& o) const { return x0 < o.x1 - 1 && o.x0 < x1 - 1 && y0 < o.y1 - 1 && o.y0 < y1 - 1; }
};
Box RectOf(const DrawItem& d) {
    return {d.center.x - d.size.x / 2, d.center.y - d.size.y / 2, d.center.x + d.size.x / 2, d.center.y + d.size.y / 2};
}
// Where a label's text lies, from its laid-out size and its alignment in the label.
Box TextOf(const DrawItem& d) {
    const Box r = RectOf(d);
    float x0 = d.center.x - d.textSize.x / 2;
    if (d.align == TextAlign::Left) x0 = r.x0;
    if (d.align == TextAlign::Right) x0 = r.x1 - d.textSize.x;
    return {x0, d.center.y - d.textSize.y / 2, x0 + d.textSize.x, d.center.y + d.textSize.y / 2};
}
bool Under(const GameObject* o, const GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

struct Screen {
    const char* name;
    std::function<GameObject*(TestGame&)> open;  // shows the screen and answers its root
};

// Players' names as the leaderboard shows them: long ones, and ones in every script.
const char* const kNames[] = {"Anna", "Maximilian-Alexander", "さくら", "Владимир Владимирович", "김민준", "王小明",
                              "Ζωή", "ＷＷＷＷＷＷＷＷＷＷＷＷ", "Nguyễn Thị Minh Khai", "𝔑𝔬𝔣𝔬𝔫𝔱"};

const std::vector<Screen>& Screens() {
    static const std::vector<Screen> all = {
        {"home", [](TestGame& g) { return g.refs.home; }},
        {"game", [](TestGame& g) {
             g.PlayMainGame();
             g.score().ShowScore(1234567);
             g.Frames(90);
             return g.refs.topBar;
         }},
        {"pause", [](TestGame& g) {
             g.PlayMainGame();
             g.gm().ShowPause();
             return g.refs.pause;
         }},
        {"settings", [](TestGame& g) {
             g.refs.settingsPanel->ShowSettings();
             return g.refs.settings;
         }},
        {"statistics", [](TestGame& g) {
             g.refs.statsPanel->ShowStats();
             return g.refs.stats;
         }},
        {"statistics reset", [](TestGame& g) {
             g.refs.statsPanel->ShowStats();
             g.refs.statsPanel->ResetStats();
             return g.refs.stats;
         }},
        {"no space", [](TestGame& g) {
             g.refs.noSpace->SetActive(true);
             return g.refs.noSpace;
         }},
        {"game over", [](TestGame& g) {
             g.refs.gameOverPanel->SetActive(true);
             return g.refs.gameOverPanel;
         }},
        {"ranking", [](TestGame& g) {
             g.gm().ShowRankPanel();
             g.Frames(2);
             g.refs.inputRanking->SetActive(true);
             GameObject* list = g.scene->FindWithTag("Board");
             const GameObject* row = g.refs.leaderBoardCtrl->playerData;
             int rank = 1;
             for (const char* name : kNames) {
                 GameObject* r = g.scene->Instantiate(*row, g.refs.ranking);
                 r->SetParent(list, false);  // as the leaderboard moves its rows into the list
                 r->GetComponent<PlayerData>()->Init(rank++, name, 98765432);
             }
             g.Frames(1);
             return g.refs.ranking;
         }},
        {"interstitial", [](TestGame& g) {
             g.refs.houseAds->interstitialCard->SetActive(true);
             return g.refs.houseAds->interstitialCard;
         }},
        {"rewarded", [](TestGame& g) {
             g.refs.houseAds->rewardedCard->SetActive(true);
             return g.refs.houseAds->rewardedCard;
         }},
        {"banner", [](TestGame& g) {
             g.refs.houseAds->bannerStrip->SetActive(true);  // as a loaded banner shows it
             g.Frames(1);
             return g.refs.houseAds->bannerStrip;
         }},
        {"notice", [](TestGame& g) {
             Notice::Post(*g.scene, Rate::kCannotOpen);
             g.Frames(30);
             return &g.refs.notice->gameObject();
         }},
        {"tutorial", [](TestGame& g) { return g.refs.instructionGame; }},
    };
    return all;
}

std::vector<std::string> AllLanguages() {
    std::vector<std::string> out;
    for (const GameLanguage& l : GameLanguages()) out.push_back(l.code);
    out.push_back(Language::kPseudo);
    return out;
}

}  // namespace

struct LabelFitTest : ::testing::TestWithParam<std::string> {};

TEST_P(LabelFitTest, EveryTextStaysInsideItsControlAndClearOfTheOthers) {
    const std::string language = GetParam();
    for (const Screen& screen : Screens()) {
        SCOPED_TRACE(std::string("screen: ") + screen.name);
        TestGame::Options o;
        o.storedBest = std::string(screen.name) == "tutorial" ? 0 : 120;
        TestGame g(o);
        g.refs.settingsPanel->SetLanguage(language);
        ASSERT_EQ(g.scene->language().code(), language) << "the catalogue did not load";
        GameObject* root = screen.open(g);
        ASSERT_TRUE(root && root->activeInHierarchy());
        for (auto [w, h] : {std::pair{1080, 1920}, std::pair{720, 1280}, std::pair{1920, 1080}}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
            g.scene->SetScreenSize(w, h);
            DrawList list;
            BuildDrawList(*g.scene, w, h, list);
            std::vector<const DrawItem*> labels;
            for (const DrawItem& d : list.items)
                if (d.kind == DrawItem::Label && Under(d.source, root) && d.color.a > 0) labels.push_back(&d);
            ASSERT_FALSE(labels.empty());
            for (const DrawItem* d : labels) {
                // Our own translations are short enough to be read whole; only the
                // pseudo-language and players' names may end in an ellipsis.
                const Text* label = d->source->GetComponent<Text>();
                if (language != Language::kPseudo && label && label->translate) {
                    EXPECT_EQ(d->text.find("\u2026"), std::string::npos) << "\"" << d->text << "\" is cut short";
                }
                const Box text = TextOf(*d);
                EXPECT_TRUE(text.Inside(RectOf(*d))) << "\"" << d->text << "\" (" << d->source->name << ") leaves its label";
                // The control or panel it is drawn on: the nearest picture around it.
                for (const GameObject* up = d->source->parent(); up; up = up->parent()) {
                    const DrawItem* control = nullptr;
                    for (const DrawItem& q : list.items)
                        if (q.kind == DrawItem::Quad && q.source == up && q.sprite) control = &q;
                    if (!control) continue;
                    const Box c = RectOf(*control);
                    EXPECT_TRUE(text.Inside(c))
                        << "\"" << d->text << "\" (" << d->source->name << ") leaves " << up->name;
                    // A button's ends are rounded: its label keeps off them.
                    const float end = (c.y1 - c.y0) * 0.15f;
                    if (up == d->source->parent() && d->source->name == "Label" && up->GetComponent<Button>()) {
                        EXPECT_TRUE(text.x0 >= c.x0 + end && text.x1 <= c.x1 - end)
                            << "\"" << d->text << "\" (" << d->source->name << ") runs into the rounded ends of "
                            << up->name << ": " << text.x0 << ".." << text.x1 << " on " << c.x0 << ".." << c.x1;
                    }
                    break;
                }
            }
            for (std::size_t i = 0; i < labels.size(); ++i)
                for (std::size_t j = i + 1; j < labels.size(); ++j)
                    EXPECT_FALSE(TextOf(*labels[i]).Overlaps(TextOf(*labels[j])))
                        << "\"" << labels[i]->text << "\" (" << labels[i]->source->name << ") overlaps \""
                        << labels[j]->text << "\" (" << labels[j]->source->name << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, LabelFitTest, ::testing::ValuesIn(AllLanguages()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });
