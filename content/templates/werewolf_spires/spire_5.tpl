# Werewolf spire: a stubby crag of stone with a granite crown and skulls.
anchor 2 8
base 0 5

fg G GRANITE
fg S STONE
fg K BONE_SKULLS
fg / STONE_SLOPE flipH
fg \ STONE_SLOPE

foreground
..G..
.GGG.
.GKG.
.SSS.
SSSS\
SSSSS
SSKSS
SSSSS
SSSSS
end

object wo/skull_pike 0 3
