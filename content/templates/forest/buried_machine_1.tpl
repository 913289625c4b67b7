# Buried machine: the top of an old rusted engine sticking out of the
# ground, a pylon and a pipe on it. The anchor row is the ground's top row;
# the two rows below it sit in the ground.
anchor 2 2
base 0 5

fg M RUST_MACHINE
fg R RUST_2X1
fg C RUST_CHUNK
fg Y RUST_PYLON
fg p RUST_PIPE

foreground
.Y.p.
.YCC.
RMMMR
RMMMR
.RRR.
end
