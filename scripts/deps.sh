#!/usr/bin/env bash
# Installs the Debian packages the build needs when any is missing (sourced by the scripts).
tovik_install_deps() {
    local pkgs=(cmake ninja-build g++ pkg-config libsdl2-dev libsqlite3-dev nlohmann-json3-dev libstb-dev
                libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core fonts-dosis "$@")
    local missing=()
    for p in "${pkgs[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
