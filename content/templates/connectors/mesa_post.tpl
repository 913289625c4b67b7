# Mesa signpost: the sign on a snow drift.
anchor 3 2

fg ( SNOW_SLOPE flipH
fg ) SNOW_SLOPE
fg G SNOW_GRASS

foreground
.......
.(GGG).
GGGGGGG
end

element signpost 3 2
