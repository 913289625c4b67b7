# Buried machine: a brass wheel half sunk into the ground on its brass
# housing.
anchor 2 3
base 0 5

fg B BRASS
fg D BRASS_DISC
fg X BRASS_2X2

foreground
.BDB.
BD.DB
BD.DB
XXXXX
.XXX.
end
