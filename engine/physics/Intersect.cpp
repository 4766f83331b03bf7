#include "engine/physics/Intersect.h"

#include <cmath>
#include <limits>

namespace pd::intersect {
namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();

float Get(const Vec3& v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}
void Set(Vec3& v, int i, float f) {
    (i == 0 ? v.x : (i == 1 ? v.y : v.z)) = f;
}
Vec3 Abs(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
Vec3 Clamp(Vec3 v, Vec3 lo, Vec3 hi) {
    return {std::clamp(v.x, lo.x, hi.x), std::clamp(v.y, lo.y, hi.y), std::clamp(v.z, lo.z, hi.z)};
}

float Det3(const Mat4& m) {
    return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
           m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
           m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

bool Usable(const Mat4& m) {
    float det = Det3(m);
    return std::isfinite(det) && std::fabs(det) > 1e-18f;
}

// Slab test: where the ray enters the box; false on a miss or when it starts inside.
bool SlabEnter(Vec3 o, Vec3 d, Vec3 lo, Vec3 hi, float& tEnter, int& axis, float& sign) {
    float tmin = -kInf, tmax = kInf;
    axis = -1;
    sign = 0;
    for (int i = 0; i < 3; ++i) {
        float oi = Get(o, i), di = Get(d, i), l = Get(lo, i), h = Get(hi, i);
        if (std::fabs(di) < 1e-12f) {
            if (!(oi >= l && oi <= h)) return false;
            continue;
        }
        float t1 = (l - oi) / di, t2 = (h - oi) / di, s = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        if (!(tmin <= tmax)) return false;
    }
    if (axis < 0 || !(tmin >= 0)) return false;
    tEnter = tmin;
    return true;
}

// First entry into a sphere from outside; false when the ray starts inside or misses.
bool SphereEnter(Vec3 o, Vec3 d, Vec3 c, float r, float& t) {
    Vec3 m = o - c;
    float b = Vec3::Dot(m, d);
    float cc = Vec3::Dot(m, m) - r * r;
    if (!(cc > 0) || b > 0) return false;
    float a = Vec3::Dot(d, d);
    float disc = b * b - a * cc;
    if (!(disc >= 0)) return false;
    t = (-b - std::sqrt(disc)) / a;
    return t >= 0;
}

// Side of a cylinder of radius r around the axis-k line through (a, b) on axes i, j,
// limited to -ek..ek along k.
bool CylinderEnter(Vec3 o, Vec3 d, int k, int i, int j, float a, float b, float r, float ek, float& t) {
    float mi = Get(o, i) - a, mj = Get(o, j) - b;
    float di = Get(d, i), dj = Get(d, j);
    float A = di * di + dj * dj;
    if (A < 1e-12f) return false;  // along the axis: the ends are the corner spheres' job
    float B = mi * di + mj * dj;
    float C = mi * mi + mj * mj - r * r;
    if (!(C > 0) || B > 0) return false;
    float disc = B * B - A * C;
    if (!(disc >= 0)) return false;
    float tt = (-B - std::sqrt(disc)) / A;
    if (tt < 0) return false;
    float along = Get(o, k) + Get(d, k) * tt;
    if (along < -ek || along > ek) return false;
    t = tt;
    return true;
}
}  // namespace

bool RayBox(const Ray& ray, const Mat4& m, Vec3 center, Vec3 size, float maxDistance, Hit& out) {
    if (!Usable(m)) return false;
    Mat4 inv = m.Inverse();
    Vec3 o = inv.MultiplyPoint(ray.origin);
    Vec3 d = inv.MultiplyVector(ray.direction);
    Vec3 half = Abs(size) * 0.5f;
    float t;
    int axis;
    float sign;
    if (!SlabEnter(o, d, center - half, center + half, t, axis, sign)) return false;
    if (t > maxDistance) return false;
    // Normals go through the inverse transpose so they stay square to sheared faces.
    Vec3 n = Vec3{inv.at(axis, 0), inv.at(axis, 1), inv.at(axis, 2)} * sign;
    out.distance = t;
    out.point = ray.GetPoint(t);
    out.normal = n.Normalized();
    return true;
}

bool SphereCastBox(const Ray& ray, float radius, const Mat4& m, Vec3 center, Vec3 size, float maxDistance, Hit& out) {
    if (!Usable(m)) return false;
    float r = std::max(0.0f, radius);
    Vec3 c0 = m.MultiplyVector({1, 0, 0}), c1 = m.MultiplyVector({0, 1, 0}), c2 = m.MultiplyVector({0, 0, 1});
    Vec3 u[3];
    u[0] = c0.Normalized();
    u[1] = (c1 - u[0] * Vec3::Dot(c1, u[0])).Normalized();
    u[2] = Vec3::Cross(u[0], u[1]);
    Vec3 as = Abs(size) * 0.5f;
    Vec3 e{c0.Length() * as.x, std::fabs(Vec3::Dot(c1, u[1])) * as.y, std::fabs(Vec3::Dot(c2, u[2])) * as.z};
    Vec3 C = m.MultiplyPoint(center);

    // Work in the box's frame: a rotation, so the sphere stays a sphere.
    Vec3 rel = ray.origin - C;
    Vec3 o{Vec3::Dot(rel, u[0]), Vec3::Dot(rel, u[1]), Vec3::Dot(rel, u[2])};
    Vec3 d{Vec3::Dot(ray.direction, u[0]), Vec3::Dot(ray.direction, u[1]), Vec3::Dot(ray.direction, u[2])};
    Vec3 q0 = Clamp(o, -e, e);
    if (!((o - q0).SqrLength() > r * r)) return false;  // overlapping at the start (or NaN)

    // The swept shape is the box grown by r: three slabs, twelve edge cylinders, eight
    // corner spheres. The first entry into any of them is the first contact.
    float best = kInf, t;
    int axis;
    float sign;
    for (int i = 0; i < 3; ++i) {
        Vec3 g = e;
        Set(g, i, Get(e, i) + r);
        if (SlabEnter(o, d, -g, g, t, axis, sign)) best = std::min(best, t);
    }
    if (r > 0) {
        for (int k = 0; k < 3; ++k) {
            int i = (k + 1) % 3, j = (k + 2) % 3;
            for (float sa : {-1.0f, 1.0f})
                for (float sb : {-1.0f, 1.0f})
                    if (CylinderEnter(o, d, k, i, j, sa * Get(e, i), sb * Get(e, j), r, Get(e, k), t))
                        best = std::min(best, t);
        }
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                for (float sz : {-1.0f, 1.0f})
                    if (SphereEnter(o, d, {sx * e.x, sy * e.y, sz * e.z}, r, t)) best = std::min(best, t);
    }
    if (best == kInf || !(best <= maxDistance)) return false;  // no part was entered

    Vec3 p = o + d * best;
    Vec3 q = Clamp(p, -e, e);
    Vec3 n = (p - q).Normalized();
    if (n.SqrLength() == 0) n = -d;
    out.distance = best;
    out.point = C + u[0] * q.x + u[1] * q.y + u[2] * q.z;
    out.normal = (u[0] * n.x + u[1] * n.y + u[2] * n.z).Normalized();
    return true;
}

bool RaySphere(const Ray& ray, Vec3 center, float sphereRadius, float maxDistance, Hit& out) {
    return SphereCastSphere(ray, 0, center, sphereRadius, maxDistance, out);
}

bool SphereCastSphere(const Ray& ray, float radius, Vec3 center, float sphereRadius, float maxDistance, Hit& out) {
    float R = std::max(0.0f, sphereRadius);
    float t;
    if (!SphereEnter(ray.origin, ray.direction, center, R + std::max(0.0f, radius), t)) return false;
    if (t > maxDistance) return false;
    Vec3 n = (ray.GetPoint(t) - center).Normalized();
    if (n.SqrLength() == 0) n = -ray.direction;
    out.distance = t;
    out.normal = n;
    out.point = center + n * R;
    return true;
}

}  // namespace pd::intersect
