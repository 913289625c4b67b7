# Volcanic tunnel entrance. The anchor is the middle of the tunnel's bore; the door gap stands on the
# floor four rows below it, open to both sides (the stamp mirrors at random). A ladder on each
# side climbs to a shelf where a tunnel dug from above the entrance comes in.
anchor 7 5

fg R VULCANITE
fg T BASALT
fg S VULCANITE
fg X OBSIDIAN
fg L OBSIDIAN_SLOPE flipH flipV
fg J OBSIDIAN_SLOPE flipV
fg F BASALT
fg G VULCANITE
fg H LADDER_IRON
bg w VOLCANIC_ROCK_WALL

foreground
RRRRRRRRRRRRRRR
....H.....H....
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
