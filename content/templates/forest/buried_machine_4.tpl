# Buried machine: a long flat rusted machine, barely under the ground, with
# two pylons and a railing along its top.
anchor 3 2
base 0 7

fg M RUST_MACHINE
fg R RUST_2X1
fg Y RUST_PYLON
fg r RUST_RAILING

foreground
.Y...Y.
.YrrrY.
RMMMMMR
.RRRRR.
end
