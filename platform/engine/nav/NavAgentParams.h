#pragma once

namespace engine {

// How hard an agent works at steering around the other agents of its crowd. Higher
// qualities sample more candidate velocities each frame: smoother, and dearer. Whatever the
// quality, an agent samples only while another agent is within its query range (twelve radii);
// alone it walks its path's own velocity.
enum class NavAvoidanceQuality {
    None,  // walks its path and only separates from agents it overlaps
    Low,
    Medium,
    Good,
    High,
};

// An agent's shape and movement limits as its crowd takes them. Units are metres, seconds
// and degrees.
struct NavAgentParams {
    // Radius of the agent's cylinder: what it keeps between itself and other agents and
    // how close to its destination counts as arrived. The mesh itself is shrunk by the
    // settings' agent radius, so an agent wider than that can brush walls. [> 0]
    float radius = 0.5f;
    // Height of the agent's cylinder. [> 0]
    float height = 2.0f;
    // Arrival counts this far from the destination, and never closer than the radius. [>= 0]
    float stoppingDistance = 0.0f;
    // Top speed along its path, in metres per second. [>= 0]
    float speed = 3.5f;
    // Largest change of velocity per second, in metres per second squared. [>= 0]
    float acceleration = 8.0f;
    // Medium: on a phone a full level of agents steers within a millisecond a frame, and
    // nobody sees the difference from the dearer qualities at our crowd sizes.
    NavAvoidanceQuality avoidance = NavAvoidanceQuality::Medium;
    // How strongly it pushes away from agents that come too close (0 turns it off). [>= 0]
    float separationWeight = 2.0f;
};

}  // namespace engine
