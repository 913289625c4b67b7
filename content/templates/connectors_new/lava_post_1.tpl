# Lava signpost: the sign on a vulcanite hump.
anchor 3 2

fg ( VULCANITE_SLOPE flipH
fg ) VULCANITE_SLOPE
fg V VULCANITE

foreground
.......
.(VVV).
VVVVVVV
end

element signpost 3 2
