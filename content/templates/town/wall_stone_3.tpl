# Wall end: a capped pillar beside a lower run of wall.
anchor 1 3

bg W STONE_WALL
bg T STONE_WALL_TOP
bg C STONE_WALL_TOP_CORNER

foreground
...
...
...
...
end

background
C..
WT.
WWT
WWW
end
