#pragma once

namespace cocos2d {

// Steering parameters of a navigation mesh agent.
struct NavMeshAgentParam {
    float radius = 0.6f;
    float height = 2.0f;
    float maxAcceleration = 8.0f;
    float maxSpeed = 3.5f;
    float collisionQueryRange = 0.6f * 12.0f;
    float pathOptimizationRange = 0.6f * 30.0f;
    float separationWeight = 2.0f;
    unsigned char updateFlags = 27;
    unsigned char obstacleAvoidanceType = 3;
    unsigned char queryFilterType = 0;
};

} // namespace cocos2d
