#include "platform/physics/Narrowphase.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace tb {
namespace {

constexpr int kGjkIterations = 64;
// GJK stops when a new support point brings the estimate closer by less than this fraction
// of its squared length.
constexpr double kGjkRelativeProgress = 1e-12;
// Cores closer than the root of this count as intersecting.
constexpr double kCoreTouchSquareMetres = 1e-18;
constexpr int kCastIterations = 64;
// A sweep stops when the gap left is below this (metres); it is also the largest error of a
// reported hit distance along the surface normal.
constexpr float kCastToleranceMetres = 1e-4f;

using dvec3 = glm::dvec3;

struct Vertex {
    dvec3 w{0.0}; // a - b
    dvec3 a{0.0};
    dvec3 b{0.0};
};

struct Simplex {
    std::array<Vertex, 4> v{};
    std::array<double, 4> weight{};
    int size = 0;

    dvec3 closest() const
    {
        dvec3 p(0.0);
        for (int i = 0; i < size; ++i)
            p += v[static_cast<std::size_t>(i)].w * weight[static_cast<std::size_t>(i)];
        return p;
    }
};

Simplex of(const Vertex& a)
{
    Simplex s;
    s.v[0] = a;
    s.weight[0] = 1.0;
    s.size = 1;
    return s;
}

Simplex of(const Vertex& a, const Vertex& b, double wb)
{
    Simplex s;
    s.v[0] = a;
    s.v[1] = b;
    s.weight[0] = 1.0 - wb;
    s.weight[1] = wb;
    s.size = 2;
    return s;
}

double lengthSquared(const dvec3& v) { return glm::dot(v, v); }

Simplex onSegment(const Vertex& A, const Vertex& B)
{
    const dvec3 ab = B.w - A.w;
    const double len = lengthSquared(ab);
    if (len <= 0.0)
        return of(A);
    const double t = -glm::dot(A.w, ab) / len;
    if (t <= 0.0)
        return of(A);
    if (t >= 1.0)
        return of(B);
    return of(A, B, t);
}

Simplex nearest(const Simplex& x, const Simplex& y)
{
    return lengthSquared(x.closest()) <= lengthSquared(y.closest()) ? x : y;
}

// The point of triangle ABC closest to the origin, by its Voronoi regions.
Simplex onTriangle(const Vertex& A, const Vertex& B, const Vertex& C)
{
    const dvec3 a = A.w, b = B.w, c = C.w;
    const dvec3 ab = b - a, ac = c - a;
    const double d1 = glm::dot(ab, -a), d2 = glm::dot(ac, -a);
    if (d1 <= 0.0 && d2 <= 0.0)
        return of(A);
    const double d3 = glm::dot(ab, -b), d4 = glm::dot(ac, -b);
    if (d3 >= 0.0 && d4 <= d3)
        return of(B);
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0)
        return d1 - d3 > 0.0 ? of(A, B, d1 / (d1 - d3)) : of(A);
    const double d5 = glm::dot(ab, -c), d6 = glm::dot(ac, -c);
    if (d6 >= 0.0 && d5 <= d6)
        return of(C);
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0)
        return d2 - d6 > 0.0 ? of(A, C, d2 / (d2 - d6)) : of(A);
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0.0 && d4 - d3 >= 0.0 && d5 - d6 >= 0.0) {
        const double span = (d4 - d3) + (d5 - d6);
        return span > 0.0 ? of(B, C, (d4 - d3) / span) : of(B);
    }
    const double sum = va + vb + vc;
    if (!(sum > 1e-300)) // a sliver: its edges hold the answer
        return nearest(nearest(onSegment(A, B), onSegment(A, C)), onSegment(B, C));
    Simplex s;
    s.v = {A, B, C, Vertex{}};
    s.weight = {1.0 - (vb + vc) / sum, vb / sum, vc / sum, 0.0};
    s.size = 3;
    return s;
}

