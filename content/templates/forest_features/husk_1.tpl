# Husk: a round shell stuck in a cave; stamped round an open cell beside the
# wall, it fills only open cells, so the wall keeps its blocks.
anchor 1 1

fg H HUSK
fg / HUSK_SLOPE flipH
fg \ HUSK_SLOPE
fg L HUSK_SLOPE flipH flipV
fg J HUSK_SLOPE flipV

foreground
/H\
HHH
LHJ
end
