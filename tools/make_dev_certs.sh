#!/usr/bin/env bash
# Makes a local certificate authority and a loopback server certificate for running the
# leaderboard service over HTTPS on this machine (development and tests only).
#   tools/make_dev_certs.sh [DIR]     default DIR: build/dev-certs
# Writes DIR/ca.pem (what the game trusts), DIR/server.pem and DIR/server-key.pem (what the
# service serves); the CA's key stays in DIR/ca-key.pem. Existing files are kept while the
# server certificate is valid for another day; --force makes new ones.
set -euo pipefail
force=0
dir=""
for a in "$@"; do
  case "$a" in
    --force) force=1 ;;
    -h|--help) sed -n '2,7p' "$0"; exit 0 ;;
    *) dir="$a" ;;
  esac
done
if [ -z "$dir" ]; then dir="$(cd "$(dirname "$0")/.." && pwd)/build/dev-certs"; fi
mkdir -p "$dir"

if [ "$force" = 0 ] && [ -s "$dir/ca.pem" ] && [ -s "$dir/server.pem" ] && [ -s "$dir/server-key.pem" ] &&
   openssl x509 -checkend 86400 -noout -in "$dir/server.pem" >/dev/null 2>&1; then
  exit 0
fi

umask 077
tmp="$(mktemp -d "$dir/.make.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT

openssl req -x509 -new -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -sha256 -days 3650 \
  -subj "/CN=Zellora local development CA" \
  -addext "basicConstraints=critical,CA:TRUE,pathlen:0" \
  -addext "keyUsage=critical,keyCertSign,cRLSign" \
  -keyout "$tmp/ca-key.pem" -out "$tmp/ca.pem" 2>/dev/null

openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -sha256 \
  -subj "/CN=127.0.0.1" -keyout "$tmp/server-key.pem" -out "$tmp/server.csr" 2>/dev/null
cat > "$tmp/server.ext" <<'EXT'
basicConstraints=critical,CA:FALSE
keyUsage=critical,digitalSignature
extendedKeyUsage=serverAuth
subjectAltName=IP:127.0.0.1,IP:::1,DNS:localhost
EXT
openssl x509 -req -in "$tmp/server.csr" -CA "$tmp/ca.pem" -CAkey "$tmp/ca-key.pem" -CAcreateserial \
  -days 825 -sha256 -extfile "$tmp/server.ext" -out "$tmp/server.pem" 2>/dev/null

chmod 644 "$tmp/ca.pem" "$tmp/server.pem"
mv "$tmp/ca-key.pem" "$tmp/ca.pem" "$tmp/server-key.pem" "$tmp/server.pem" "$dir/"
echo "dev-certs: made a local CA and a loopback server certificate in $dir"