// The point of tetrahedron ABCD closest to the origin; none when the origin is inside.
std::optional<Simplex> onTetrahedron(const Vertex& A, const Vertex& B, const Vertex& C, const Vertex& D)
{
    const std::array<std::array<const Vertex*, 4>, 4> faces = {{
        {&A, &B, &C, &D},
        {&A, &C, &D, &B},
        {&A, &D, &B, &C},
        {&B, &D, &C, &A},
    }};
    const dvec3 ab = B.w - A.w, ac = C.w - A.w, ad = D.w - A.w;
    const double volume = glm::dot(ad, glm::cross(ab, ac));
    const double scale = std::max({lengthSquared(ab), lengthSquared(ac), lengthSquared(ad)});
    const bool flat = std::abs(volume) <= 1e-12 * scale * std::sqrt(scale);
    std::optional<Simplex> best;
    for (const auto& f : faces) {
        const dvec3 p0 = f[0]->w;
        const dvec3 n = glm::cross(f[1]->w - p0, f[2]->w - p0);
        const double origin = glm::dot(-p0, n);
        const double opposite = glm::dot(f[3]->w - p0, n);
        if (!flat && origin * opposite >= 0.0)
            continue; // the origin is on the inner side of this face
        const Simplex s = onTriangle(*f[0], *f[1], *f[2]);
        if (!best || lengthSquared(s.closest()) < lengthSquared(best->closest()))
            best = s;
    }
    return best;
}

// Reduces the simplex to the part that holds the point closest to the origin. False when the
// origin is enclosed.
bool reduce(Simplex& s)
{
    switch (s.size) {
    case 1:
        return true;
    case 2:
        s = onSegment(s.v[0], s.v[1]);
        return true;
    case 3:
        s = onTriangle(s.v[0], s.v[1], s.v[2]);
        return true;
    default: {
        const auto t = onTetrahedron(s.v[0], s.v[1], s.v[2], s.v[3]);
        if (!t)
            return false;
        s = *t;
        return true;
    }
    }
}

struct CoreProximity {
    bool overlap = false;
    double distance = 0.0;
    dvec3 onA{0.0};
    dvec3 onB{0.0};
};

CoreProximity gjk(const ConvexShape& A, const ConvexShape& B)
{
    const auto support = [&](const dvec3& d) {
        Vertex v;
        v.a = A.coreSupport(d);
        v.b = B.coreSupport(-d);
        v.w = v.a - v.b;
        return v;
    };
    dvec3 d = dvec3(B.centre()) - dvec3(A.centre());
    if (lengthSquared(d) < 1e-24)
        d = dvec3(1.0, 0.0, 0.0);
    Simplex s = of(support(d));
    dvec3 v = s.closest();
    for (int i = 0; i < kGjkIterations; ++i) {
        const double vv = lengthSquared(v);
        if (vv <= kCoreTouchSquareMetres)
            return CoreProximity{true, 0.0, {}, {}};
        const Vertex w = support(-v);
        if (vv - glm::dot(v, w.w) <= kGjkRelativeProgress * vv)
            break;
        bool seen = false;
        for (int k = 0; k < s.size; ++k)
            seen = seen || lengthSquared(s.v[static_cast<std::size_t>(k)].w - w.w) <= 1e-24;
        if (seen)
            break;
        s.v[static_cast<std::size_t>(s.size++)] = w;
        if (!reduce(s))
            return CoreProximity{true, 0.0, {}, {}};
        const dvec3 next = s.closest();
        const bool progressed = lengthSquared(next) < vv;
        v = next;
        if (!progressed)
            break;
    }
    CoreProximity p;
    for (int k = 0; k < s.size; ++k) {
        const auto i = static_cast<std::size_t>(k);
        p.onA += s.v[i].a * s.weight[i];
        p.onB += s.v[i].b * s.weight[i];
    }
    const double dd = lengthSquared(p.onB - p.onA);
    if (dd <= kCoreTouchSquareMetres)
        return CoreProximity{true, 0.0, {}, {}};
    p.distance = std::sqrt(dd);
    return p;
}

