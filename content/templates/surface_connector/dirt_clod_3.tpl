# Dirt clod: a hump.
anchor 2 2

fg / SOIL_SLOPE flipH
fg S SOIL
fg \ SOIL_SLOPE

foreground
./S\.
/SSS\
SSSSS
end
