# Grave: a low mound, the stone at its head on a brick.
anchor 2 2

fg / SOIL_SLOPE flipH
fg B STONE_BRICK
fg S SOIL
fg \ SOIL_SLOPE

foreground
.....
.....
B/SS\
end

element tombstone 0 1
