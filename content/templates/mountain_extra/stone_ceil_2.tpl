# Long stone lintel with a hanging lamp under its outer end.
anchor 5 1

fg B STONE_BRICK
fg / STONE_BRICK_SLOPE flipH

foreground
..../B
BBBBBB
......
end

object wo/hanging_lamp 1 2
