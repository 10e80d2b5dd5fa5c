#!/usr/bin/env bash
# The manual pages as man shows them in any locale: groff with every warning
# (-ww) must render each page on a UTF-8 terminal (-Tutf8) and on a plain
# ASCII one (-Tascii, what LANG=C gives) without a word of complaint; the
# source holds only ASCII, the Japanese menu names as groff escapes that a
# UTF-8 terminal shows as written and an ASCII one as their Latin reading,
# never as nothing; and each page lists the keys and every menu.
# Usage: manpage_test.sh PAGE.6.gz...
set -u
. "$(dirname "$0")/checks.sh"
command -v groff >/dev/null 2>&1 || skip "groff is not installed"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for page in "$@"; do
  name=$(basename "$page" .6.gz)
  zcat "$page" >"$work/$name.6" || { fail "$page does not unpack"; continue; }
  if LC_ALL=C grep -n '[^[:print:][:space:]]' "$work/$name.6" >"$work/bytes"; then
    fail "$name: bytes outside ASCII in the source:"
    head -3 "$work/bytes"
  fi
  for device in utf8 ascii; do
    groff -ww -man -T"$device" "$work/$name.6" >"$work/$name.$device" 2>"$work/$name.$device.err"
    if [ -s "$work/$name.$device.err" ]; then
      fail "$name: groff -ww -man -T$device warns:"
      head -5 "$work/$name.$device.err"
    fi
    # Bold and underline come as overstrikes; the words alone are compared.
    sed -i 's/.\x08//g' "$work/$name.$device"
  done
  # device | words the rendering must show
  checks=(
    "utf8|スタート 初級 中級 上級 盤面の変更 ハイスコア 爆弾の非表示 音を鳴らす CTRLキーロック Varnelleの終了 等倍 ２倍 ３倍 自動操縦 バージョン情報"
    "ascii|Sutato Shokyu Chukyu Jokyu Banmen Haisukoa Bakudan Oto CTRL Tobai 2-bai 3-bai Jido Bajon"
    "utf8|F2 F4 Left Right Up Down Space Enter Ctrl+Space Ctrl+Enter Alt+G /L /r /pomu"
    "ascii|F2 F4 Left Right Up Down Space Enter Ctrl+Space Ctrl+Enter Alt+G /L /r /pomu"
  )
  for c in "${checks[@]}"; do
    device=${c%%|*}
    for word in ${c#*|}; do
      grep -qF -- "$word" "$work/$name.$device" || fail "$name -T$device: no \"$word\""
    done
  done
  # An escape the device lacks shows as nothing: "( )", "the option )".
  if grep -nE '\( *\)|option +\)|menu +(,|or)' "$work/$name.ascii"; then
    fail "$name -Tascii: a name left out"
  fi
done
[ "$#" -gt 0 ] || fail "no pages given"

finish "manual pages"
