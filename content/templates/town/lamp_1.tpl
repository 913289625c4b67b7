# Street lamp on a paving stone. The anchor is the post's foot in the
# ground's top row, which the paving replaces; the post stands on it.
anchor 1 1

fg P STONE_FLOOR

foreground
...
.P.
end

object wo/lamppost 1 0
