# Bone growth: a spine curling up.
anchor 1 4

fg B BONE
fg s BONE_SPINE

foreground
..s
.s.
s..
B..
BB.
end
