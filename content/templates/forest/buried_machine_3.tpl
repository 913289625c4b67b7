# Buried machine: a tilted rusted housing, one corner in the air, its nozzle
# pointing up.
anchor 1 3
base 0 4

fg R RUST_2X1
fg K RUST_CORNER
fg C RUST_CHUNK

foreground
....
...K
..CR
RRRR
RRRC
.RR.
end

object wo/brass_nozzle 3 0 0 -1
