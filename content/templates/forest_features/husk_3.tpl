# Husk: a large split shell, a dried husk hanging from its underside.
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

object wo/husk_hanger 2 4
