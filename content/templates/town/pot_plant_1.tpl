# A clay pot with a flower, standing on the first open row above the ground.
anchor 0 1

fg C CLAY

foreground
.
C
end

plant sprite/wo/plant_palus_flower_1 0 0
