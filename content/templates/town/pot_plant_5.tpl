# A clay pot of leurum beside a potted plant.
anchor 0 1

fg C CLAY

foreground
..
C.
end

plant sprite/wo/plant_mesa_leurum_2 0 0
object wo/jar_plant 1 1
