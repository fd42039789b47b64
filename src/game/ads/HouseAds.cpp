// The house ads: what each handle does, when loads complete, and the shown card.
#include "game/ads/HouseAds.h"

#include <cmath>

#include "engine/routine.h"
#include "engine/scene.h"

namespace zel {

// The match is exact and case-sensitive, so "Always" gives Never, as does an empty setting.
AdFill ParseAdFill(const std::string& text) {
    if (text == "always") return AdFill::Always;
    if (text == "failsToOpen") return AdFill::FailsToOpen;
    return AdFill::Never;
}

namespace {

const AdError kNoUnit{"No ad unit identifier is set for this ad (see the deployment settings)."};
const AdError kNoFill{"No fill."};
const AdError kCannotOpen{"The house ad could not open its full-screen card."};
// Also the answer when another card is already on the screen.
const AdError kNotReady{"The ad is not loaded, was already shown or was destroyed."};

// Lets callers leave any handler unset: calling an empty std::function would throw.
template <class F, class... Args>
void Call(const F& f, Args&&... args) {
    if (f) f(std::forward<Args>(args)...);
}

}  // namespace

// ---- handles ------------------------------------------------------------------------

class HouseAds::Banner : public BannerView, public std::enable_shared_from_this<Banner> {
public:
    // Loading ends in Loaded or Failed, and LoadAd may start again from either. Destroyed is
    // final.
    enum class State { Created, Loading, Loaded, Failed, Destroyed };
    Banner(HouseAds* owner, std::string unit) : owner(owner), unit(std::move(unit)) {}
    void LoadAd(const AdRequest&) override {
        if (!owner || state == State::Destroyed) return;
        state = State::Loading;
        // The queued answer shares ownership, so the banner lives until it is answered even if its
        // holder lets go. This needs the banner to be owned by a shared_ptr, as CreateBannerView
        // makes it.
        auto self = shared_from_this();
        owner->Later([self] {
            HouseAds* o = self->owner;
            // Drops the answer if the banner was destroyed meanwhile. It also merges repeated
            // requests: after two LoadAd calls in one frame the first answer leaves Loading, so
            // the second does nothing and one notification is sent.
            if (!o || self->state != State::Loading) return;
            std::optional<AdError> error;
            if (self->unit.empty()) error = kNoUnit;
            else if (o->fill == AdFill::Never) error = kNoFill;
            self->state = error ? State::Failed : State::Loaded;
            // The strip is brought up to date before the handlers run, so they find it already
            // shown or hidden.
            o->RefreshBanner();
            if (error) Call(self->OnBannerAdLoadFailed, error);
            else Call(self->OnBannerAdLoaded);
        });
    }
    void Destroy() override {
        // Set before the refresh, which counts Loaded banners: the strip hides unless another
        // banner is still loaded.
        state = State::Destroyed;
        if (owner) owner->RefreshBanner();
    }
    std::optional<ResponseInfo> GetResponseInfo() const override {
        if (state != State::Loaded) return std::nullopt;
        return ResponseInfo{"house ads: banner strip for the leaderboard and the rate link (unit " + unit + ")"};
    }
    HouseAds* owner;
    std::string unit;
    State state = State::Created;
};

// What both full-screen ads share: a handle that can be opened once. The derived classes add the
// public interface, and ad() leads back to its notification handlers.
class HouseAds::Card {
public:
    Card(HouseAds* owner, Kind kind, std::string unit) : owner(owner), kind(kind), unit(std::move(unit)) {}
    virtual ~Card() = default;
    virtual FullScreenAd& ad() = 0;
    bool Ready() const { return owner && !destroyed && !used; }
    void Open() {
        // A refusal here leaves used unset, so a card turned away because another was showing can
        // be tried again later. Past this point the card is spent, even if it then fails to open.
        if (!Ready() || owner->shown_) {
            Fail(kNotReady);
            return;
        }
        used = true;
        if (owner->fill == AdFill::FailsToOpen) {
            Fail(kCannotOpen);
            return;
        }
        owner->ShowCard(self.lock());
    }
    void Fail(const AdError& error) {
        if (!owner) return;
        // Held weakly, unlike a banner's load: if the handle is gone by the next Update, the
        // failure is dropped.
        std::weak_ptr<Card> me = self;
        owner->Later([me, error] {
            if (auto c = me.lock()) Call(c->ad().OnAdFullScreenContentFailed, std::optional<AdError>(error));
        });
    }
    std::optional<ResponseInfo> Info() const {
        if (destroyed) return std::nullopt;
        const char* what = kind == Kind::Interstitial ? "interstitial card for the leaderboard"
                                                      : "rewarded card for the rate link";
        return ResponseInfo{std::string("house ads: ") + what + " (unit " + unit + ")"};
    }
    HouseAds* owner;
    Kind kind;
    std::string unit;
    bool destroyed = false, used = false;
    // Set by Load once the shared_ptr exists, which is too late for the constructor. It is weak
    // because a shared pointer to itself would keep the card alive for ever.
    std::weak_ptr<Card> self;
};

class HouseAds::Interstitial : public InterstitialAd, public Card {
public:
    Interstitial(HouseAds* owner, std::string unit) : Card(owner, Kind::Interstitial, std::move(unit)) {}
    FullScreenAd& ad() override { return *this; }
    bool CanShowAd() const override { return Ready(); }
    void Destroy() override { destroyed = true; }
    std::optional<ResponseInfo> GetResponseInfo() const override { return Info(); }
    void Show() override { Open(); }
};

class HouseAds::Rewarded : public RewardedAd, public Card {
public:
    Rewarded(HouseAds* owner, std::string unit) : Card(owner, Kind::Rewarded, std::move(unit)) {}
    FullScreenAd& ad() override { return *this; }
    bool CanShowAd() const override { return Ready(); }
    void Destroy() override { destroyed = true; }
    std::optional<ResponseInfo> GetResponseInfo() const override { return Info(); }
    void Show(std::function<void(Reward)> onReward) override {
        // Tests the same conditions as Open before storing the handler, so a refused Show cannot
        // replace the reward handler of the card now on the screen.
        if (owner && Ready() && !owner->shown_) owner->onReward_ = std::move(onReward);
        Open();
    }
};

// ---- the SDK --------------------------------------------------------------------------

void HouseAds::Later(std::function<void()> work) {
    later_.push_back(std::move(work));
    StayAwake();
}

// While an answer is due or the reward counts down, a routine keeps frames coming, so a
// front end that rests between frames does not leave the ads waiting.
void HouseAds::StayAwake() {
    // One routine at a time is enough, as it rechecks its condition on each frame.
    if (awake_ || !gameObject().activeInHierarchy()) return;
    awake_ = true;
    // The component is passed as a parameter because a coroutine keeps its parameters in its own
    // frame. A capture would live in the temporary lambda, which is gone after this statement
    // while the routine still runs.
    StartCoroutine([](HouseAds& self) -> Routine {
        while (!self.later_.empty() || (self.shown_ && self.shown_->kind == Kind::Rewarded && !self.rewarded_))
            co_await NextFrame{};
        self.awake_ = false;
    }(*this));
}

void HouseAds::Initialize(std::function<void()> onInitialized) {
    Later([onInitialized] { Call(onInitialized); });
}

std::shared_ptr<BannerView> HouseAds::CreateBannerView(const std::string& adUnitId, AdSize, AdPosition) {
    // The strip always sits at the bottom, full width: the only place with room for it.
    auto banner = std::make_shared<Banner>(this, adUnitId);
    // Kept weakly: the caller owns the banner, and Update drops the entry once it has expired.
    banners_.push_back(banner);
    return banner;
}

template <class Ad>
void HouseAds::Load(Kind kind, const std::string& adUnitId, LoadCompletion<Ad> completion) {
    const int k = static_cast<int>(kind);
    // A count, not a flag, since loads can overlap: two requests in one frame make it 2, and it
    // returns to 0 only after both answers.
    ++loading_[k];
    Later([this, k, adUnitId, completion] {
        --loading_[k];
        std::optional<AdError> error;
        if (adUnitId.empty()) error = kNoUnit;
        else if (fill == AdFill::Never) error = kNoFill;
        // The latest answer decides, so a successful load clears an earlier failure.
        failed_[k] = error.has_value();
        if (error) {
            Call(completion, nullptr, error);
            return;
        }
        std::shared_ptr<Ad> ad;
        // Chosen at compile time, because each card class converts only to its own ad interface
        // and the other branch would not compile.
        if constexpr (std::is_same_v<Ad, InterstitialAd>) {
            auto card = std::make_shared<Interstitial>(this, adUnitId);
            card->self = card;
            cards_.push_back(card);
            ad = card;
        } else {
            auto card = std::make_shared<Rewarded>(this, adUnitId);
            card->self = card;
            cards_.push_back(card);
            ad = card;
        }
        // The completion receives the owning pointer. If it keeps no copy, the card expires and is
        // removed from cards_ by Update.
        Call(completion, ad, std::nullopt);
    });
}

void HouseAds::LoadInterstitialAd(const std::string& adUnitId, const AdRequest&, LoadCompletion<InterstitialAd> completion) {
    Load<InterstitialAd>(Kind::Interstitial, adUnitId, std::move(completion));
}

void HouseAds::LoadRewardedAd(const std::string& adUnitId, const AdRequest&, LoadCompletion<RewardedAd> completion) {
    Load<RewardedAd>(Kind::Rewarded, adUnitId, std::move(completion));
}

void HouseAds::ShowCard(const std::shared_ptr<Card>& card) {
    // Shared ownership keeps the card alive while it is on the screen, even if the game drops its
    // handle.
    shown_ = card;
    GameObject* view = card->kind == Kind::Interstitial ? interstitialCard : rewardedCard;
    if (view) view->SetActive(true);
    rewarded_ = false;
    countdown_ = rewardSeconds;
    if (card->kind == Kind::Rewarded && rewardedCountdown)
        rewardedCountdown->text = CountdownText();
    // Comes after shown_ and rewarded_ are set, as the routine's condition reads both; with an old
    // rewarded_ still true it could end at once.
    StayAwake();
}

std::string HouseAds::CountdownText() const {
    // Rounded up, so 5 and 4.2 both read 5 and 0.3 reads 1: while any time is left the text does
    // not say 0.
    const int seconds = static_cast<int>(std::ceil(countdown_));
    return FillIn(scene().language().TrPlural("Reward in %d", "Reward in %d", seconds), std::to_string(seconds));
}

void HouseAds::CloseAd() {
    if (!shown_) return;
    // Moved into a local so that the card outlives the handler below, while shown_ is already
    // empty and that handler may show another ad at once.
    std::shared_ptr<Card> card = std::move(shown_);
    shown_.reset();
    // Closing a rewarded card before its countdown ends gives up the reward.
    onReward_ = nullptr;
    if (interstitialCard) interstitialCard->SetActive(false);
    if (rewardedCard) rewardedCard->SetActive(false);
    Call(card->ad().OnAdFullScreenContentClosed);
}

void HouseAds::OpenBanner() {
    // Covers an empty slide list and a slide with nothing to open.
    if (slide_ < slides.size() && slides[slide_].open) slides[slide_].open();
}

void HouseAds::OpenCard() {
    if (!shown_) return;
    // Copied first because CloseAd empties shown_, and with it the kind. The closed notification
    // therefore runs before the advertised panel opens.
    std::function<void()> open = shown_->kind == Kind::Interstitial ? openInterstitial : openRewarded;
    CloseAd();
    if (open) open();
}

// One loaded banner is enough to show the strip, however many others are loading or have failed.
void HouseAds::RefreshBanner() {
    bool any = false;
    for (auto& w : banners_)
        if (auto b = w.lock(); b && b->state == Banner::State::Loaded) any = true;
    if (bannerStrip) bannerStrip->SetActive(any);
    if (any) FitBanner();
}

// The strip sits on the screen's bottom edge across its whole width, whatever the window's
// shape, and stays there while the camera shakes.
void HouseAds::FitBanner() {
    const Camera* cam = scene().MainCamera();
    GameObject* parent = bannerStrip ? bannerStrip->parent() : nullptr;
    if (!cam || !parent) return;
    const float w = static_cast<float>(scene().screenWidth()), h = static_cast<float>(scene().screenHeight());
    // Screen y grows downwards, so y = h is the bottom edge; the two points are its corners in the
    // parent's own units.
    const Vec2 left = ScreenPointToLocalPointInRectangle(*parent, {0, h}, *cam);
    const Vec2 right = ScreenPointToLocalPointInRectangle(*parent, {w, h}, *cam);
    Transform& t = bannerStrip->transform;
    // Places the strip's middle. With corners at (-540, -960) and (540, -960) and a height of 150,
    // it lands at (0, -885) and is 1080 wide.
    t.localPosition = {(left.x + right.x) / 2, left.y + bannerHeight / 2, t.localPosition.z};
    t.sizeDelta = {std::fabs(right.x - left.x), bannerHeight};
    if (bannerEdge) bannerEdge->transform.sizeDelta.x = t.sizeDelta.x;
}

void HouseAds::Update() {
    // The queue is taken out whole before any of it runs. Work that a handler adds, such as
    // loading again after a failure, waits for the next Update and cannot disturb this loop.
    for (auto& work : std::exchange(later_, {})) work();
    const float dt = scene().time().deltaTime;
    if (bannerStrip && bannerStrip->activeSelf() && slides.size() > 1) {
        slideTime_ += dt;
        if (slideTime_ >= slideSeconds) {
            // The excess is dropped, so with 6 seconds per slide a 20-second frame still turns
            // only one slide.
            slideTime_ = 0;
            slide_ = (slide_ + 1) % slides.size();
        }
    }
    if (!slides.empty()) {
        if (bannerIcon) bannerIcon->sprite = slides[slide_].icon;
        if (bannerText) bannerText->text = slides[slide_].text;
    }
    if (shown_ && shown_->kind == Kind::Rewarded && !rewarded_) {
        countdown_ -= dt;
        if (countdown_ > 0) {
            if (rewardedCountdown)
                rewardedCountdown->text = CountdownText();
        } else {
            // Set before the handler is called and tested above, so one showing grants one reward.
            // The card itself stays up until it is closed.
            rewarded_ = true;
            if (rewardedCountdown) rewardedCountdown->text = scene().language().Tr(N_("Reward earned!"));
            Call(onReward_, reward);
        }
    }
    // Forget handles nobody holds any more.
    std::erase_if(banners_, [](const std::weak_ptr<Banner>& w) { return w.expired(); });
    std::erase_if(cards_, [](const std::weak_ptr<Card>& w) { return w.expired(); });
}

// After the frame's routines: a camera shake moves the camera in one, and the strip must
// follow the camera as it will be drawn, not as it stood before the shake's step.
void HouseAds::LateUpdate() {
    if (bannerStrip && bannerStrip->activeSelf()) FitBanner();
}

// Handles can outlive the SDK. With owner cleared, their calls do nothing or report not ready,
// instead of reaching a destroyed object. Answers still queued are dropped, so their handlers are
// not called.
void HouseAds::OnDestroy() {
    for (auto& w : banners_)
        if (auto b = w.lock()) b->owner = nullptr;
    for (auto& w : cards_)
        if (auto c = w.lock()) c->owner = nullptr;
    later_.clear();
    shown_.reset();
}

// Over all living banners, loaded wins at once, then loading, then failed. Banners merely created
// or destroyed count as none.
std::string HouseAds::BannerState() const {
    bool loading = false, failed = false;
    for (auto& w : banners_) {
        auto b = w.lock();
        if (!b) continue;
        if (b->state == Banner::State::Loaded) return "shown";
        loading |= b->state == Banner::State::Loading;
        failed |= b->state == Banner::State::Failed;
    }
    return loading ? "loading" : failed ? "failed" : "none";
}

std::string HouseAds::StateOf(Kind kind) const {
    if (shown_ && shown_->kind == kind) return "shown";
    // A card held ready outranks a load in progress: one ready and one loading reads "loaded". A
    // used card no longer counts, so after it closes the answer falls back to the load counters.
    for (auto& w : cards_)
        if (auto c = w.lock(); c && c->kind == kind && c->Ready()) return "loaded";
    const int k = static_cast<int>(kind);
    return loading_[k] ? "loading" : failed_[k] ? "failed" : "none";
}

std::string HouseAds::InterstitialState() const { return StateOf(Kind::Interstitial); }
std::string HouseAds::RewardedState() const { return StateOf(Kind::Rewarded); }

}  // namespace zel
