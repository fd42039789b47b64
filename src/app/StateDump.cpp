// The state dump a script prints (docs/scripted-runs.md): what a player sees of the
// board, the tray, the labels, the screens and the pop-ups, what the game kept, heard
// and opened, and where the script's finger finds the cells, the slots and the name field.
#include "app/StateDump.h"

#include <cmath>
#include <cstdlib>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "game/access/FocusRing.h"
#include "game/access/KeyboardPlay.h"
#include "game/ads/HouseAds.h"
#include "game/common/Notice.h"
#include "game/config/AdmobManager.h"
#include "game/config/GameSettings.h"
#include "game/config/LookSettings.h"
#include "game/home/AudioManager.h"
#include "game/home/DailyChallenge.h"
#include "game/home/GameManager.h"
#include "game/home/GameOver.h"
#include "game/home/NoSpace.h"
#include "game/instruction/GridInstruc.h"
#include "game/ranking/LeaderBoardCtrl.h"
#include "game/ranking/PlayerData.h"
#include "game/record/GameKeeper.h"
#include "game/score/CheerFulText.h"
#include "game/score/ComboText.h"
#include "game/score/CountUpScore.h"
#include "game/score/NumberCombo.h"
#include "game/score/ScoreCompleted.h"
#include "game/score/ScoreManager.h"
#include "game/shape/ShapeData.h"
#include "platform/headless/HeadlessDevices.h"

