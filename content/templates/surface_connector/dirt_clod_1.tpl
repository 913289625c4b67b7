# Dirt clod: small.
anchor 1 1

fg / SOIL_SLOPE flipH
fg S SOIL
fg \ SOIL_SLOPE

foreground
/S\
SSS
end
