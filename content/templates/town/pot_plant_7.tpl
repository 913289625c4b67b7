# Three clay pots in a row, one of them empty.
anchor 1 1

fg C CLAY

foreground
...
CCC
end

plant sprite/wo/plant_palus_flower_1 0 0
plant sprite/wo/plant_palus_flower_2 2 0
