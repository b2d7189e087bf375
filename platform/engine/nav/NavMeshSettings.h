#pragma once

#include "platform/engine/core/Math.h"

namespace engine {

// How a navigation mesh is built from a level's static geometry. Units are metres and
// degrees; the defaults suit our outdoor levels (about 200 m across, characters of human
// size): fine enough that a doorway of 1.2 m stays open, coarse enough that the mesh of a
// whole level builds within the loading bar.
struct NavMeshSettings {
    // Side of the square cells the geometry is rasterised into. Smaller follows walls more
    // closely and builds slower (the cost grows with the square). [> 0]
    float cellSize = 0.3f;
    // Height of a cell: the precision of floors, steps and ceilings. [> 0]
    float cellHeight = 0.2f;

    // The characters the mesh is made for. Floors lower than the height under a ceiling are
    // left out, the mesh keeps the radius away from walls, steps up to the climb are walked,
    // and ground steeper than the slope is not walkable.
    float agentHeight = 2.0f;     // [> 0]
    float agentRadius = 0.5f;     // [>= 0]
    float agentMaxClimb = 0.4f;   // [>= 0]
    float agentMaxSlope = 45.0f;  // degrees, [0, 90)

    // Islands of walkable ground smaller than this are dropped (roof tops, crate lids).
    float minRegionArea = 4.0f;  // square metres
    // Regions smaller than this are merged into a neighbour, for fewer, larger polygons.
    float mergeRegionArea = 36.0f;  // square metres
    // Longest edge along the mesh border (0: no limit), and how far the simplified border
    // may stray from the rasterised one.
    float maxEdgeLength = 12.0f;
    float maxEdgeError = 0.4f;
    // When above 0, no polygon reaches across the lines of a square grid of this side (metres,
    // from the world's origin): open ground is otherwise one polygon tens of metres across,
    // whose height detail holds only so many points. [>= 0]
    float regionTileSize = 0.0f;
    // Where the height detail of each polygon is sampled (0: none) and how far that detail
    // may stray from the rasterised surface.
    float detailSampleDistance = 1.8f;
    float detailSampleMaxError = 0.2f;
    // Lay the height detail on the geometry's own walkable triangles: every detail point and
    // polygon corner takes the height of the triangle under it nearest to its sampled one,
    // so what walks on the mesh stands where the geometry's floor is, not on the tops of the
    // cells it was rasterised into (up to a cell's width times the slope above it).
    bool detailOnGeometry = false;
    // With detailOnGeometry, a polygon whose floor the geometry's walkable triangles cover
    // gets those triangles, cut to it, as its detail (the highest where two cross within a
    // step of each other): the mesh is then the floor itself, to within its corners' height
    // cells. Any other polygon keeps its samples. A polygon's detail holds at most 255
    // triangles, so a wide one keeps its samples too: pair this with regionTileSize on large
    // open ground.
    bool detailFromGeometry = false;

    // When this box is not empty (its minimum below its maximum on every axis), only the
    // geometry inside it is built: a ground plane reaches hundreds of metres each way, and
    // the level is the part the characters use. Empty by default: all of it.
    Vector3 boundsMin;
    Vector3 boundsMax;

    // Slots of the crowd made for this mesh at first; it grows when more agents join.
    int initialCrowdCapacity = 128;
    // A crowd of at least `crowdBusyAgents` agents (0: of any size) plans and steers them
    // at most every `crowdStepInterval` seconds of game time (0: every update); a smaller
    // one steers them every update. Between two of its steps an agent is shown gliding from
    // where the step before the last left it to where the last one did, one interval behind
    // the crowd's own figures: smooth motion at a fraction of the steering's cost. [>= 0]
    float crowdStepInterval = 0.0f;
    int crowdBusyAgents = 0;
};

}  // namespace engine
