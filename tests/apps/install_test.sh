#!/bin/bash
# The installed tree and the Debian package, checked as a packager would:
#   install_test.sh install BUILD_DIR GUI   cmake --install into a temporary prefix
#   install_test.sh package BUILD_DIR GUI   cpack -G DEB into a temporary folder, then dpkg-deb
# GUI is 1 when the Qt front end is built. Exit 77 skips (a tool is missing).
set -u
mode=$1 build=$2 gui=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

expected_files=(bin/px3 lib/px3/px3-serialport.so share/man/man1/px3.1.gz share/doc/px3-editor/cli.md)
if [ "$gui" = 1 ]; then
    expected_files+=(bin/px3-editor bin/px3-print share/applications/px3-editor.desktop
                     share/icons/hicolor/scalable/apps/px3-editor.svg share/mime/packages/px3-editor.xml
                     share/man/man1/px3-editor.1.gz)
fi

# Every command `px3 --help` lists has an entry in the man page and every
# entry names a command; every option of every command is in the page.
check_man_page() {
    local px3=$1 page=$2
    local text commands entries
    text=$(zcat "$page" | sed 's/\\-/-/g')
    commands=$("$px3" --help | sed -n '/^commands:/,/^$/p' | awk 'NR > 1 && NF {print $1}' | sort)
    entries=$(printf '%s\n' "$text" | sed -n '/^\.SH COMMANDS/,/^\.SH /p' | awk '/^\.TP/ {getline; print}' \
              | sed -n 's/^\\fB\([a-z-]*\)\\fR.*/\1/p' | sort)
    # The page documents the whole tool; a build without the Qt front end has
    # no `print` (it runs the print companion).
    [ "$gui" = 1 ] || entries=$(grep -vx print <<<"$entries")
    [ -n "$commands" ] || fail "px3 --help lists no commands"
    [ "$commands" = "$entries" ] || fail "man page commands differ from px3 --help: $(diff <(echo "$commands") <(echo "$entries") | grep '^[<>]' | tr '\n' ' ')"
    for c in $commands; do
        for option in $("$px3" "$c" --help | sed -n '/^options:/,/^$/p' | grep -o -- '--[a-z-]*'); do
            grep -q -- "$option" <<<"$text" || fail "man page lacks $c $option"
        done
    done
    # groff reports malformed requests and unknown escapes.
    if command -v groff >/dev/null; then
        local warnings
        warnings=$(zcat "$page" | groff -man -ww -z 2>&1)
        [ -z "$warnings" ] || fail "groff: $warnings"
    fi
}

check_tree() {
    local root=$1
    for f in "${expected_files[@]}"; do
        [ -f "$root/$f" ] || fail "missing $f"
    done
    for p in px3 px3-editor px3-print; do
        [ -f "$root/bin/$p" ] && { [ -x "$root/bin/$p" ] || fail "bin/$p is not executable"; }
    done
    check_man_page "$root/bin/px3" "$root/share/man/man1/px3.1.gz"
    # The installed px3 works where it lies.
    "$root/bin/px3" new -o "$tmp/w.ldr" && "$root/bin/px3" set "$tmp/w.ldr" 'timers[0].tA=12.5' \
        && [ "$("$root/bin/px3" get "$tmp/w.ldr" 'timers[0].tA')" = "012.5" ] || fail "installed px3 does not run"
    [ "$gui" = 1 ] || return
    local desktop=$root/share/applications/px3-editor.desktop
    grep -qx 'Exec=px3-editor %f' "$desktop" || fail "desktop entry does not open a file"
    grep -qx 'Icon=px3-editor' "$desktop" || fail "desktop entry names another icon"
    grep -qx 'MimeType=application/x-px3-work;' "$desktop" || fail "desktop entry lacks the work file type"
    if command -v desktop-file-validate >/dev/null; then
        desktop-file-validate "$desktop" || fail "desktop-file-validate"
    fi
    if command -v xmllint >/dev/null; then
        xmllint --noout "$root/share/icons/hicolor/scalable/apps/px3-editor.svg" || fail "icon is not well-formed"
    fi
    # The MIME database built from the package file knows .ldr.
    if command -v update-mime-database >/dev/null; then
        cp -r "$root/share/mime" "$tmp/mime"
        update-mime-database "$tmp/mime" >/dev/null 2>&1 || fail "update-mime-database"
        grep -q '^application/x-px3-work:\*\.ldr$' "$tmp/mime/globs" || fail "*.ldr is not application/x-px3-work"
    fi
    # px3 print finds px3-print beside it.
    "$root/bin/px3" print "$tmp/w.ldr" -o "$tmp/w.pdf" --sections 2 >/dev/null 2>&1 && head -c 5 "$tmp/w.pdf" | grep -q '%PDF-' \
        || fail "installed px3 print"
}

case $mode in
install)
    cmake --install "$build" --prefix "$tmp/prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
    check_tree "$tmp/prefix"
    ;;
package)
    command -v cpack >/dev/null && command -v dpkg-deb >/dev/null || { echo "SKIP: no cpack or dpkg-deb"; exit 77; }
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/deb" >/dev/null || { echo "FAIL: cpack"; exit 1; }
    deb=$(ls "$tmp"/deb/*.deb 2>/dev/null | head -1)
    [ -n "$deb" ] || { echo "FAIL: no .deb"; exit 1; }
    [ "$(dpkg-deb -f "$deb" Package)" = px3-editor ] || fail "package name"
    listed=$(dpkg-deb -c "$deb" | awk '{print $6}')
    for f in "${expected_files[@]}"; do
        grep -qx "./usr/$f" <<<"$listed" || fail "package lacks /usr/$f"
    done
    depends=$(dpkg-deb -f "$deb" Depends)
    needed=(libc6 libstdc++6)
    [ "$gui" = 1 ] && needed+=(libqt6widgets6 libqt6printsupport6 libqt6serialport6 qt6-qpa-plugins)
    for d in "${needed[@]}"; do
        grep -q "\b$d\b" <<<"$depends" || fail "Depends lacks $d: $depends"
    done
    # The unpacked package is an installed tree like any other.
    dpkg-deb -x "$deb" "$tmp/root"
    check_tree "$tmp/root/usr"
    ;;
*)
    echo "usage: install_test.sh install|package BUILD_DIR GUI"
    exit 2
    ;;
esac
[ "$failures" = 0 ] && echo "OK" || exit 1
