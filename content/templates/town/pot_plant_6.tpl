# A bush in a brick tub.
anchor 0 1

fg B RED_BRICK

foreground
.
B
end

plant sprite/wo/plant_palus_bush_1 0 0
