#include "platform/Operations.hpp"

#include <stdexcept>

namespace tb {

const Operation* Operations::find(std::string_view name) const
{
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &operations_[it->second];
}

void Operations::add(std::string_view name, ArgKind kind,
                     std::function<void(Behaviour&, const OpArg&)> call)
{
    // A name declared twice in one class would make a call ambiguous: a programming error.
    if (index_.count(std::string(name)))
        throw std::logic_error("operation '" + std::string(name) + "' declared twice");
    index_.emplace(std::string(name), operations_.size());
    operations_.push_back(Operation{std::string(name), kind, std::move(call)});
}

} // namespace tb
