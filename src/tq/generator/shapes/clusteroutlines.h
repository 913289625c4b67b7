#pragma once
// Outlines of the marked clusters of a coarse plan grid. Each 4-connected
// cluster is walked along its cell edges into a closed loop of vertices;
// ExtractClusterOutlines then shapes the corners the plan asks for, scales
// the loop to blocks, roughens and smooths it.
//
// The grid is y-up; cell (x, y) spans the vertices (x, y) to (x + 1, y + 1).

#include <cstdint>
#include <vector>

#include "tq/common/polygonloop.h"
#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"

namespace tq {

class Random;

// The boundary edges leaving one vertex of a cluster's edge grid.
struct OutlineEdges {
  std::uint8_t bottom = 0;  // the edge to the vertex at +x
  std::uint8_t left = 0;    // the edge to the vertex at +y
};

// A vertex of an outline and the heading on which the walk reached it.
struct OutlineVertex {
  int x = 0;
  int y = 0;
  int dx = 0;
  int dy = 0;
  friend bool operator==(const OutlineVertex&, const OutlineVertex&) = default;
};

// One outline per cluster of non-zero cells, the outer boundary only, walked
// counter-clockwise from the lower-left corner of the cluster's leftmost
// column. Clusters come in the order they are found from the last marked
// cell (columns outermost) backwards. Touching at a corner does not join
// two cells.
std::vector<std::vector<OutlineVertex>> TraceClusterOutlines(Array2D<int> marks);

// An outline loop in block units; flag is 1 for the loops of the plan's
// secondary set and 0 for the main set's.
struct ClusterOutline {
  PolygonLoop loop;
  int flag = 0;
};

// The main set's clusters (flag1) as roughened, smoothed loops, then the
// secondary set's (flag2) as exact scaled outlines. The low byte of a cell's
// value holds corner flags that reshape a vertex where that cell is the only
// marked one of the four around it: 1 takes the next vertex instead (cell
// below right), 2 drops the vertex (below left), 4 and 8 move it into the
// cell by a random amount (above right, above left; two draws each).
std::vector<ClusterOutline> ExtractClusterOutlines(const Array2D<TerrainCell>& plan, int scale, Random& random,
                                                   double roughness, double displacement);

}  // namespace tq
