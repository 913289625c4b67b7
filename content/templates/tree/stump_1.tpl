# Stump: one block.
name stump_1
anchor 0 0
base 0 1

fg L LUMBER

foreground
L
end
