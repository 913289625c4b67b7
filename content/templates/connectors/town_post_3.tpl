# Town signpost: the sign on a plank step.
anchor 3 2

fg ( WOOD_PLANKS_SLOPE flipH
fg ) WOOD_PLANKS_SLOPE
fg P WOOD_PLANKS
fg S SOIL

foreground
.......
.(PPP).
SSSSSSS
end

element signpost 3 2
