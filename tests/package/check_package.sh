#!/usr/bin/env bash
# Builds the Debian package from a build tree into a folder of its own,
# unpacks it there (nothing is installed) and checks what a player gets: the
# files, the dependencies, working programs, valid metadata, desktop entry
# and manual pages, the copyright file and changelog; then lintian, which must
# find nothing to say.
# Usage: check_package.sh CPACK BUILD_DIR VERSION HARDENED
# HARDENED is ON for the release build, whose programs are hardened as
# Debian's are; the checking builds (sanitizers) are not, and lintian's
# hardening remarks are left out for them.
set -uo pipefail
cpack=$1 build=$2 version=$3 hardened=$4
work=$build/package-test
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

if ! "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  fail "cpack"
  exit 1
fi
deb=$work/virelle_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { ls "$work" >&2; fail "no $deb"; exit 1; }

# Depends is worked out from the programs: Qt's libraries and the C library.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6; do
  [[ $depends == *"$library"* ]] || fail "Depends ($depends) does not name $library"
done
# What the programs use without linking it: Qt's French texts, the fonts.
recommends=$(dpkg-deb -f "$deb" Recommends)
for package in qt6-translations-l10n fonts-liberation; do
  [[ $recommends == *"$package"* ]] || fail "Recommends ($recommends) does not name $package"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the section is not games"

root=$work/root
dpkg-deb -x "$deb" "$root"
share=$root/usr/share
# Debian's games live in /usr/games, the tool beside the game.
for file in usr/games/virelle usr/games/virelle-engine; do
  [ -x "$root/$file" ] || fail "$file is missing or not executable"
done
for file in applications/virelle.desktop metainfo/org.virelle.virelle.metainfo.xml \
            man/man6/virelle.6.gz man/man6/virelle-engine.6.gz \
            doc/virelle/copyright doc/virelle/changelog.gz; do
  [ -f "$share/$file" ] || fail "usr/share/$file is missing"
done
grep -q '^License: GPL-3+$' "$share/doc/virelle/copyright" || fail "the copyright file names no GPL-3+"
zcat "$share/doc/virelle/changelog.gz" | head -n 1 | grep -qF "virelle ($version)" ||
  fail "the changelog's first entry is not version $version"
# The desktop entry starts a program of the package.
exec_line=$(grep '^Exec=' "$share/applications/virelle.desktop")
[ "$exec_line" = "Exec=/usr/games/virelle" ] || fail "desktop entry: $exec_line"
for size in 64 128 256; do
  icon=$share/icons/hicolor/${size}x${size}/apps/virelle.png
  # A PNG file's width and height are the 4-byte numbers at offset 16.
  dimensions=$(od -An -tx1 -j16 -N8 "$icon" 2>/dev/null | tr -d ' \n')
  [ "$dimensions" = "$(printf '%08x%08x' "$size" "$size")" ] || fail "icon $size: $dimensions"
done

perft=$("$root/usr/games/virelle-engine" perft 5)
[ "$perft" = 1396 ] || fail "the unpacked virelle-engine: perft 5 gave '$perft'"

metainfo=$(appstreamcli validate --pedantic --no-net "$share/metainfo/org.virelle.virelle.metainfo.xml" 2>&1) ||
  fail "appstreamcli validate: $metainfo"
grep -E '^[EWIP]:' <<<"$metainfo" && fail "appstreamcli has remarks"

desktop=$(desktop-file-validate "$share/applications/virelle.desktop" 2>&1) || fail "desktop-file-validate"
[ -z "$desktop" ] || fail "desktop-file-validate: $desktop"

# The pages render without a warning of man or groff.
for page in virelle virelle-engine; do
  if ! LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$share/man/man6/$page.6.gz" \
         >"$work/$page.txt" 2>"$work/$page.err"; then
    fail "man -l $page"
  fi
  [ -s "$work/$page.err" ] && fail "man -l $page: $(cat "$work/$page.err")"
  grep -q '^NAME' "$work/$page.txt" || fail "man -l $page rendered no NAME section"
done
# The tool's page names every command and option its usage names.
usage=$("$root/usr/games/virelle-engine" --help)
for word in $(grep -oE -- '--[a-z]+|^  [a-z]+' <<<"$usage" | tr -d ' ' | sort -u); do
  grep -qF -- "$word" "$work/virelle-engine.txt" || fail "the manual page of virelle-engine lacks $word"
done

# Debian's checker: no error, no warning, not even a remark.
unhardened=()
[ "$hardened" = ON ] || unhardened=(--suppress-tags hardening-no-bindnow,hardening-no-fortify-functions)
if command -v lintian >/dev/null; then
  lintian "${unhardened[@]}" --info --display-level '>=pedantic' --fail-on error,warning,info,pedantic "$deb" \
    >"$work/lintian.txt" 2>"$work/lintian.err" || fail "lintian: $(cat "$work/lintian.txt")"
  grep -E '^[EWIPX]:' "$work/lintian.txt" && fail "lintian has remarks"
else
  fail "lintian is not installed (make test installs it)"
fi

[ "$failures" -eq 0 ] || exit 1
echo "package $deb checked"
