# Rock hanging from a tunnel roof; the top row meets the ceiling.
anchor 1 0

fg g STONE
fg b STONE_SLOPE flipV

foreground
gg
gb
g.
end
