# Bone growth: two horns.
anchor 2 4

fg B BONE
fg K BONE_SKULLS
fg s BONE_SPINE

foreground
s...
s..s
.s.s
BKBs
BBBB
end
