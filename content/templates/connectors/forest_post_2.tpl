# Forest signpost: the sign on mossy ground.
anchor 2 1

fg M MOSS
fg S SOIL

foreground
.....
SMSMS
end

element signpost 2 1
