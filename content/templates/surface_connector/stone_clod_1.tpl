# Stone clod: small.
anchor 1 1

fg / STONE_SLOPE flipH
fg S STONE
fg \ STONE_SLOPE

foreground
/S\
SSS
end