namespace zel {

using json = nlohmann::ordered_json;

// Builds the whole object anew at each call. Keys print in the order they are set here, since
// ordered_json keeps insertion order. It isn't const because it takes the new sounds and log
// lines, so two calls in a row can differ with no frame between them. The score manager, audio
// manager, no-space screen, game-over panel and pop-up parent are used without a test, so the
// scene must be built first.
json StateDump::Dump() {
    json j;
    j["frame"] = scene().time().frameCount;
    // Rounded to the millisecond: 12.34567 becomes 12346 after the multiplication and rounding,
    // then 12.346.
    j["time"] = std::round(scene().time().time * 1000) / 1000;
    j["area"] = view_.MainShown() ? "main" : "tutorial";
    ScoreManager* sm = refs().scoreManager;
    j["score"] = sm->score;
    j["bestScore"] = sm->bestScore;
    j["totalCombo"] = sm->totalCombo;
    j["normal"] = sm->normal;
    j["scoreCombo"] = sm->scoreCombo;
    j["completedLines"] = sm->completedLines;
    j["labels"] = Labels();
    json board = json::array(), hover = json::array(), preview = json::array();
    // Fetched once and used again for the geometry below, so entry i of "board" and entry i of the
    // geometry's "cells" are the same cell.
    const auto cells = view_.BoardCells();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const ScriptView::Cell& sq = cells[i];
        // A cell has a colour only if it is both occupied and showing its active picture.
        // Otherwise it gets a null rather than being left out, which keeps an entry's place equal
        // to its cell's index.
        if (sq.occupied && sq.active->gameObject().activeInHierarchy())
            board.push_back(art().PaletteIndex(sq.active->sprite));
        else
            board.push_back(nullptr);
        // These two lists hold indices, not one entry per cell: with only cells 3 and 4 hovered,
        // "hover" is [3,4].
        if (sq.hover->gameObject().activeInHierarchy()) hover.push_back(i);
        if (sq.preview->gameObject().activeInHierarchy()) preview.push_back(i);
    }
    j["board"] = board;
    j["hover"] = hover;
    j["preview"] = preview;
    json tray = json::array();
    for (const ScriptView::Piece& p : view_.TrayPieces()) {
        json t;
        // May be null; the piece then still gets its entry, with 0 rows, 0 columns and no cells,
        // so the later pieces keep their places.
        const ShapeData* d = p.data;
        t["rows"] = d ? d->rows : 0;
        t["columns"] = d ? d->columns : 0;
        json rows = json::array();
        if (d)
            for (auto& r : d->board) {
                // One string per row, a character per column: true, false, true gives "101".
                std::string s;
                for (bool b : r.column) s += b ? '1' : '0';
                rows.push_back(s);
            }
        t["cells"] = rows;
        // PieceSprite falls back to the first palette colour, so a colour alone doesn't prove that
        // a piece is drawn; "waiting" tells that.
        t["colour"] = art().PaletteIndex(view_.PieceSprite(*p.object));
        // All three must hold: a piece away from its home is not waiting, nor is one at home with
        // no active part.
        t["waiting"] = p.object->activeInHierarchy() && p.atHome && p.anyActive;
        t["home"] = p.atHome;
        tray.push_back(t);
    }
    j["tray"] = tray;
    j["shown"] = Shown();
    // No focus ring and a ring with nothing focused both end as an empty name, printed as null.
    const std::string focus = refs().focusRing ? refs().focusRing->focusedName() : std::string();
    j["focus"] = focus.empty() ? json(nullptr) : json(focus);
    json keyboardPiece = nullptr;
    if (refs().keyboardPlay)
        if (auto held = refs().keyboardPlay->held())
            keyboardPiece = json{{"slot", held->slot}, {"row", held->row}, {"column", held->column}};
    j["keyboardPiece"] = keyboardPiece;
    j["leaderboard"] = LeaderBoard();
    j["daily"] = Daily();
    // Looping clips are taken from the recorder too but left out of the list, so they don't turn
    // up in a later dump either.
    json sounds = json::array();
    if (sounds_)
        for (auto& s : sounds_->TakeNew())
        if (!s.loop) sounds.push_back(s.clip);
    j["sounds"] = sounds;
    AudioManager* am = refs().audioManager;
    j["music"] = am->musicSource->isPlaying() ? "playing" : "stopped";
    j["sfxVolume"] = am->SFXSource->volume();
    j["popups"] = Popups();
    // Read from the store, not from the running game, so this shows what was really kept. HasKey
    // separates a key never written (null) from a stored 0.
    const PreferenceStore& prefs = *scene().services().prefs;
    json stored;
    stored["HighScore"] = prefs.HasKey("HighScore") ? json(prefs.GetInt("HighScore")) : json(nullptr);
    // The stored text goes in as one JSON string, not parsed, so the dump works whatever the text
    // holds.
    stored["zellora_settings"] =
        prefs.HasKey(GameSettings::SAVE_KEY) ? json(prefs.GetString(GameSettings::SAVE_KEY)) : json(nullptr);
    stored["zellora_look"] =
        prefs.HasKey(LookSettings::SAVE_KEY) ? json(prefs.GetString(LookSettings::SAVE_KEY)) : json(nullptr);
    j["prefs"] = stored;
    // Without a keeper "resumable" and "stats" are missing altogether, not null.
    if (GameKeeper* keeper = refs().gameKeeper) {
        j["resumable"] = keeper->CanContinue();
        const GameStats& st = keeper->stats();
        j["stats"] = json{{"gamesPlayed", st.gamesPlayed},       {"best", st.best},
                          {"average", st.Average()},             {"last", st.last},
                          {"longestStreak", st.longestStreak},   {"linesCleared", st.linesCleared},
                          {"reached1000", st.PercentReached1000()}};
    }
    const ViewOptions& view = scene().view();
    j["look"] = json{{"colourPatterns", view.colourMarks},
                     {"highContrast", view.highContrast},
                     {"reducedMotion", view.reducedMotion},
                     {"spokenCues", view.spokenCues}};
    j["language"] = scene().language().code();
    json log = json::array();
    // Taking the lines empties the log's list of new ones. Any level other than Info prints as
    // "error".
    for (auto& l : scene().services().log->TakeNew())
        log.push_back(json{{"level", l.level == LogLevel::Info ? "info" : "error"}, {"text", l.text}});
    j["log"] = log;
    json ads;
    ads["countShowAd"] = AdmobManager::instance(scene()) ? AdmobManager::instance(scene())->countShowAd : 0;
    const HouseAds* house = refs().houseAds;
    ads["banner"] = house ? house->BannerState() : "none";
    ads["interstitial"] = house ? house->InterstitialState() : "none";
    ads["rewarded"] = house ? house->RewardedState() : "none";
    j["ads"] = ads;
    // Copied without being cleared here, unlike the sounds and the log.
    if (opened_) j["opened"] = opened_->opened;
    const Notice* notice = refs().notice;
    // The text counts only while the notice is shown; a hidden one gives null even if it still
    // holds words.
    j["notice"] = notice && notice->shown() ? json(notice->text()) : json(nullptr);
    json geo, gcells = json::array(), slots = json::array();
    for (const ScriptView::Cell& c : cells) {
        const Vec2 p = view_.finger().ScreenOf(c.object->WorldPosition());
        gcells.push_back(json::array({std::round(p.x), std::round(p.y)}));
    }
    for (const ScriptView::Piece& p : view_.TrayPieces()) {
        // Uses the slot's home and not the piece's present place, so the position holds while the
        // piece is away. The home is in canvas units, hence ScreenOfCanvas where the cells use
        // ScreenOf.
        const Vec2 s = view_.finger().ScreenOfCanvas(p.home);
        slots.push_back(json::array({std::round(s.x), std::round(s.y)}));
    }
    geo["cells"] = gcells;
    geo["slots"] = slots;
    // Set first so the key is there even when no field shows.
    geo["nameField"] = nullptr;
    if (InputField* field = view_.VisibleField()) {
        const Vec2 c = view_.finger().CentreOf(field->gameObject());
        geo["nameField"] = json::array({std::round(c.x), std::round(c.y)});
    }
    j["geometry"] = geo;
    return j;
}

