#!/usr/bin/env bash
# Paints the sample game's update-screen pictures into sample/autoupdate/ with ImageMagick
# (Debian package "imagemagick"). The results are committed; run this only to change them.
#
# bg.jpg is 720 x 1280 with a progress track painted where the update scene lays its pill:
# left at 12.5 % of the width, 75.56 % of the width long, bottom at 6.95 % of the height from the
# bottom edge and 1.77 % of the height tall (x 90..634, y 1168..1191 from the top).
# loadingbar.png is the pill (rounded ends, nine-sliced by the scene), alert_bg.png the alert
# panel (nine-sliced at its middle third), alert_btn*.png the alert button, normal and pressed.
set -euo pipefail

command -v convert >/dev/null || { echo "needs ImageMagick: apt-get install imagemagick" >&2; exit 1; }

out="$(cd "$(dirname "$0")/.." && pwd)/sample/autoupdate"
mkdir -p "$out"
bold=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
# No time stamps or other metadata: the same script gives the same files.
png=(-strip -define png:exclude-chunks=date,time)

# Background: a dusk sky, a moon, hills, the game's name and the painted track with its frame.
convert -size 720x1280 gradient:'#1b2452'-'#c86a5a' \
  -fill '#fff3c8' -draw 'circle 540,300 540,370' \
  -fill '#2c1f3a' -draw 'ellipse 160,1150 420,260 0,360' \
  -fill '#231830' -draw 'ellipse 600,1180 400,240 0,360' \
  -font "$bold" -pointsize 110 -fill '#ffe9a8' -stroke '#5a2d12' -strokewidth 4 \
  -gravity north -annotate +0+520 'ZANT' \
  -gravity northwest -stroke none \
  -fill 'rgba(0,0,0,0.45)' -draw 'roundrectangle 82,1160 642,1199 19,19' \
  -fill none -stroke '#e8c37a' -strokewidth 3 -draw 'roundrectangle 86,1164 638,1195 15,15' \
  -stroke none -fill '#20140c' -draw 'roundrectangle 90,1168 634,1191 11,11' \
  -strip -quality 78 -sampling-factor 4:2:0 "$out/bg.jpg"

# Pill: 64 x 32, ends of radius 16, a light band on top.
convert -size 64x32 xc:none \
  -fill '#5fd77d' -draw 'roundrectangle 0,0 63,31 15.5,15.5' \
  -fill 'rgba(255,255,255,0.35)' -draw 'roundrectangle 8,4 55,11 3.5,3.5' \
  "${png[@]}" "PNG32:$out/loadingbar.png"

# Alert panel: parchment with a brown border, corners inside the 40-pixel caps.
convert -size 120x120 xc:none \
  -fill '#f6e7c1' -stroke '#8a5a2b' -strokewidth 6 -draw 'roundrectangle 3,3 116,116 24,24' \
  -fill none -stroke '#d9bf8a' -strokewidth 2 -draw 'roundrectangle 11,11 108,108 17,17' \
  "${png[@]}" "PNG32:$out/alert_bg.png"

# Alert button, 200 x 64: orange, and darker with the light band lower while pressed.
button() {
  convert -size 200x64 xc:none \
    -fill "$2" -stroke '#7a4a10' -strokewidth 4 -draw 'roundrectangle 2,2 197,61 18,18' \
    -stroke none -fill 'rgba(255,255,255,0.3)' -draw "roundrectangle 14,$3 185,$(($3 + 10)) 5,5" \
    "${png[@]}" "PNG32:$out/$1"
}
button alert_btn.png '#f0a030' 8
button alert_btn_down.png '#c87818' 14

ls -l "$out"
