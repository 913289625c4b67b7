# Bone growth: a rib cage.
anchor 2 3

fg B BONE
fg K BONE_SKULLS
fg s BONE_SPINE

foreground
s...s
s...s
.s.s.
BBKBB
end
