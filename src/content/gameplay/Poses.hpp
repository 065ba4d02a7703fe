#pragma once

#include "platform/anim/Pose.hpp"

// Pose keys of the fight scene's clips: simple joint angles that read as wrestling moves when
// drawn. Limbs hang straight down in the rest pose; every figure faces +z.
namespace tb::gameplay::poses {

enum class Side { Left, Right };

// Builds a pose joint by joint, in plain terms: how far a limb swings forward, how far out to
// its side, how much the elbow or knee bends (degrees).
class Body {
public:
    Body& lean(float forwardDegrees, float twistDegrees = 0.0f, float sideDegrees = 0.0f);
    Body& head(float nodDegrees, float turnDegrees = 0.0f);
    Body& arm(Side side, float forwardDegrees, float outDegrees, float elbowDegrees);
    Body& leg(Side side, float forwardDegrees, float outDegrees, float kneeDegrees);
    // Whole-figure tilt about the pelvis and its drop toward the mat (metres).
    Body& tilt(float forwardDegrees, float sideDegrees = 0.0f);
    Body& drop(float metres);
    Pose pose() const { return pose_; }
    operator Pose() const { return pose_; }

private:
    Pose pose_;
};

Pose stance();          // fists up, knees soft: the fighting stance
Pose stanceBreath();    // the same, settled a little
Pose walkStride(Side leading);
Pose sideStep(bool wide);
Pose guard();           // forearms over the face
Pose slip();            // leaning away from a blow

// Strikes: the chamber and the moment of contact.
Pose punchChamber(Side hand);
Pose straightPunch(Side hand);
Pose hook(Side hand);
Pose uppercut(Side hand);
Pose overheadChop(bool raised);
Pose kickChamber(Side foot);
Pose frontKick(Side foot);
Pose sideKick(Side foot);
Pose roundKick(Side foot);
Pose lowKick(Side foot);
Pose dropKickAir();

// Taking blows and going down.
Pose headSnap();
Pose bodyFold();
Pose stagger();
Pose lyingOnBack();
Pose lyingOnFront();
Pose kneeling();
Pose pushUp();

// Showing off.
Pose flex();
Pose pointAtCrowd();
Pose beatChest();
Pose armsRaised();
Pose danceLeft();
Pose danceRight();
Pose clap(bool together);
Pose seated();

// Exchanges.
Pose grapple();            // hands on the other's shoulders
Pose lift();               // the other hoisted overhead
Pose slam();               // driving down to the mat
Pose carryOverhead();      // an object held high
Pose bendToPick();         // reaching down to the mat
Pose swingBack();          // a weapon drawn back
Pose swingThrough();       // the weapon brought down
Pose throwRelease();       // both arms thrown forward
Pose tagReach();           // one arm stretched to the partner
Pose climb(Side leading);  // stepping up the ring stairs

} // namespace tb::gameplay::poses
