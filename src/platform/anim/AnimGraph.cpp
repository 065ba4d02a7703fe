/*
 * Lookups over a built graph's states and parameters, plus the length of a state and the parameter
 * kind names used in messages.
 */
#include "platform/anim/AnimGraph.hpp"

namespace tb {
namespace {

constexpr float kEmptyStateSeconds = 1.0f;

} // namespace

std::string_view animParamKindName(AnimParamKind kind)
{
    switch (kind) {
    case AnimParamKind::Trigger: return "trigger";
    case AnimParamKind::Bool: return "bool";
    case AnimParamKind::Int: return "int";
    case AnimParamKind::Float: return "float";
    }
    return "?";
}

float AnimState::length() const { return clip ? clip->length() : kEmptyStateSeconds; }

// Linear search for an exact name, returning its index or -1. The builder also calls it on a
// half-filled graph to detect duplicate names.
int AnimGraph::findState(std::string_view name) const
{
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

int AnimGraph::findParameter(std::string_view name) const
{
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

} // namespace tb
