/*
 * Finds an animation graph's states and parameters by name with linear scans, giving an index into
 * its lists or -1 when nothing matches.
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

int AnimGraph::findState(std::string_view name) const
{
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

std::uint32_t AnimGraph::nameKey(std::string_view name)
{
    if (name.empty())
        return 0;
    // "Speed" gives 0x00055364: length 5, then 'S' and 'd'. Without the unsigned char casts, a
    // negative char would sign-extend over the other fields.
    return (static_cast<std::uint32_t>(name.size()) << 16) | (static_cast<std::uint32_t>(static_cast<unsigned char>(name.front())) << 8) |
           static_cast<unsigned char>(name.back());
}

int AnimGraph::findParameter(std::string_view name) const
{
    const std::uint32_t key = nameKey(name);
    // Needs one key per parameter in the same order, as the index serves both lists; of duplicate
    // names the first wins.
    for (std::size_t i = 0; i < parameterKeys_.size(); ++i)
        if (parameterKeys_[i] == key && parameters_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

} // namespace tb
