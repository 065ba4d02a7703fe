/*
 * Ties a button's press, release, click and refusal to named operations on behaviours. Each
 * binding is resolved once, when it is made: the name becomes a pointer to the operation and the
 * argument's kind is checked, so running a list needs no lookup. A binding that fails a check is
 * logged as a content error and left out, and the lists keep what they held.
 */
#include "platform/ui/Button.hpp"

#include "platform/Object.hpp"
#include "platform/World.hpp"

namespace tb {
namespace {

const char* kindName(ArgKind kind)
{
    switch (kind) {
    case ArgKind::None: return "no argument";
    case ArgKind::Int: return "an int";
    case ArgKind::Float: return "a float";
    case ArgKind::String: return "a string";
    }
    return "an unknown argument";
}

} // namespace

void Button::onPress(Ref<Behaviour> target, std::string_view operation, CallArg arg)
{
    bind(press_, target, operation, std::move(arg));
}

void Button::onRelease(Ref<Behaviour> target, std::string_view operation, CallArg arg)
{
    bind(release_, target, operation, std::move(arg));
}

void Button::onClick(Ref<Behaviour> target, std::string_view operation, CallArg arg)
{
    bind(click_, target, operation, std::move(arg));
}

void Button::onRefused(Ref<Behaviour> target, std::string_view operation, CallArg arg)
{
    bind(refused_, target, operation, std::move(arg));
}

void Button::bind(std::vector<ButtonCall>& calls, Ref<Behaviour> target, std::string_view operation, CallArg arg)
{
    const std::string where = "Button '" + object().name() + "' calls '" + std::string(operation) + "'";
    Log& log = world().log();
    if (!target) {
        log.contentError(where + " on no behaviour; set the binding's target");
        return;
    }
    // The null test above has to come first, since this reads the table through the target.
    const Operation* op = target->operations().find(operation);
    if (!op) {
        log.contentError(where + ", which the behaviour on '" + target->object().name() +
                         "' does not declare; fix the name or declare it in its operations table");
        return;
    }
    // Kinds must match exactly: an Int bound to an operation that takes a Float is refused, not
    // converted.
    if (op->kind != arg.kind) {
        log.contentError(where + " with " + kindName(arg.kind) + " but it takes " + kindName(op->kind) +
                         "; bind it with " + kindName(op->kind));
        return;
    }
    calls.push_back(ButtonCall{target, op, std::move(arg.value)});
}

void Button::click()
{
    // The world's events decide, by the current frame number, whether this click counts; when they
    // refuse it, no call runs.
    if (world().events().takeClick(world().time().frameCount()))
        run(click_);
}

void Button::run(const std::vector<ButtonCall>& calls)
{
    // Binding only appends: the calls bound when the press came run, each copied before it
    // runs, as a call may bind more to this very button (and so move the list).
    const std::size_t bound = calls.size();
    for (std::size_t i = 0; i < bound; ++i) {
        const ButtonCall c = calls[i];
        // Looked up just before each call, so a target that is gone by then is skipped and the
        // later calls still run.
        if (Behaviour* b = c.target.get())
            c.operation->call(*b, c.arg);
    }
}

} // namespace tb
