# Sourced by ./run and ./test: installs the Debian packages the build needs when they are
# missing (as root), or says which ones to install.

TB_PACKAGES="g++ cmake ninja-build python3 libglm-dev libgtest-dev libgmock-dev libbenchmark-dev"
# The desktop window and its test: SDL2 (it brings the GL headers), stb for PNGs, the virtual
# X server the screenshot test runs under, Mesa's software renderer, the renderer's UI font and
# fonttools, whose pyftsubset cuts the font down to the characters the game shows.
TB_PACKAGES="$TB_PACKAGES libsdl2-dev libstb-dev xvfb xauth libgl1-mesa-dri fonts-dejavu-core fonttools"

# The sanitizer build (./test --preset asan) is built with clang, whose libFuzzer runtime the
# fuzz targets link; zlib gives them the store's checksum.
TB_FUZZ_PACKAGES="clang libclang-rt-dev zlib1g-dev"
# The web build and its browser checks (./run --web, ./test): Debian's emscripten (its tools
# run on Node), zlib for the icons' PNGs, and chromium for the checks. Node and npm come with
# Debian's nodejs and npm unless another Node is on PATH.
TB_WEB_PACKAGES="emscripten zlib1g-dev"
TB_WEB_TEST_PACKAGES="emscripten zlib1g-dev chromium"
tb_node_packages() {
    command -v node >/dev/null 2>&1 || echo -n " nodejs"
    command -v npm >/dev/null 2>&1 || echo -n " npm"
}

tb_missing_packages() {
    local missing="" p
    for p in $TB_PACKAGES "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
    done
    echo "$missing"
}

tb_setup() {
    local missing
    missing=$(tb_missing_packages "$@")
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Turnbuckle needs these Debian packages:$missing" >&2
        echo "Install them as root, then run this again:" >&2
        echo "    su -c 'apt-get update && apt-get install -y$missing'" >&2
        echo "(or the same with sudo where sudo is set up)" >&2
        return 1
    fi
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    echo "Reading the package lists (apt-get update)..."
    apt-get update -q || { echo "apt-get update failed; check the network or the package sources" >&2; return 1; }
    echo "Downloading and installing the packages (this takes a minute or two on a fresh machine)..."
    # apt-get's own progress lines, without its long lists of what it unpacks and sets up.
    # shellcheck disable=SC2086
    apt-get install -y -q $missing |
        grep --line-buffered -E '^(Get:|Fetched|Need to get|[0-9]+ upgraded|E:)' || true
    missing=$(tb_missing_packages "$@")
    if [ -n "$missing" ]; then
        echo "apt-get install failed for:$missing" >&2
        return 1
    fi
    echo "Installed."
}

# Installs what the web build needs besides the base packages (./run --web), or names all
# that is missing at once.
tb_setup_web() {
    # shellcheck disable=SC2046
    tb_setup $TB_WEB_PACKAGES $(tb_node_packages)
}

# What ./test needs for a preset ("default" or "asan") and whether the browser checks run
# (1 or 0): every missing package, base and extra, named in one message.
tb_setup_test() {
    local preset="$1" web="$2" extra=""
    [ "$preset" = asan ] && extra="$TB_FUZZ_PACKAGES"
    [ "$preset" = default ] && [ "$web" = 1 ] && extra="$TB_WEB_TEST_PACKAGES$(tb_node_packages)"
    # shellcheck disable=SC2086
    tb_setup $extra && return 0
    [ "$preset" = default ] && [ "$web" = 1 ] &&
        echo "(./test --no-web leaves out the browser checks and emscripten, chromium, nodejs and npm)" >&2
    return 1
}
