# Mine timber standing on a tunnel floor.

fg W WOOD_PLANKS

foreground
...W
..WW
.WWW
end
