# A stone trough of lilacs.
anchor 1 1

fg S STONE_BRICK
fg s SOIL

foreground
...
SsS
end

plant sprite/wo/plant_mesa_lilac_1 0 0
plant sprite/wo/plant_mesa_lilac_2 1 0
plant sprite/wo/plant_mesa_leurum_1 2 0
