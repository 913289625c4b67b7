# Small mine timber on a tunnel floor.

fg W WOOD_PLANKS

foreground
WW
end
