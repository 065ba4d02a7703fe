#!/usr/bin/env bash
# ./test's set-up as a user who is not root on a machine missing packages: one message must
# name every missing package (base, web and the browser checks' alike), so one install as root
# is enough. dpkg-query and id are stubbed; node and npm are off PATH.
#   setup_names_packages.sh <source folder>
set -u
source_dir="$1"
stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT
mkdir "$stubs/bin"
for tool in grep cat; do
    ln -s "$(command -v "$tool")" "$stubs/bin/$tool"
done
# Installed: the packages listed in $stubs/installed, one a line.
cat >"$stubs/bin/dpkg-query" <<STUB
#!/bin/sh
for last; do :; done
grep -qx "\$last" "$stubs/installed" && echo "install ok installed" && exit 0
exit 1
STUB
printf '#!/bin/sh\necho 1000\n' >"$stubs/bin/id"
chmod +x "$stubs/bin/dpkg-query" "$stubs/bin/id"

failed=0
# preset, browser checks, installed packages, packages the message must name, ones it must not
check() {
    local preset="$1" web="$2" installed="$3" named="$4" unnamed="$5" out status p
    tr ' ' '\n' <<<"$installed" >"$stubs/installed"
    out=$(PATH="$stubs/bin" "$BASH" -c '. "$1/tools/setup.sh"; tb_setup_test "$2" "$3"' _ "$source_dir" "$preset" "$web" 2>&1)
    status=$?
    local case="$preset web=$web installed=[${installed:-none}]"
    if [ -z "$named" ]; then
        [ "$status" -eq 0 ] && [ -z "$out" ] || { echo "FAIL $case: expected nothing to do, got ($status): $out"; failed=1; }
        return
    fi
    [ "$status" -ne 0 ] || { echo "FAIL $case: set-up went on with packages missing"; failed=1; }
    [ "$(grep -c 'needs these' <<<"$out")" -eq 1 ] || { echo "FAIL $case: not one message: $out"; failed=1; }
    # The words of the message's line and of its install command.
    local said install
    said=$(grep 'needs these Debian packages' <<<"$out" | tr " '" '\n\n')
    install=$(grep 'apt-get install' <<<"$out" | tr " '" '\n\n')
    for p in $named; do
        grep -qxF -- "$p" <<<"$said" || { echo "FAIL $case: '$p' is not named: $out"; failed=1; }
        grep -qxF -- "$p" <<<"$install" || { echo "FAIL $case: '$p' is not in the install command: $out"; failed=1; }
    done
    for p in $unnamed; do
        grep -qxF -- "$p" <<<"$said" && { echo "FAIL $case: '$p' is named but not needed: $out"; failed=1; }
    done
}

base=$(. "$source_dir/tools/setup.sh"; echo "$TB_PACKAGES")
check default 1 "" "g++ cmake libsdl2-dev fonttools emscripten chromium nodejs npm" "clang"
check default 1 "$base" "emscripten zlib1g-dev chromium nodejs npm" "g++ cmake"
check default 1 "$base emscripten" "chromium nodejs npm" "emscripten g++"
check default 0 "" "g++ libsdl2-dev" "emscripten chromium nodejs"
check asan 1 "$base" "clang libclang-rt-dev zlib1g-dev" "emscripten chromium g++"
check default 0 "$base" "" ""
exit "$failed"
