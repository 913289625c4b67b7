# Old broken wall, crumbling at one end and grown over with vine.
anchor 1 2

fg v VINE
bg W STONE_WALL_OLD
bg T STONE_WALL_TOP

foreground
v..
v..
...
end

background
T..
WT.
WWW
end
