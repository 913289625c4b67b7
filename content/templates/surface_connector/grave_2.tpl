# Grave: a short mound behind a brick footing.
anchor 2 2

fg B STONE_BRICK
fg S SOIL
fg \ SOIL_SLOPE

foreground
....
....
BSS\
end

element tombstone 0 1
