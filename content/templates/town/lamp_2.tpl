# Street lamp beside a planter, on a paved strip.
anchor 1 1

fg P STONE_FLOOR

foreground
....
PPPP
end

object wo/lamppost 1 0
object wo/planter 3 0
