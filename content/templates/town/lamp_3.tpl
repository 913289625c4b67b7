# Street lamp on a low plinth with sloped sides a walker steps over.
anchor 1 2

fg S STONE_BRICK
fg / STONE_BRICK_SLOPE flipH
fg \ STONE_BRICK_SLOPE
fg P STONE_FLOOR

foreground
...
/S\
PPP
end

object wo/lamppost 1 0
