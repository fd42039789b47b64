#!/usr/bin/env bash
# House ads and analytics in a scripted run: the banner from the start, no interstitial at
# the first lost game, the interstitial card over the game at the second until its close
# control, the next one loaded at once; the start-up event in the analytics file.
source "$(dirname "$0")/lib.bash"
cat > "$WORK/zellora.config.json" <<'J'
{
  "adBannerUnitId": "ca-app-pub-1111111111111111/1111111111",
  "adInterstitialUnitId": "ca-app-pub-1111111111111111/2222222222",
  "adRewardedUnitId": "ca-app-pub-1111111111111111/3333333333",
  "adTestDeviceId": "0123456789ABCDEF0123456789ABCDEF",
  "adFill": "always",
  "analyticsFile": "events.jsonl"
}
J
mkdir -p "$WORK/data"
printf '{"HighScore": 1}\n' > "$WORK/data/prefs.json"
lose='shape 1 11 3
shape 2 11 3
shape 3 1 6
cells 3 1 2 3 5 6 7 8 9 10 12 13 14 16 17 19 20 21 23 24 26 27 28 30 31 33 34 35 37 38 39 40 41 42 44 45 46 48 49 51 52 53 55 56 58 59 60 62 63
place 3 0 0'
cat > "$WORK/ads.txt" <<S
frames 5
dump
tap Play
$lose
dump
wait 2.1
tap CloseRankPanel
tap GameOver.Replay
$lose
dump
wait 2.1
tap CloseRankPanel
dump
tap CloseAd
frames 3
dump
tap CloseRankPanel
dump
S
"$ZELLORA" --headless --data-dir "$WORK/data" --config "$WORK/zellora.config.json" --seed 7 --script "$WORK/ads.txt" > "$WORK/ads.out"
check "$WORK/ads.out" \
  'd[0]["ads"] == {"countShowAd": 0, "banner": "shown", "interstitial": "loaded", "rewarded": "none"}' \
  'd[1]["shown"]["NoSpace"] and d[1]["ads"]["countShowAd"] == 1 and d[1]["ads"]["interstitial"] == "loaded"' \
  'd[2]["shown"]["NoSpace"] and d[2]["ads"]["countShowAd"] == 0 and d[2]["ads"]["interstitial"] == "shown"' \
  '{"level": "info", "text": "Showing interstitial ad."} in d[2]["log"]' \
  'd[3]["shown"]["Ranking"] and d[3]["ads"]["interstitial"] == "shown"' \
  'd[4]["ads"]["interstitial"] == "loaded" and d[4]["shown"]["Ranking"]' \
  '[l["text"] for l in d[4]["log"]][:2] == ["Interstitial ad full screen content closed.", "Loading the interstitial ad."]' \
  'd[5]["shown"]["GameOverPanel"] and not d[5]["shown"]["Ranking"]' \
  'all(x["ads"]["banner"] == "shown" for x in d)' \
  'not any(l["level"] == "error" for x in d for l in x["log"])'
python3 - "$WORK/data/events.jsonl" <<'PY'
import json, sys
lines = open(sys.argv[1]).read().splitlines()
events = [json.loads(l) for l in lines]
assert [e["name"] for e in events] == ["select_content"], lines
assert list(events[0]["parameters"].items()) == [("group_id", "id_123"), ("item_name", "name_abc")], lines
print("analytics: 1 event")
PY