// Gives the words on the labels themselves, to set beside the score manager's numbers in Dump. A
// CountUpScore must sit on the score manager's object, as it is used without a test.
json StateDump::Labels() const {
    json l;
    // A missing label gives null, an empty one "".
    auto text = [](const Text* t) { return t ? json(t->text) : json(nullptr); };
    l["score"] = text(refs().scoreManager->gameObject().GetComponent<CountUpScore>()->TextScore);
    l["best"] = text(refs().scoreManager->highScore);
    const auto* noSpace = refs().noSpace->GetComponent<NoSpace>();
    const auto* gameOver = refs().gameOverPanel->GetComponent<GameOver>();
    l["rankingScore"] = text(noSpace ? noSpace->BestScore : nullptr);
    l["gameOverBest"] = text(gameOver ? gameOver->bestScore : nullptr);
    return l;
}

json StateDump::Shown() const {
    json s;
    // An object that doesn't exist counts as not shown, so each key is always a plain true or
    // false.
    auto shown = [](const GameObject* o) { return o && o->activeInHierarchy(); };
    s["Home"] = shown(refs().home);
    s["Pause"] = shown(refs().pause);
    s["Ranking"] = shown(refs().ranking);
    s["InputRanking"] = shown(refs().inputRanking);
    s["GameOverPanel"] = shown(refs().gameOverPanel);
    s["Settings"] = shown(refs().settings);
    s["NoSpace"] = shown(refs().noSpace);
    s["Heart"] = shown(refs().heart);
    s["Statistics"] = shown(refs().stats);
    s["NewGameAsk"] = shown(refs().newGameAsk);
    // The manager and its button are tested before the button's object is asked for; && stops at
    // the first one missing. The loading sign and the hand below follow the same order.
    s["Continue"] = refs().gameManager && refs().gameManager->continueBtn &&
                    shown(&refs().gameManager->continueBtn->gameObject());
    const LeaderBoardCtrl* board = refs().leaderBoardCtrl;
    s["loading"] = board && board->loading && shown(&board->loading->gameObject());
    s["hand"] = refs().gridInstruc && refs().gridInstruc->hand && shown(&refs().gridInstruc->hand->gameObject());
    s["DailyBadge"] = refs().daily && shown(refs().daily->badge);
    return s;
}

