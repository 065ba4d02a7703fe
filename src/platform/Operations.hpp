#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tb {

class Behaviour;

// The argument of a call by name. Like an animation event, it carries one value of each
// kind; the operation takes the one its signature asks for.
struct OpArg {
    int i = 0;
    float f = 0.0f;
    std::string s;

    static OpArg ofInt(int v) { return OpArg{v, 0.0f, {}}; }
    static OpArg ofFloat(float v) { return OpArg{0, v, {}}; }
    static OpArg ofString(std::string v) { return OpArg{0, 0.0f, std::move(v)}; }
};

enum class ArgKind { None, Int, Float, String };

struct Operation {
    std::string name;
    ArgKind kind = ArgKind::None;
    std::function<void(Behaviour&, const OpArg&)> call;
};

// The named operations of one behaviour class: delayed calls, animation events and button
// bindings reach them by these exact names. Each class fills its table once, in a static
// `declare(Operations&)`; the table is built the first time the class is added to an object.
class Operations {
public:
    template <class B>
    void on(std::string_view name, void (B::*fn)())
    {
        add(name, ArgKind::None, [fn](Behaviour& b, const OpArg&) { (static_cast<B&>(b).*fn)(); });
    }
    template <class B>
    void on(std::string_view name, void (B::*fn)(int))
    {
        add(name, ArgKind::Int, [fn](Behaviour& b, const OpArg& a) { (static_cast<B&>(b).*fn)(a.i); });
    }
    template <class B>
    void on(std::string_view name, void (B::*fn)(float))
    {
        add(name, ArgKind::Float, [fn](Behaviour& b, const OpArg& a) { (static_cast<B&>(b).*fn)(a.f); });
    }
    template <class B>
    void on(std::string_view name, void (B::*fn)(const std::string&))
    {
        add(name, ArgKind::String, [fn](Behaviour& b, const OpArg& a) { (static_cast<B&>(b).*fn)(a.s); });
    }

    const Operation* find(std::string_view name) const;
    const std::vector<Operation>& all() const { return operations_; }

    // The table of class T, built on first use from T::declare when T has one.
    template <class T>
    static const Operations& of()
    {
        static const Operations table = [] {
            Operations ops;
            if constexpr (requires(Operations& o) { T::declare(o); })
                T::declare(ops);
            return ops;
        }();
        return table;
    }

private:
    void add(std::string_view name, ArgKind kind, std::function<void(Behaviour&, const OpArg&)> call);

    // Looked up by a view of the name, with no string made for it.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    std::vector<Operation> operations_;
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> index_;
};

} // namespace tb
