# Stone balcony outside a mountain room that opens to the left (mirrored for
# one opening to the right). The anchor is the room's floor in its last
# column; the slab runs out from it, carried on a corbel below.
anchor 5 1

fg B STONE_BRICK
fg < STONE_BRICK_SLOPE flipH flipV
fg r STONE_RAILING

foreground
r.....
BBBBBB
.<BBBB
...<BB
end
