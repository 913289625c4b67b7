# Planters with nothing under them but the street.
anchor 0 0


foreground
..
end

object wo/planter 0 0
object wo/jar_plant 1 0
