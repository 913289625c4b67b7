# Ruined stone tunnel entrance. The anchor is the middle of the tunnel's bore; the door gap stands on the
# floor four rows below it, open to both sides (the stamp mirrors at random). A ladder on each
# side climbs to a shelf where a tunnel dug from above the entrance comes in.
anchor 7 5

fg R GRAYSTONE_ARCH
fg T GRAYSTONE_FLOOR
fg S GRAYSTONE
fg X GRAYSTONE_DECORATIVE
fg L GRAYSTONE_ARCH_SLOPE flipH flipV
fg J GRAYSTONE_ARCH_SLOPE flipV
fg F GRAYSTONE_FLOOR
fg G GRAYSTONE
fg H LADDER_STONE
bg w STONE_WALL_OLD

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
