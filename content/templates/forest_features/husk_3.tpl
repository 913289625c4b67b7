# Husk: a large shell split open at its middle.
anchor 2 2

fg H HUSK
fg / HUSK_SLOPE flipH
fg \ HUSK_SLOPE
fg L HUSK_SLOPE flipH flipV
fg J HUSK_SLOPE flipV

foreground
./H\.
/HHH\
HH.HH
LHHHJ
.L.J.
end
