# Mine timber on a tunnel floor; the bottom row is laid into the floor.

fg W WOOD_PLANKS

foreground
..W
.WW
WWW
end
