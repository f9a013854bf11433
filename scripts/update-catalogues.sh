#!/usr/bin/env bash
# Brings the catalogues up to date with the texts of the sources through Qt's lupdate:
# new texts join unfinished, texts gone from the sources leave.
#   meeting/core/app/translations/Parley_*.ts   the meeting library's texts (meeting/)
#   telephone/ui/translations/Telcon_zh_CN.ts   the telephone console's own (telephone/)
# The build turns them into "Res/Parley_<lang>.qm" and "Res/Telcon_<lang>.qm" beside the
# program; the console's holds the meeting library's texts as well, as it shows many.
#
#   scripts/update-catalogues.sh           updates the catalogues in place
#   scripts/update-catalogues.sh --check   changes nothing; fails, listing them, when a
#                                          text of the sources is missing from its
#                                          catalogue or left without a translation
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=$(command -v lupdate6 || command -v lupdate || echo /usr/lib/qt6/bin/lupdate)

parley=(meeting/core/app/translations/Parley_zh_CN.ts meeting/core/app/translations/Parley_en_US.ts)
telcon=(telephone/ui/translations/Telcon_zh_CN.ts)

update() { # folder catalogue...
  local folder=$1
  shift
  # The sources include by paths from the top of the tree: lupdate finds the classes
  # (and their namespaces, which are part of a text's context) only through them.
  "$lupdate" -silent -locations none -no-obsolete -I "$PWD" "$folder" -ts "$@"
}

if [ "${1:-}" != "--check" ]; then
  update meeting "${parley[@]}"
  update telephone "${telcon[@]}"
  exit 0
fi

# The check works on copies: a text the sources gained shows as an unfinished entry.
copies=$(mktemp -d)
trap 'rm -rf "$copies"' EXIT
cp "${parley[0]}" "$copies/Parley_zh_CN.ts"
cp "${telcon[0]}" "$copies/Telcon_zh_CN.ts"
update meeting "$copies/Parley_zh_CN.ts"
update telephone "$copies/Telcon_zh_CN.ts"
rc=0
for ts in "$copies"/*.ts; do
  missing=$(python3 - "$ts" <<'EOF'
import sys
import xml.etree.ElementTree as ET
for context in ET.parse(sys.argv[1]).getroot().iter("context"):
    name = context.findtext("name")
    for message in context.iter("message"):
        translation = message.find("translation")
        if translation.get("type") == "unfinished" or not (translation.text or "").strip():
            print("  %s: %s" % (name, message.findtext("source")))
EOF
  )
  if [ -n "$missing" ]; then
    echo "$(basename "$ts"): texts without a translation (run scripts/update-catalogues.sh, then translate):"
    echo "$missing"
    rc=1
  fi
done
exit $rc
