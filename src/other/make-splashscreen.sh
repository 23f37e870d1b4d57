#!/bin/sh
# Draws the brand's splash picture with ImageMagick (run once; the result is
# checked in as ui/marovel/splashscreen.png): the word mark on a rounded
# panel with a row of dots, transparent round it.
set -e
cd "$(dirname "$0")/.."
ROBOTO=/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF
# the real ImageMagick, not a stand-in earlier in PATH
CONVERT=/usr/bin/convert-im6.q16
[ -x "$CONVERT" ] || CONVERT=convert
"$CONVERT" -size 420x220 xc:none \
  -fill "#252526" -stroke "#444444" -strokewidth 2 -draw "roundrectangle 1,1 418,218 18,18" \
  -stroke none -font "$ROBOTO/Roboto-Bold.ttf" -pointsize 64 -fill "#E85280" \
  -gravity center -annotate +0-18 "talvora" \
  -fill "#E85280" -draw "circle 170,160 170,154" \
  -fill "#B8416A" -draw "circle 195,160 195,154" \
  -fill "#8A3252" -draw "circle 220,160 220,154" \
  -fill "#5C233A" -draw "circle 245,160 245,154" \
  -strip ui/marovel/splashscreen.png
