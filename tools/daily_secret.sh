#!/usr/bin/env bash
# Makes the local leaderboard service's daily-challenge secret (the key every day's deal is
# derived from) once: 24 random bytes as hex in FILE, readable by this user only. An
# existing file is kept, so the days already played keep their deals.
# Usage: tools/daily_secret.sh FILE
set -euo pipefail
file=${1:?usage: tools/daily_secret.sh FILE}
[ -s "$file" ] && exit 0
mkdir -p "$(dirname "$file")"
umask 077
tmp="$file.new.$$"
od -An -N24 -tx1 /dev/urandom | tr -d ' \n' > "$tmp"
echo >> "$tmp"
mv "$tmp" "$file"
