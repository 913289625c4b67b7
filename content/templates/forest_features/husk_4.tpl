# Husk: a tall narrow shell standing upright.
anchor 0 2

fg H HUSK
fg / HUSK_SLOPE flipH
fg \ HUSK_SLOPE
fg L HUSK_SLOPE flipH flipV
fg J HUSK_SLOPE flipV

foreground
/\
HH
HH
HH
LJ
end
