// The whole game (BuildGameScene) on headless devices with the real leaderboard services
// (curl, OpenSSL, utf8proc) pointed at a loopback server, and the steps a player takes on
// the ranking screen: open it, tap its controls, type a name, wait for the network.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/draw.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "game/config/DeploymentSettings.h"
#include "game/config/GameSettings.h"
#include "game/ranking/LeaderBoardCtrl.h"
#include "game/ranking/PlayerData.h"
#include "game/score/ScoreManager.h"
#include "platform/curl/CurlHttpClient.h"
#include "platform/headless/HeadlessDevices.h"
#include "platform/openssl/OpenSslCipher.h"
#include "platform/utf8proc/Utf8procText.h"
#include "protocol/Utf8Codec.h"
#include "scene/GameScene.h"

namespace zel::testing {

struct ShownRow {
    std::string rank, name, score;
    bool operator==(const ShownRow&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const ShownRow& r) {
    return o << "{" << r.rank << " " << r.name << " " << r.score << "}";
}

struct RankingScene {
    RecordingAudioDevice audio;
    RecordingUrlOpener url;
    RecordingTextInput text;
    Log log;
    Random random{7};
    MemoryPreferenceStore prefs;
    CurlHttpClient http;
    OpenSslCipher cipher;
    Utf8procText unicode;
    GameArt art{ZELLORA_ASSET_DIR};
    DeploymentSettings deployment;
    std::unique_ptr<Scene> scene;
    GameSceneRefs refs;

    // `baseUrl` empty: no leaderboard configured. `watchOnly`: a replay being watched.
    explicit RankingScene(const std::string& baseUrl, double timeout = 10, const char* storedName = nullptr,
                          bool watchOnly = false) {
        prefs.SetInt("HighScore", 40);  // launch into the main game, past the tutorial
        if (storedName) {
            GameSettings s;
            s.namePlayer = storedName;
            s.Save(prefs);
        }
        if (!baseUrl.empty()) {
            LeaderBoardSettings& lb = deployment.leaderboard;
            lb.enabled = true;
            lb.baseUrl = baseUrl;
            lb.gameId = "0123456789abcdef01234567";
            lb.secretKey = "s3cr3tK";
            lb.privateKey = "pr1vat";
            lb.timeoutSeconds = timeout;
        }
        Services s;
        s.audio = &audio;
        s.prefs = &prefs;
        s.log = &log;
        s.random = &random;
        s.url = &url;
        s.textInput = &text;
        s.http = &http;
        s.cipher = &cipher;
        s.unicode = &unicode;
        s.startClock = {2026, 6, 15, 12, 0, 0};
        s.watchOnly = watchOnly;
        scene = std::make_unique<Scene>(s);
        refs = BuildGameScene(*scene, art, deployment);
        Frames(2);
    }
    ~RankingScene() {
        scene.reset();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Frame(1.f / 60);
    }
    void Seconds(double seconds) {
        const double end = scene->time().time + seconds - 1e-6;
        while (scene->time().time < end) scene->Frame(1.f / 60);
    }
    // Steps frames, giving the network real time between them, until no request is left
    // and its completion has run.
    void Settle(double limit = 5) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
        while (http.Pending() > 0 && std::chrono::steady_clock::now() < until) {
            http.WaitForActivity(10);
            Frames(1);
        }
        EXPECT_EQ(http.Pending(), 0u) << "requests still open after " << limit << " s";
        Frames(1);
    }

    LeaderBoardCtrl& board() const { return *refs.leaderBoardCtrl; }

    Vec2 ScreenOf(const GameObject& o) const {
        return refs.uiCamera->WorldToScreen(o.WorldPosition(), scene->screenWidth(), scene->screenHeight());
    }
    Button* FindButton(const std::string& operation) const {
        Button* found = nullptr;
        std::function<void(GameObject&)> walk = [&](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            if (auto* b = o.GetComponent<Button>(); b && b->operation == operation) found = b;
            for (auto& ch : o.children()) walk(*ch);
        };
        for (auto& r : scene->roots()) walk(*r);
        return found;
    }
    void Press(const GameObject& o) {
        const Vec2 at = ScreenOf(o);
        ASSERT_EQ(scene->RaycastPointer(at), &o) << o.name << " is covered";
        scene->PushPointer(PointerPhase::Down, at);
        Frames(1);
        scene->PushPointer(PointerPhase::Up, at);
        Frames(1);
    }
    void Tap(const std::string& operation) {
        Button* b = FindButton(operation);
        ASSERT_NE(b, nullptr) << "no shown control for " << operation;
        Press(b->gameObject());
    }
    // The player types into the name field: a press focuses it, then a character a frame.
    void Type(const std::string& utf8, bool clearFirst = true) {
        Press(board().inputName->gameObject());
        if (clearFirst)
            while (!board().inputName->text.empty()) {
                scene->PushBackspace();
                Frames(1);
            }
        for (const std::string& ch : SplitUtf8(utf8)) {
            scene->PushText(ch);
            Frames(1);
        }
    }

    // The ranking panel from the home screen: the table only.
    void OpenFromHome() { Tap("GameManager.ShowRankPanel"); }
    // A game lost with `score`: the no-space panel, then two seconds later the ranking
    // panel with the name entry.
    void LoseGameWith(int score) {
        refs.scoreManager->AddScore(score);
        refs.noSpace->SetActive(true);
        Seconds(2.1);
    }

    // The rows a player sees in the list, top to bottom.
    std::vector<ShownRow> Rows() const {
        std::vector<ShownRow> out;
        GameObject* list = scene->FindWithTag("Board");
        if (!list || !list->activeInHierarchy()) return out;
        std::vector<const GameObject*> rows;
        for (auto& ch : list->children())
            if (ch->activeInHierarchy() && !ch->isBeingDestroyed()) rows.push_back(ch.get());
        std::stable_sort(rows.begin(), rows.end(), [](const GameObject* a, const GameObject* b) {
            return a->transform.localPosition.y > b->transform.localPosition.y;
        });
        for (const GameObject* r : rows)
            if (auto* w = r->GetComponent<PlayerData>()) out.push_back({w->rank->text, w->name->text, w->bestScore->text});
        return out;
    }
    // How bright the picture of `o` is drawn (1: at full colour).
    float DrawnBrightness(const GameObject& o) const {
        DrawList list;
        BuildDrawList(*scene, scene->screenWidth(), scene->screenHeight(), list);
        for (const DrawItem& item : list.items)
            if (item.source == &o && item.kind == DrawItem::Quad) return std::max({item.color.r, item.color.g, item.color.b});
        ADD_FAILURE() << o.name << " is not drawn";
        return 0;
    }
    bool LoadingShown() const { return board().loading->gameObject().activeInHierarchy(); }
    bool PeriodsInteractable() const {
        for (Button* b : {board().TodayBtn, board().WeekBtn, board().MonthBtn, board().AlltimeBtn})
            if (!b->interactable) return false;
        return true;
    }
};

}  // namespace zel::testing
