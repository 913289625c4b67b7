# Small ironoak growing out of a cliff on its right (mirrored for one on its left). Its foot, the anchor, is the open cell against the rock; it leans away from the rock and keeps to the anchor's side.
anchor 4 6
base 4 1

fg L IRONOAK_LUMBER
fg * IRONOAK_LEAVES
fg / IRONOAK_LEAVES_SLOPE flipH
fg \ IRONOAK_LEAVES_SLOPE
fg < IRONOAK_LEAVES_SLOPE flipH flipV
fg > IRONOAK_LEAVES_SLOPE flipV

foreground
/**\.
*****
<***>
.<L>.
..LL.
...LL
....L
end