// The ranking screen as a player sees it: the chosen period, the rows in the list, the
// name in the field and whether the send and period buttons take presses.
json StateDump::LeaderBoard() const {
    // Starts as JSON null, which is what the early return gives when there is no leaderboard.
    json out;
    const LeaderBoardCtrl* board = refs().leaderBoardCtrl;
    if (!board) return out;
    static const char* kDays[] = {"TODAY", "WEEK", "MONTH", "ALLTIME"};
    // The names must stand in the order of the period's values. The mask keeps the index within 0
    // to 3: a value of 5 would read entry 1.
    out["day"] = board->dailyShown() ? "DAILY" : kDays[static_cast<int>(board->shownDay()) & 3];
    json rows = json::array();
    // A missing label, or text that doesn't start with a number, gives 0.
    auto number = [](const Text* t) { return t ? std::strtol(t->text.c_str(), nullptr, 10) : 0L; };
    for (const GameObject* row : board->rows()) {
        const auto* w = row->GetComponent<PlayerData>();
        // Leaves out what a player wouldn't see as a list row: objects without PlayerData, rows
        // being destroyed or hidden, and those directly under the board's own object.
        if (!w || row->isBeingDestroyed() || !row->activeInHierarchy() || row->parent() == &board->gameObject())
            continue;
        json r{{"rank", number(w->rank)}, {"name", w->name ? w->name->text : ""}, {"score", number(w->bestScore)}};
        // Only daily rows have "own"; it compares the objects themselves, so two players with
        // equal names and scores stay apart.
        if (board->dailyShown()) r["own"] = row == board->ownRow();
        rows.push_back(std::move(r));
    }
    out["rows"] = rows;
    out["name"] = board->inputName ? board->inputName->text : "";
    out["sendInteractable"] = board->sendBtn && board->sendBtn->interactable;
    out["periodInteractable"] = board->TodayBtn && board->TodayBtn->interactable;
    out["checked"] = board->dailyShown() && board->checkedMark && board->checkedMark->activeInHierarchy();
    return out;
}

json StateDump::Daily() const {
    const DailyChallenge* daily = refs().daily;
    if (!daily) return nullptr;
    // The streak is worked out against today's UTC date at the time of the dump, so it can change
    // with the day without a new game. "pending" is the number of waiting games, not their
    // contents.
    json out{{"active", daily->active()},
             {"day", daily->day().empty() ? json(nullptr) : json(daily->day())},
             {"asking", daily->busy()},
             {"best", daily->record().best},
             {"streak", daily->record().StreakOn(daily->TodayUtc())},
             {"pending", daily->PendingGames().size()},
             {"info", daily->info ? json(daily->info->text) : json(nullptr)}};
    json saved = nullptr;
    // Stays null until there is a last saved result to copy.
    if (const auto& s = daily->lastSaved())
        saved = json{{"day", s->day}, {"name", s->name}, {"score", s->score}, {"rank", s->rank}};
    out["saved"] = saved;
    return out;
}

// Lists the pop-ups in the order of their parent's children. The first matching component decides
// the kind, so each object is listed at most once.
json StateDump::Popups() const {
    json out = json::array();
    for (auto& ch : refs().popUps->children()) {
        const char* kind = nullptr;
        if (ch->GetComponent<ScoreCompleted>()) kind = "score";
        else if (ch->GetComponent<NumberCombo>()) kind = "comboNumber";
        else if (ch->GetComponent<ComboText>()) kind = "comboWord";
        else if (ch->GetComponent<CheerFulText>()) kind = "praise";
        // Other children are passed over, as are destroyed ones that are still in the list.
        if (!kind || ch->isDestroyed()) continue;
        const Text* t = ch->GetComponentInChildren<Text>();
        out.push_back(json{{"kind", kind}, {"text", t ? t->text : ""}});
    }
    return out;
}

}  // namespace zel
