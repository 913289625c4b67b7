# Husk: a long shell lying on its side.
anchor 1 1

fg H HUSK
fg / HUSK_SLOPE flipH
fg \ HUSK_SLOPE
fg L HUSK_SLOPE flipH flipV
fg J HUSK_SLOPE flipV

foreground
/HH\.
HHHHH
LHHJ.
end
