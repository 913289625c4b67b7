# Dirt clod: flat and wide.
anchor 2 1

fg / SOIL_SLOPE flipH
fg S SOIL
fg \ SOIL_SLOPE

foreground
/SS\
SSSS
end
