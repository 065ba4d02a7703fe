/*
 * Builds the animation graphs of the scene's figures that do not fight, its two cameras and the
 * ring's ropes. Each private builder chains states and transitions into one immutable graph, and
 * the public functions at the end hand out a shared copy of it. Figures get posed clips from the
 * kit's helpers, while the cameras and ropes get clips that carry only a name, a length and a loop
 * setting.
 */
#include "content/gameplay/FigureGraphs.hpp"

#include "content/gameplay/Poses.hpp"
#include "platform/anim/AnimGraphBuilder.hpp"

namespace tb::gameplay::figures {
namespace {

using namespace poses;

constexpr float kBlend = 0.2f;

GraphPtr buildLineUp()
{
    // Four keys share the 2.4 seconds, so they fall at 0, 0.6, 1.2 and 1.8, and the last 0.6
    // blends back to the first flex.
    return AnimGraphBuilder("lineUp").state("Pose", loopClip("LineUpPose", 2.4f, {flex(), beatChest(), flex(), stance()})).build();
}

GraphPtr buildDancer()
{
    return AnimGraphBuilder("dancer")
        .state("Dance", loopClip("Dance", 1.0f, {danceLeft(), armsRaised(), danceRight(), armsRaised()}))
        .build();
}

GraphPtr buildWaiting()
{
    // The keys fall at 0, 0.67 and 1.33 seconds; the loop then blends stance into stance, which
    // leaves a still pause between claps.
    return AnimGraphBuilder("waiting").state("Wait", loopClip("ApronWait", 2.0f, {stance(), clap(false), stance()})).build();
}

// Clapping and celebrating both end in "Sit", so a standing spectator passes through it and rises
// again while "animID" is above 0.5.
GraphPtr buildCrowd()
{
    return AnimGraphBuilder("crowd")
        .boolParam("Clap")
        .floatParam("animID")
        .boolParam("Celebrate")
        .state("Sit", loopClip("CrowdSit", 2.0f, {seated(), seated()}))
        .state("Stand", loopClip("CrowdStand", 2.0f, {clap(false), stance()}))
        .state("Clap", loopClip("CrowdClap", 0.5f, {clap(true), clap(false)}))
        .state("Celebrate", loopClip("CrowdCelebrate", 1.0f, {armsRaised(), beatChest()}))
        .fromAnyState("Celebrate").whenTrue("Celebrate").blend(kBlend)
        .transition("Sit", "Clap").whenTrue("Clap").blend(kBlend)
        .transition("Stand", "Clap").whenTrue("Clap").blend(kBlend)
        .transition("Sit", "Stand").whenGreater("animID", 0.5f).blend(kBlend)
        .transition("Celebrate", "Sit").whenFalse("Celebrate").blend(kBlend)
        .transition("Clap", "Sit").whenFalse("Clap").blend(kBlend)
        .transition("Stand", "Sit").whenLess("animID", 0.5f).blend(kBlend)
        .build();
}

GraphPtr buildRunEntryWalker()
{
    // One walk loop covers 0.7 s at 2 m/s, or 1.4 m. Nothing leads back from "Climb" or out of
    // "Pose", so clearing "StairUp" later does not restart the walk.
    return AnimGraphBuilder("runEntryWalker")
        .boolParam("StairUp")
        .state("Walk", loopClip("RunWalk", 0.7f, {walkStride(Side::Left), walkStride(Side::Right)}, kRunEntryWalkSpeed))
        .state("Climb", onceClip("ClimbSteps", 1.5f, {climb(Side::Left), climb(Side::Right), stance()}, 1.0f))
        .state("Pose", loopClip("RingPose", 1.6f, {armsRaised(), flex()}))
        .transition("Walk", "Climb").whenTrue("StairUp").blend(kBlend)
        .transition("Climb", "Pose").exitTime(1.0f).blend(kBlend)
        .build();
}

GraphPtr buildMainCamera()
{
    return AnimGraphBuilder("mainCamera")
        .trigger("RoundEnd")
        .state("Fight", AnimClipBuilder("CameraFight", 1.0f).loop().build())
        .state("RoundEnd", AnimClipBuilder("CameraRoundEnd", 2.0f).build())
        .fromAnyState("RoundEnd").whenTrigger("RoundEnd").blend(0.3f)
        .build();
}

GraphPtr buildCameraPivot()
{
    // A "Zoom" other than 1 or 2 matches neither transition, so the current framing stays.
    return AnimGraphBuilder("cameraPivot")
        .intParam("Zoom", 1)
        .state("FightFraming", AnimClipBuilder("FightFraming", 1.0f).loop().build())
        .state("ExchangeFraming", AnimClipBuilder("ExchangeFraming", 1.0f).loop().build())
        .transition("FightFraming", "ExchangeFraming").whenEquals("Zoom", 2).blend(0.5f)
        .transition("ExchangeFraming", "FightFraming").whenEquals("Zoom", 1).blend(0.5f)
        .build();
}

GraphPtr buildCage()
{
    return AnimGraphBuilder("cage").state("Sway", AnimClipBuilder("RopeSway", 2.0f).loop().build()).build();
}

} // namespace

// The function's static builds the graph on the first call and keeps it until the program ends;
// later calls return the same pointer.
#define TB_SHARED_GRAPH(name, builder)           \
    GraphPtr name()                              \
    {                                            \
        static const GraphPtr graph = builder(); \
        return graph;                            \
    }

TB_SHARED_GRAPH(lineUp, buildLineUp)
TB_SHARED_GRAPH(dancer, buildDancer)
TB_SHARED_GRAPH(waiting, buildWaiting)
TB_SHARED_GRAPH(crowd, buildCrowd)
TB_SHARED_GRAPH(runEntryWalker, buildRunEntryWalker)
TB_SHARED_GRAPH(mainCamera, buildMainCamera)
TB_SHARED_GRAPH(cameraPivot, buildCameraPivot)
TB_SHARED_GRAPH(cage, buildCage)

#undef TB_SHARED_GRAPH

} // namespace tb::gameplay::figures
