#!/bin/sh
# Renders the desktop icon at the sizes the menus ask for from the drawn packaging/icons/orvandel.svg
# (rsvg-convert, Debian package librsvg2-bin). The PNGs are committed; run this after changing
# the drawing. Run from anywhere.
set -eu
cd "$(dirname "$0")/../packaging/icons"
for size in 16 32 48 128 256; do
    mkdir -p "${size}x${size}"
    rsvg-convert --width "$size" --height "$size" --keep-aspect-ratio orvandel.svg -o "${size}x${size}/orvandel.png"
done

# The documentation's picture of the menu entry: the 48 px icon above the entry's Chinese name.
# Needs ImageMagick and fonts-noto-cjk.
font=$(fc-match -f '%{file}' 'Noto Sans CJK SC')
convert -size 168x96 xc:'#f3f5f7' \
    -fill '#dfe8f0' -stroke '#b8c9d8' -draw 'roundrectangle 4,4 163,91 8,8' \
    48x48/orvandel.png -geometry +60+10 -composite \
    -font "$font" -pointsize 14 -fill '#222222' -stroke none -gravity north -annotate +0+64 'Orvandel 记账本' \
    -define png:exclude-chunks=date,time,tIME ../../docs/menu-icon-48.png