// The directions along which two shapes may be parted: the face normals of boxes, the
// crossings of their edges (box axes and capsule lines), the line between the centres, and
// the world axes as a last resort.
std::vector<dvec3> partingAxes(const ConvexShape& a, const ConvexShape& b)
{
    const auto edges = [](const ConvexShape& s) {
        std::vector<dvec3> e;
        if (s.core() == ConvexShape::Core::Box)
            for (int i = 0; i < 3; ++i)
                e.emplace_back(s.axes()[i]);
        else if (s.core() == ConvexShape::Core::Segment && lengthSquared(dvec3(s.to() - s.from())) > 1e-18)
            e.push_back(glm::normalize(dvec3(s.to() - s.from())));
        return e;
    };
    std::vector<dvec3> axes;
    const auto add = [&](const dvec3& axis) {
        const double len = lengthSquared(axis);
        if (len > 1e-12)
            axes.push_back(axis / std::sqrt(len));
    };
    const std::vector<dvec3> ea = edges(a);
    const std::vector<dvec3> eb = edges(b);
    if (a.core() == ConvexShape::Core::Box)
        for (const dvec3& e : ea)
            add(e);
    if (b.core() == ConvexShape::Core::Box)
        for (const dvec3& e : eb)
            add(e);
    for (const dvec3& x : ea)
        for (const dvec3& y : eb)
            add(glm::cross(x, y));
    add(dvec3(b.centre() - a.centre()));
    add({1.0, 0.0, 0.0});
    add({0.0, 1.0, 0.0});
    add({0.0, 0.0, 1.0});
    return axes;
}

Proximity fromCores(const CoreProximity& core, const ConvexShape& a, const ConvexShape& b)
{
    Proximity p;
    if (core.overlap) {
        p.coresOverlap = true;
        p.distance = -static_cast<float>(a.radius() + b.radius());
        return p;
    }
    const dvec3 n = (core.onB - core.onA) / core.distance;
    p.normal = glm::vec3(n);
    p.onA = glm::vec3(core.onA + n * static_cast<double>(a.radius()));
    p.onB = glm::vec3(core.onB - n * static_cast<double>(b.radius()));
    p.distance = static_cast<float>(core.distance - a.radius() - b.radius());
    return p;
}

} // namespace

Proximity Narrowphase::closest(const ConvexShape& a, const ConvexShape& b) { return fromCores(gjk(a, b), a, b); }

Penetration Narrowphase::penetration(const ConvexShape& a, const ConvexShape& b)
{
    const Proximity near = closest(a, b);
    if (!near.coresOverlap)
        return Penetration{-near.distance, near.normal};
    Penetration best{std::numeric_limits<float>::max(), {0.0f, 1.0f, 0.0f}};
    const double ra = a.radius(), rb = b.radius();
    for (const dvec3& u : partingAxes(a, b)) {
        const double maxA = glm::dot(a.coreSupport(u), u) + ra;
        const double minA = glm::dot(a.coreSupport(-u), u) - ra;
        const double maxB = glm::dot(b.coreSupport(u), u) + rb;
        const double minB = glm::dot(b.coreSupport(-u), u) - rb;
        const double towardPlus = maxA - minB;  // B lies on the +u side of A
        const double towardMinus = maxB - minA; // B lies on the -u side
        const double depth = std::min(towardPlus, towardMinus);
        if (depth < best.depth) {
            best.depth = static_cast<float>(depth);
            best.normal = glm::vec3(towardPlus <= towardMinus ? u : -u);
        }
    }
    return best;
}

CastResult Narrowphase::cast(const ConvexShape& moving, const glm::vec3& direction, float maxDistance,
                             const ConvexShape& target)
{
    float t = 0.0f;
    for (int i = 0; i < kCastIterations; ++i) {
        const Proximity p = closest(moving.translated(direction * t), target);
        if (p.coresOverlap || p.distance <= kCastToleranceMetres) {
            if (i == 0)
                return {}; // touching from the start
            return CastResult{true, t, p.coresOverlap ? moving.centre() + direction * t : p.onB,
                              p.coresOverlap ? -direction : -p.normal};
        }
        // The plane through the closest points parts the two; nothing can touch before the
        // moving shape reaches it.
        const float approach = glm::dot(direction, p.normal);
        if (approach <= 0.0f)
            return {}; // moving away, or sliding past
        t += p.distance / approach;
        if (t > maxDistance)
            return {};
    }
    return {};
}

} // namespace tb
