# A brick trough of soil with a fern.
anchor 1 1

fg B RED_BRICK
fg s SOIL

foreground
...
BsB
end

plant sprite/wo/plant_palus_fern_1 1 0
