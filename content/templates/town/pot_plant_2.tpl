# Two clay pots of grass and flowers.
anchor 1 1

fg C CLAY

foreground
..
CC
end

plant sprite/wo/plant_palus_grass_1 0 0
plant sprite/wo/plant_palus_flower_2 1 0
