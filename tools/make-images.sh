#!/bin/sh
# Draws the interface's pictures with ImageMagick (run once; the results are
# checked in): placeholder avatars, volume masks, the download window's
# background, the split handle, and the brand's logo and icon.
set -e
cd "$(dirname "$0")/../src"
ROBOTO=/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF
IMG=images/ui
BRAND=ui/marovel
mkdir -p "$IMG" "$BRAND"

# avatar placeholder: head and shoulders on a plain square
avatar() { # out size background figure
  s=$2
  convert -size "${s}x${s}" "xc:$3" -fill "$4" \
    -draw "circle $((s/2)),$((s*38/100)) $((s/2)),$((s*19/100))" \
    -draw "ellipse $((s/2)),$((s*98/100)) $((s*34/100)),$((s*32/100)) 180,360" \
    -strip "$1"
}
avatar "$IMG/noAvatarDark.png" 314 "#3E3E42" "#6E6E73"
avatar "$IMG/noAvatarDarkSmall.png" 64 "#3E3E42" "#6E6E73"
avatar "$IMG/noAvatarLight.png" 314 "#D9D9D9" "#F7F7F9"
avatar "$IMG/noAvatarLightSmall.png" 64 "#D9D9D9" "#F7F7F9"

# volume meter masks: the panel colour with eleven rising bars cut out
mask() { # out colour
  draw=""
  i=0
  while [ $i -lt 11 ]; do
    x=$((i*5)); h=$((3 + i)); y=$((15 - h))
    draw="$draw rectangle $x,$y $((x+2)),14"
    i=$((i+1))
  done
  convert -size 55x15 "xc:$2" -alpha set -channel A -fx 1 +channel \
    \( -size 55x15 xc:white -fill black -draw "$draw" \) -alpha off -compose CopyOpacity -composite -strip "$1"
}
mask "$IMG/volumeMaskDark.png" "#2D2D30"
mask "$IMG/volumeMaskLight.png" "#F1F1F1"

convert -size 420x180 gradient:"#2D2D30-#252526" -strip "$IMG/downloaderBackground.png"

# split handle: five dots
convert -size 30x4 xc:none -fill "#8A8A8E" \
  -draw "circle 3,2 3,0.5" -draw "circle 9,2 9,0.5" -draw "circle 15,2 15,0.5" \
  -draw "circle 21,2 21,0.5" -draw "circle 27,2 27,0.5" -strip "$IMG/splitHandler.png"

# brand: the logo (drawn at twice its design size of 140 x 20) and the icon
convert -size 280x40 xc:none -font "$ROBOTO/Roboto-Bold.ttf" -pointsize 34 -fill "#E85280" \
  -gravity west -annotate +0+0 "talvora" -strip "$BRAND/logo.png"
convert -size 64x64 xc:none -fill "#E85280" -draw "roundrectangle 2,2 61,61 12,12" \
  -font "$ROBOTO/Roboto-Bold.ttf" -pointsize 44 -fill white -gravity center -annotate +0+1 "t" \
  -strip "$BRAND/icon.png"
