#!/usr/bin/env bash
# The menu entries and the software-centre metadata as desktops and software
# centres read them: both validators, the pedantic one allowing only the
# upper-case letter of the component id (kept: see the README's decisions),
# and what the peers' entries carry: start-up notification, the genre's
# search words in English and Japanese, the homepage, bug tracker and help
# links, keyboard play, the licences, and the icon at every size a theme asks
# for, the symbolic one included.
# Usage: metadata_test.sh ICON-DIR METAINFO DESKTOP-FILE...
set -u
icons=$1
metainfo=$2
shift 2

. "$(dirname "$0")/checks.sh"

for entry in "$@"; do
  out=$(desktop-file-validate "$entry" 2>&1) || fail "$(basename "$entry") is not valid: $out"
  [ -z "$out" ] || fail "$(basename "$entry"): $out"
  # key | words its value must hold
  for check in "StartupNotify|true" "Keywords|minesweeper mines" "Keywords[ja]|マインスイーパー"; do
    key=${check%%|*}
    value=$(grep -F "$key=" "$entry" | grep "^${key//[/\\[}=" | cut -d= -f2-)
    for word in ${check#*|}; do
      [[ ";$value" == *";$word;"* || $value == "$word" ]] ||
        fail "$(basename "$entry"): $key=$value lacks $word"
    done
  done
  icon=$(sed -n 's/^Icon=//p' "$entry")
  for file in {16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/"$icon".png \
    scalable/apps/"$icon".svg symbolic/apps/"$icon"-symbolic.svg; do
    [ -s "$icons/hicolor/$file" ] || fail "no icon hicolor/$file for $(basename "$entry")"
  done
done

report=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1)
status=$?
echo "$report"
[ "$status" -eq 0 ] || fail "appstreamcli rejects the metadata"
if grep -E '^[EWIP]: ' <<<"$report" | grep -v ': cid-contains-uppercase-letter ' | grep -q .; then
  fail "appstreamcli reports more than the component id's upper-case letter"
fi
for element in '<url type="homepage">https://' '<url type="bugtracker">https://' \
  '<url type="help">https://' '<control>pointing</control>' '<control>keyboard</control>' \
  '<project_license>MIT</project_license>' '<metadata_license>' '<keyword>minesweeper</keyword>' \
  '<keyword xml:lang="ja">マインスイーパー</keyword>'; do
  grep -qF "$element" "$metainfo" || fail "the metadata lacks $element"
done

finish metadata
