# Free-standing sarcophagus on the tomb floor.
anchor 1 1
base 0 3

fg / STONE_BRICK_SLOPE flipH
fg \ STONE_BRICK_SLOPE
fg D GRAYSTONE_DECORATIVE
fg B GRAYSTONE_BIG_1

foreground
/D\
BBB
end
