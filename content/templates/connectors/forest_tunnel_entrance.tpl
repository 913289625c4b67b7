# Forest tunnel entrance. The anchor is the middle of the tunnel's bore; the door gap stands on the
# floor four rows below it, open to both sides (the stamp mirrors at random). A ladder on each
# side climbs to a shelf where a tunnel dug from above the entrance comes in.
anchor 7 5

fg R SOIL
fg h HANGING_MOSS
fg T WOOD_PLANKS
fg S SOIL
fg X WOOD_PLANKS
fg L WOOD_PLANKS_SLOPE flipH flipV
fg J WOOD_PLANKS_SLOPE flipV
fg F MOSS
fg G SOIL
fg H LADDER_MOSS
bg w MOSS_WALL

foreground
RRRRRRRRRRRRRRR
hhh.H.....H.hhh
....H.....H....
....H.....H....
TTTTH.....HTTTT
SSSSH.LXJ.HSSSS
....H.....H....
....H.....H....
....H.....H....
....H.....H....
FFFFFFFFFFFFFFF
GGGGGGGGGGGGGGG
end

background
wwwwwwwwwwwwwww
wwwwwwwwwwwwwww
wwwwwwwwwwwwwww
wwwwwwwwwwwwwww
wwwwwwwwwwwwwww
wwwwwwwwwwwwwww
wwwwwwwwwwwwwww
wwwwwwwwwwwwwww
wwwwwwwwwwwwwww
wwwwwwwwwwwwwww
wwwwwwwwwwwwwww
wwwwwwwwwwwwwww
end

element door 7 2
