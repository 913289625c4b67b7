# Short overhang of roof tiles with its eaves on a beam.
anchor 3 1

fg R STONE_ROOF_TILES
fg / STONE_ROOF_TILES_SLOPE flipH
fg E STONE_ROOF_TILES_EAVES

foreground
../R
ERRR
end
