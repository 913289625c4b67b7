# Forest signpost: the sign between two stumps.
anchor 3 2

fg L LUMBER
fg S SOIL

foreground
.......
L.....L
SSSSSSS
end

element signpost 3 1
