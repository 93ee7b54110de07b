#!/bin/sh
# Draws the program's own pictures with ImageMagick: the 16x16 window icon (256 colours) and the
# still 200x200 picture beside the entry panel. Shapes only, no fonts, so every machine draws the
# same thing. Run from anywhere; it writes into resources/images/.
set -eu
cd "$(dirname "$0")/../resources/images"

# Window icon: a gold coin with a yen sign on a green ledger cover.
convert -size 16x16 xc:none \
    -fill '#2e7d5b' -stroke '#1b4d37' -strokewidth 1 -draw 'roundrectangle 0,0 15,15 3,3' \
    -fill '#f4c542' -stroke '#a87a12' -draw 'circle 7.5,7.5 7.5,1.5' \
    +antialias -stroke '#6b3f00' -strokewidth 1 -fill none \
    -draw 'line 5,4 7,7' -draw 'line 10,4 8,7' -draw 'line 7,7 8,7' -draw 'line 7,8 7,12' \
    -draw 'line 5,8 9,8' -draw 'line 5,10 9,10' \
    -colors 256 -define png:exclude-chunks=date,time,tIME PNG8:icon.png

# Picture: an open ledger with ruled pages, a pen and a stack of coins on a calm background.
convert -size 200x200 gradient:'#e8f3fb'-'#c9e2f2' \
    -fill '#9cc3de' -stroke none -draw 'roundrectangle 14,30 186,172 10,10' \
    -fill '#ffffff' -stroke '#7aa6c4' -strokewidth 2 \
    -draw 'polygon 22,40 98,48 98,164 22,156' -draw 'polygon 102,48 178,40 178,156 102,164' \
    -stroke '#b7d3e6' -strokewidth 1 \
    -draw 'line 30,62 92,68' -draw 'line 30,76 92,82' -draw 'line 30,90 92,96' \
    -draw 'line 30,104 92,110' -draw 'line 30,118 92,124' -draw 'line 30,132 92,138' \
    -draw 'line 108,68 170,62' -draw 'line 108,82 170,76' -draw 'line 108,96 170,90' \
    -draw 'line 108,110 170,104' -draw 'line 108,124 170,118' -draw 'line 108,138 170,132' \
    -stroke '#e06666' -draw 'line 40,46 40,158' -draw 'line 118,50 118,162' \
    -stroke '#2e7d5b' -strokewidth 3 \
    -draw 'line 48,72 80,75' -draw 'line 48,100 74,103' -draw 'line 126,86 160,83' \
    -stroke '#c0392b' -draw 'line 48,86 70,88' -draw 'line 126,100 152,97' -draw 'line 126,114 146,112' \
    -stroke '#54708a' -strokewidth 1 -fill '#3b5b78' -draw 'polygon 150,20 160,26 120,96 112,98 114,90' \
    -fill '#f2d6a2' -draw 'polygon 112,98 114,90 120,96' \
    -stroke '#a87a12' -strokewidth 2 -fill '#f4c542' \
    -draw 'ellipse 150,178 26,9 0,360' -draw 'ellipse 150,168 26,9 0,360' \
    -draw 'ellipse 150,158 26,9 0,360' -draw 'ellipse 150,148 26,9 0,360' \
    -stroke '#7a4f00' -strokewidth 2.5 -fill none \
    -draw 'line 142,142 150,148' -draw 'line 158,142 150,148' -draw 'line 150,148 150,156' \
    -draw 'line 144,150 156,150' \
    -colors 256 +dither GIF:picture.gif
