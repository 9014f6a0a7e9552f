#!/bin/sh
# Installs the Debian packages that building and testing need. Idempotent:
# when everything is present it only checks and returns.
set -eu

PACKAGES="
  build-essential cmake ninja-build pkg-config
  libwebkit2gtk-4.1-dev libgtk-3-dev libbrotli-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev clang libclang-rt-14-dev clang-format
  xvfb xauth libgl1-mesa-dri openbox webkit2gtk-driver imagemagick xdotool x11-utils sqlite3
  chromium fonts-dejavu-core fonts-liberation
  webp
  postgresql postgresql-contrib
  nodejs npm
"

# One query for all of them: this runs before every build.
installed=" $(dpkg-query -W -f='${Package} ${Status}\n' $PACKAGES 2>/dev/null | awk '/ ok installed$/ { printf "%s ", $1 }')"
missing=""
for p in $PACKAGES; do
  case "$installed" in
  *" $p "*) ;;
  *) missing="$missing $p" ;;
  esac
done

# Node and npm may come from elsewhere than Debian; accept any that runs.
if command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1; then
  missing=$(echo "$missing" | tr ' ' '\n' | grep -vx -e nodejs -e npm | tr '\n' ' ')
fi
missing=$(echo $missing)

if [ -z "$missing" ]; then
  exit 0
fi

if [ "$(id -u)" != 0 ]; then
  echo "Missing system packages. Install them as root with:" >&2
  echo "  apt-get install -y --no-install-recommends $missing" >&2
  exit 1
fi

echo "Installing system packages: $missing"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q </dev/null
apt-get install -y -q --no-install-recommends $missing </dev/null
