# Dirt clod: a lopsided lump.
anchor 2 2

fg / SOIL_SLOPE flipH
fg S SOIL
fg \ SOIL_SLOPE

foreground
.S\.
/SSS
SSSS
end
