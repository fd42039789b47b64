// How the game is shown: colour marks on every square the player sees, reduced motion
// (a still camera at a streak's clears, no growing pop-ups, short bursts), high-contrast
// buttons dark enough for their labels, and the choices kept under their own key.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "../../TestGame.h"
#include "engine/draw.h"
#include "game/config/LookSettings.h"
#include "game/grid/Grid.h"
#include "game/grid/GridSquare.h"
#include "game/home/GameManager.h"
#include "game/home/SettingsPanel.h"
#include "game/score/ScoreCompleted.h"
#include "game/score/ScoreManager.h"
#include "game/shape/ShapeSquare.h"
#include "game/shape/ShapeStorage.h"
#include "scene/ArtPainter.h"

using namespace zel;
using namespace zel::testing;

namespace {

// A one-by-one shape: rows and columns are both 1 and the board holds one row with one filled
// column, so the counts agree with the board. It fits any single gap, which lets a test complete a
// row with one piece.
ShapeData Single() {
    ShapeData d;
    d.rows = d.columns = 1;
    ShapeData::Row row;
    row.column = {true};
    d.board.push_back(row);
    return d;
}

// Writes the look record straight into the store. The tests call it before they build the game on
// that store, so the game starts with these choices and no button has to be pressed. The flags
// come in the order marks, contrast, motion.
void StoreLook(PreferenceStore& prefs, bool marks, bool contrast, bool motion) {
    LookSettings look;
    look.colourPatterns = marks;
    look.highContrast = contrast;
    look.reducedMotion = motion;
    prefs.SetString(LookSettings::SAVE_KEY, look.ToJson());
}

// Fills row 4 but for column 3, deals a one-square piece to slot 1, lifts it with the
// keys (it starts over row 4, column 3) and lets go: one clear.
void ClearRowFourWithKeys(TestGame& g) {
    Grid& grid = *g.refs.grid;
    // Cells are numbered row by row, eight to a row, so row 4 is cells 32 to 39 and the gap at
    // column 3 is cell 35.
    for (int c = 0; c < 8; ++c)
        if (c != 3) grid.cell(32 + c).ActivateSquare(g.art.Palette(c));
    // A static lives until the program ends, so the slot may go on referring to the shape after
    // this function returns.
    static const ShapeData single = Single();
    g.refs.shapeStorage->shapeList[0]->RequesNewShape(single, g.art.Palette(1));
    g.PressKey(Key::Num1);
    g.PressKey(Key::Return);
}

// Relative luminance of an sRGB colour: each channel is made linear, then weighted. The weights
// add up to 1, so white gives 1 and black 0. Alpha is ignored, so a translucent colour has to be
// blended before it comes here.
double Luminance(Color c) {
    auto lin = [](float v) { return v <= 0.04045f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
// The lighter colour goes on top whichever way round the arguments come, so the result is at least
// 1. White on black gives 1.05 / 0.05 = 21, and the added 0.05 also keeps black from dividing by
// zero.
double Contrast(Color a, Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour a picture shows at a point of its painted image (x, y as shares of its width
// and height), its tint applied, over a black screen where it lets the screen through.
Color PaintedAt(const Sprite& s, float x, float y) {
    const ArtImage img = ArtPainter().Paint(s.art, 96);
    const std::uint32_t px = img.pixels[static_cast<std::size_t>(static_cast<int>(y * (img.height - 1)) * img.width +
                                                                 static_cast<int>(x * (img.width - 1)))];
    const float r = static_cast<float>(px & 0xff) / 255, g = static_cast<float>((px >> 8) & 0xff) / 255,
                b = static_cast<float>((px >> 16) & 0xff) / 255, a = static_cast<float>(px >> 24) / 255 * s.color.a;
    return {r * s.color.r * a, g * s.color.g * a, b * s.color.b * a, 1};
}

}  // namespace

// Plays the same streak under both settings. The full-motion run is the control: it shows that the
// measurements do pick up a shake, a growing pop-up and a long burst, so their absence in the
// other run means something.
TEST(LookTest, ReducedMotionKeepsTheCameraStillThroughAStreakOfClears) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        MemoryPreferenceStore prefs;
        prefs.SetInt("HighScore", 5);
        StoreLook(prefs, false, false, reduced);
        TestGame g(OnStore(prefs));
        g.refs.gameManager->Play();
        g.Frames(2);
        // The resting position is read before the first clear. Later frames are compared with it
        // exactly, in x and y.
        const Vec3 still = g.refs.camera->transform.localPosition;
        std::set<float> popupScales;
        float longestBurst = 0;
        bool moved = false;
        for (int clear = 1; clear <= 3; ++clear) {
            ClearRowFourWithKeys(g);
            // The streak must be unbroken for the third clear to count as the third in a row, so a
            // wrong combo ends the test here.
            ASSERT_EQ(g.refs.scoreManager->totalCombo, clear) << "each placement clears row 4";
            // Frames are stepped one at a time because the effects are brief. The flag, the set
            // and the maximum keep what any frame showed, even if the camera is back at rest by
            // the last one.
            for (int f = 0; f < 60; ++f) {
                g.Frames(1);
                const Vec3 p = g.refs.camera->transform.localPosition;
                moved |= p.x != still.x || p.y != still.y;
                for (auto& ch : g.refs.popUps->children())
                    if (ch->GetComponent<ScoreCompleted>()) popupScales.insert(ch->transform.localScale.x);
                for (int i = 32; i < 40; ++i)
                    for (const Particle& pt : g.refs.grid->cell(i).ps->particles()) longestBurst = std::max(longestBurst, pt.life);
            }
        }
        EXPECT_EQ(moved, !reduced) << "the third clear in a row shakes the camera only with full motion";
        ASSERT_FALSE(popupScales.empty()) << "the clears showed their score pop-ups";
        if (reduced) {
            // The set keeps distinct scales, so a pop-up that holds one size for many frames still
            // adds one entry, while a growing one adds a new entry as its scale changes.
            EXPECT_LE(popupScales.size(), 2u) << "a pop-up shows at its start size and its full size, nothing between";
            EXPECT_LT(longestBurst, 0.4f);
        } else {
            EXPECT_GT(popupScales.size(), 4u) << "with full motion the pop-up grows and shrinks";
            EXPECT_GT(longestBurst, 0.5f);
        }
    }
}

TEST(LookTest, ColourMarksGoOnEverySquareThePlayerSees) {
    for (bool marks : {false, true}) {
        SCOPED_TRACE(marks ? "marks on" : "marks off");
        MemoryPreferenceStore prefs;
        prefs.SetInt("HighScore", 5);
        StoreLook(prefs, marks, false, false);
        TestGame g(OnStore(prefs));
        g.refs.gameManager->Play();
        g.Frames(2);
        // Row 4 full but for column 3, and a one-square piece held over the gap: the board,
        // the hover, the completion preview and the two pieces left in the tray show.
        Grid& grid = *g.refs.grid;
        for (int c = 0; c < 8; ++c)
            if (c != 3) grid.cell(32 + c).ActivateSquare(g.art.Palette(c));
        static const ShapeData single = Single();
        g.refs.shapeStorage->shapeList[0]->RequesNewShape(single, g.art.Palette(1));
        // The piece is lifted but not let go, since Return would place it and end the hover and
        // the preview.
        g.PressKey(Key::Num1);
        // Cell 35 is the gap under the piece and cell 32 the first square of the row it would
        // complete. If either image were hidden, the draw list could not yield its kind below.
        ASSERT_TRUE(grid.cell(35).hoverImage->gameObject().activeInHierarchy());
        ASSERT_TRUE(grid.cell(32).canCompletedImage->gameObject().activeInHierarchy());

        DrawList list;
        BuildDrawList(*g.scene, 1080, 1920, list);
        std::set<std::string> kinds;  // which kinds of square carried their mark
        int squares = 0;
        for (std::size_t i = 0; i < list.items.size(); ++i) {
            const DrawItem& it = list.items[i];
            // A negative index means the sprite is not one of the palette's squares, so such items
            // are skipped, as are templates.
            const int colour = g.art.PaletteIndex(it.sprite);
            if (it.kind != DrawItem::Quad || colour < 0 || it.source->isTemplate()) continue;
            ++squares;
            // The mark must be the very next item, with the same centre and size, so that it is
            // drawn directly over its own square. The bound check covers a square that is last in
            // the list.
            const bool marked = i + 1 < list.items.size() && list.items[i + 1].sprite == g.art.Palette(colour)->mark &&
                                list.items[i + 1].center == it.center && list.items[i + 1].size == it.size;
            EXPECT_EQ(marked, marks) << "square " << it.source->name << " in colour " << colour;
            if (!marked) continue;
            // The square is sorted by comparing its object with the three images of the grid cell
            // above it. One with no parent, or with a parent that is not a grid cell, counts as a
            // piece.
            const GameObject* cellObj = it.source->parent();
            const GridSquare* cell = cellObj ? cellObj->GetComponent<GridSquare>() : nullptr;
            if (cell && it.source == &cell->activeImage->gameObject()) kinds.insert("board");
            else if (cell && it.source == &cell->hoverImage->gameObject()) kinds.insert("hover");
            else if (cell && it.source == &cell->canCompletedImage->gameObject()) kinds.insert("preview");
            else kinds.insert("piece");
        }
        // Keeps the loop from passing because it found few squares or none to check.
        EXPECT_GT(squares, 20);
        if (marks) {
            EXPECT_EQ(kinds, (std::set<std::string>{"board", "hover", "preview", "piece"}));
        }
    }
    // Every colour has a symbol of its own.
    GameArt art{ZELLORA_ASSET_DIR};
    std::set<std::string> symbols;
    for (int c = 0; c < 8; ++c) {
        ASSERT_NE(art.Palette(c)->mark, nullptr);
        symbols.insert(art.Palette(c)->mark->art);
    }
    EXPECT_EQ(symbols.size(), 8u);
}

TEST(LookTest, HighContrastLabelsReachTheAaRatioOnTheirButtonsAndPanels) {
    GameArt art{ZELLORA_ASSET_DIR};
    const Color white{1, 1, 1, 1}, gold = Color::Rgb(250, 204, 45), dark = Color::Rgb(30, 36, 68);
    const struct {
        const char* picture;
        Color text;
    } pairs[] = {{"button", white},    {"buttonGreen", white}, {"buttonGrey", white}, {"buttonOrange", white},
                 {"tab", white},       {"tabChosen", white},   {"panel", white},      {"panel", gold},
                 {"board", white},     {"shade", white},       {"adBadge", dark}};
    for (const auto& p : pairs) {
        const Sprite* s = art.Get(p.picture);
        ASSERT_NE(s->highContrast, nullptr) << p.picture << " has no high-contrast twin";
        // Labels stand in the middle of their picture; over the dark screen, at worst black.
        const Color bg = PaintedAt(*s->highContrast, 0.5f, 0.5f);
        EXPECT_GE(Contrast(bg, p.text), 4.5) << p.picture;
    }
    // A panel stands out of the shade around it by its rim, however dark its face.
    const Color shade = PaintedAt(*art.Get("shade")->highContrast, 0.5f, 0.5f);
    const Sprite& panel = *art.Get("panel")->highContrast;
    EXPECT_GE(Contrast(PaintedAt(panel, 0.5f, 0.01f), shade), 7.0) << "the panel's rim on the shade";
    EXPECT_GE(Contrast(PaintedAt(panel, 0.01f, 0.5f), shade), 7.0) << "the panel's rim on the shade";
    EXPECT_GE(Contrast(art.Get("field")->color, dark), 4.5) << "the name field's text";
    // The cells stand out of the board: their rims are white on black.
    EXPECT_GE(Contrast(art.Get("cell")->highContrast->color, art.Get("board")->highContrast->color), 7.0);
}

// Where a held piece would land must not pass for placed blocks. The normal look fades
// the cells; high contrast cannot (a faded block vanishes into the black board), so it
// shows them at full strength inside a frame that placed blocks never carry, and frames
// the held piece too, which covers them when it is held by the keys or a mouse.
TEST(LookTest, TheHeldPiecesLandingPlaceIsToldFromPlacedBlocks) {
    for (bool contrast : {false, true}) {
        SCOPED_TRACE(contrast ? "high contrast" : "normal look");
        MemoryPreferenceStore prefs;
        prefs.SetInt("HighScore", 5);
        StoreLook(prefs, true, contrast, false);
        TestGame g(OnStore(prefs));
        g.refs.gameManager->Play();
        g.Frames(2);
        // Placed blocks of the held piece's own colour beside its landing place.
        Grid& grid = *g.refs.grid;
        for (int c = 4; c < 8; ++c) grid.cell(32 + c).ActivateSquare(g.art.Palette(1));
        static const ShapeData single = Single();
        Shape& held = *g.refs.shapeStorage->shapeList[0];
        held.RequesNewShape(single, g.art.Palette(1));
        g.PressKey(Key::Num1);
        g.Frames(1);
        ASSERT_TRUE(grid.cell(35).hoverImage->gameObject().activeInHierarchy());

        DrawList list;
        BuildDrawList(*g.scene, 1080, 1920, list);
        const Sprite* frame = g.art.Get("previewFrame");
        std::map<std::string, int> seen;
        for (std::size_t i = 0; i < list.items.size(); ++i) {
            const DrawItem& it = list.items[i];
            const Sprite* green = g.art.Palette(1);
            if (it.kind != DrawItem::Quad || (it.sprite != green && it.sprite != green->highContrast) || it.source->isTemplate())
                continue;
            const GameObject* owner = it.source->parent();
            const GridSquare* cell = owner ? owner->GetComponent<GridSquare>() : nullptr;
            const ShapeSquare* square = owner ? owner->GetComponent<ShapeSquare>() : nullptr;
            std::string kind;
            if (cell && it.source == &cell->hoverImage->gameObject()) kind = "landing place";
            else if (cell && it.source == &cell->activeImage->gameObject()) kind = "placed";
            else if (square && owner->parent() == &held.gameObject()) kind = "held piece";
            else continue;
            ++seen[kind];
            bool framed = false;  // among the items drawn over this one, at its place
            for (std::size_t j = i + 1; j < list.items.size() && list.items[j].source == it.source; ++j)
                framed |= list.items[j].sprite == frame && list.items[j].center == it.center && list.items[j].size == it.size;
            EXPECT_EQ(framed, contrast && kind != "placed") << kind;
            if (kind == "landing place") EXPECT_FLOAT_EQ(it.color.a, contrast ? 1.f : 0.6f) << "faded only in the normal look";
            else EXPECT_FLOAT_EQ(it.color.a, 1.f) << kind;
        }
        EXPECT_EQ(seen, (std::map<std::string, int>{{"held piece", 1}, {"landing place", 1}, {"placed", 4}}));

        // Back in the tray the piece is a plain piece again.
        g.PressKey(Key::Escape);
        g.Frames(1);
        BuildDrawList(*g.scene, 1080, 1920, list);
        for (const DrawItem& it : list.items) EXPECT_NE(it.sprite, frame) << it.source->name;
    }
    // The frame parts the preview from a placed block of any colour: its dark line lies on
    // the block's face, and its white ring stands off that line.
    GameArt art{ZELLORA_ASSET_DIR};
    const Sprite& frame = *art.Get("previewFrame");
    for (int c = 0; c < 8; ++c) {
        const Sprite& block = *art.Palette(c)->highContrast;
        EXPECT_GE(Contrast(PaintedAt(frame, 0.8f, 0.5f), PaintedAt(block, 0.8f, 0.5f)), 3.0) << "colour " << c;
        EXPECT_GE(Contrast(PaintedAt(frame, 0.86f, 0.5f), PaintedAt(frame, 0.8f, 0.5f)), 7.0);
        EXPECT_EQ(PaintedAt(frame, 0.5f, 0.5f).r, 0.f) << "the face shows through the frame";
    }
}

TEST(LookTest, ChoicesAreSavedUnderTheirOwnKeyAndComeBackAtTheNextLaunch) {
    MemoryPreferenceStore prefs;
    {
        TestGame g(OnStore(prefs));
        SettingsPanel& panel = *g.refs.settingsPanel;
        panel.TogglePatterns();
        panel.ToggleMotion();
        EXPECT_TRUE(g.scene->view().colourMarks && g.scene->view().reducedMotion && !g.scene->view().highContrast);
    }
    EXPECT_EQ(prefs.GetString(LookSettings::SAVE_KEY), R"({"colourPatterns":true,"highContrast":false,"reducedMotion":true,"spokenCues":false})");
    EXPECT_EQ(prefs.GetString("zellora_settings"), R"({"onSound":true,"onMusic":true,"namePlayer":""})")
        << "the sound and name record keeps its members and nothing else";
    TestGame again(OnStore(prefs));
    EXPECT_TRUE(again.scene->view().colourMarks);
    EXPECT_TRUE(again.scene->view().reducedMotion);
    EXPECT_FALSE(again.scene->view().highContrast);
    EXPECT_EQ(again.refs.settingsPanel->patternsButton->gameObject().GetComponentInChildren<Text>()->text,
              "Colour patterns: On");

    // A damaged record falls back to the defaults with a log line, and the game runs.
    prefs.SetString(LookSettings::SAVE_KEY, "{\"colourPatterns\": 3");
    TestGame damaged(OnStore(prefs));
    EXPECT_FALSE(damaged.scene->view().colourMarks);
    bool said = false;
    for (auto& l : damaged.log.TakeNew()) said |= l.text.find("zellora_look") != std::string::npos;
    EXPECT_TRUE(said);
}

TEST(LookTest, TheLanguageSwitchChangesEveryScreenAtOnceAndIsKeptWithTheLook) {
    MemoryPreferenceStore prefs;
    auto shownText = [](TestGame& g, GameObject* control) {
        DrawList list;
        BuildDrawList(*g.scene, g.scene->screenWidth(), g.scene->screenHeight(), list);
        for (const DrawItem& d : list.items)
            if (d.kind == DrawItem::Label && d.source && d.source->parent() == control) return d.text;
        return std::string();
    };
    {
        TestGame g(OnStore(prefs));
        GameObject* play = g.refs.home->FindChild("PlayButton");
        ASSERT_EQ(g.scene->language().code(), "en");
        EXPECT_EQ(shownText(g, play), "Play");
        g.refs.settingsPanel->ShowSettings();
        g.Frames(1);
        g.Tap("SettingsPanel.NextLanguage");  // English, then German
        g.Frames(1);
        EXPECT_EQ(g.scene->language().code(), "de");
        EXPECT_EQ(shownText(g, &g.refs.settingsPanel->languageButton->gameObject()), "Sprache: Deutsch");
        EXPECT_EQ(shownText(g, &g.refs.settingsPanel->motionButton->gameObject()), "Weniger Bewegung: Aus");
        EXPECT_EQ(shownText(g, play), "Spielen") << "the home screen under the panel speaks German too";
        // Scripts and the leaderboard still see the label's own text.
        EXPECT_EQ(play->FindChild("Label")->GetComponent<Text>()->text, "Play");
    }
    EXPECT_EQ(prefs.GetString(LookSettings::SAVE_KEY),
              R"({"colourPatterns":false,"highContrast":false,"reducedMotion":false,"language":"de","spokenCues":false})");
    TestGame again(OnStore(prefs));
    EXPECT_EQ(again.scene->language().code(), "de") << "the choice comes back at the next launch";
    // Twelve steps go round every language back to German.
    for (int k = 0; k < 12; ++k) again.refs.settingsPanel->NextLanguage();
    EXPECT_EQ(again.scene->language().code(), "de");
}
