#pragma once
// The short-lived shapes that the physics queries and tests leave in the
// renderer's debug view while its physics switch is on: strokes along a
// tested segment, squares at a point, outlines of an entity's bounds and
// polygons at a body. Positions are world blocks (y up); the shapes are built
// for the renderer's view space, whose y runs down.

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

class b2PolygonShape;
struct b2Vec2;

namespace tq {

class Renderer;
struct Physics;

// The renderer while its physics debug view is on, else null.
Renderer* PhysicsDebugRenderer();

// A thin triangle from the start (0.1 wide across the segment) to its apex
// at the end; nothing for a segment of no length.
void SpawnDebugStroke(Renderer& renderer, sf::Vector2f start, sf::Vector2f end, sf::Color colour, float lifetime);
// A filled square of the side centred on the point.
void SpawnDebugSquare(Renderer& renderer, sf::Vector2<double> centre, float side, sf::Color colour, float lifetime);
// The outline of a body's bounds (GetPhysicsBounds), centred on them.
void SpawnDebugBounds(Renderer& renderer, const Physics& physics, float thickness, sf::Color colour, float lifetime);
// A polygon given in the frame of a body at `origin`, mirrored about the
// origin's vertical when `mirrored`.
void SpawnDebugPolygon(Renderer& renderer, const b2PolygonShape& polygon, const b2Vec2& origin, bool mirrored,
                       sf::Color colour, float lifetime);
// The rectangle from lower to upper, given in the frame of a body at origin.
void SpawnDebugQuad(Renderer& renderer, const b2Vec2& lower, const b2Vec2& upper, const b2Vec2& origin,
                    sf::Color colour, float lifetime);

}  // namespace tq
