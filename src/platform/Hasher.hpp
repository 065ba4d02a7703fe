#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tb {

// FNV-1a over the world's state, for golden hashes of scripted matches.
class Hasher {
public:
    void bytes(const void* data, std::size_t size)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value_ ^= p[i];
            value_ *= 0x100000001b3ULL;
        }
    }
    void add(std::uint64_t v) { bytes(&v, sizeof v); }
    void add(int v) { add(static_cast<std::uint64_t>(static_cast<std::int64_t>(v))); }
    void add(bool v) { add(static_cast<std::uint64_t>(v)); }
    // Floats are hashed at a millionth so -0 and tiny noise do not split equal states.
    void add(float v) { add(static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<double>(v) * 1e6))); }
    void add(double v) { add(static_cast<std::uint64_t>(static_cast<std::int64_t>(v * 1e6))); }
    void add(std::string_view s)
    {
        add(static_cast<std::uint64_t>(s.size()));
        bytes(s.data(), s.size());
    }
    void add(const glm::vec3& v)
    {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    void add(const glm::quat& q)
    {
        add(q.w);
        add(q.x);
        add(q.y);
        add(q.z);
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

} // namespace tb
