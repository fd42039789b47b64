#!/usr/bin/env bash
# Brings the translations up to date with the code: extracts every text a player reads
# (marked N_(), NC_(), or passed to Language::Tr, TrContext and TrPlural) into the template
# po/zellora.pot with xgettext, and merges it into each po/<language>.po with msgmerge.
# New texts then show as untranslated in each catalogue; `tools/po.sh check` fails while
# any catalogue has an untranslated or fuzzy message.
# Usage: tools/po.sh [update|check]   Needs: gettext (./setup.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
update() {
    find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort >build/po-files.txt 2>/dev/null ||
        { mkdir -p build && find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort >build/po-files.txt; }
    xgettext --language=C++ --from-code=UTF-8 --files-from=build/po-files.txt --output=po/zellora.pot \
        --keyword= --keyword=N_ --keyword=NC_:1c,2 --keyword=Tr --keyword=TrContext:1c,2 --keyword=TrPlural:1,2 \
        --add-comments=TRANSLATORS: --package-name=Zellora --msgid-bugs-address=none --sort-by-file --no-wrap --add-location=file
    for po in po/*.po; do
        msgmerge --quiet --update --backup=none --no-fuzzy-matching --no-wrap --add-location=file "$po" po/zellora.pot
    done
    # No creation dates: a catalogue changes only when its messages do.
    sed -i '/^"POT-Creation-Date: /d' po/zellora.pot po/*.po
}
check() {
    status=0
    for po in po/*.po; do
        stats=$(msgfmt --check --statistics -o /dev/null "$po" 2>&1)
        case "$stats" in *fuzzy*|*untranslated*) echo "po.sh: $po: $stats" >&2; status=1 ;; esac
    done
    return $status
}
case "${1:-update}" in
    update) update ;;
    check) check ;;
    *) echo "usage: tools/po.sh [update|check]" >&2; exit 2 ;;
esac
