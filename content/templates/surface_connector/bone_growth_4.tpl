# Bone growth: tusks.
anchor 3 4

fg B BONE
fg K BONE_SKULLS
fg s BONE_SPINE

foreground
s.....s
s.....s
.s...s.
.B...B.
BBBKBBB
end
