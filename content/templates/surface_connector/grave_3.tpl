# Grave: a mound with the stone at its right end, a railing at the foot.
anchor 3 2

fg / SOIL_SLOPE flipH
fg B STONE_BRICK
fg S SOIL
fg \ SOIL_SLOPE
fg r STONE_RAILING

foreground
......
......
r/SS\B
end

element tombstone 5 1
