# Forest signpost: the sign on a mound of earth.
anchor 3 2

fg ( SOIL_SLOPE flipH
fg ) SOIL_SLOPE
fg S SOIL

foreground
.......
.(SSS).
SSSSSSS
end

element signpost 3 2
