# Mountain rock: a small boulder. Rocks stand on their bottom row and are
# sunk a row or two into the ground when scattered.
anchor 1 2

fg S STONE
fg / STONE_SLOPE flipH
fg \ STONE_SLOPE

foreground
/\.
SS\
SSS
end
