# Cave tunnel entrance. The anchor is the middle of the tunnel's bore; the door gap stands on the
# floor four rows below it, open to both sides (the stamp mirrors at random). A ladder on each
# side climbs to a shelf where a tunnel dug from above the entrance comes in.
anchor 7 5

fg R STONE
fg T STONE
fg S STONE
fg X STONE
fg L STONE_SLOPE flipH flipV
fg J STONE_SLOPE flipV
fg F STONE
fg G STONE
fg H LADDER
bg w CLAY_WALL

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
