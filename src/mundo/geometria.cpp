// mundo/geometria.cpp — plane and space maths shared by driving and drawing.
#include "geometria.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double PI = 3.14159265358979323846;

}  // namespace

float anguloEntre(float ax, float ay, float bx, float by) {
    const float dx = bx - ax;
    const float dy = by - ay;
    if (dx == 0) return dy >= 0 ? 0.0f : static_cast<float>(PI);
    if (dy == 0) return static_cast<float>(dx > 0 ? 3 * PI / 2 : PI / 2);
    const float len = std::sqrt(quadrado(dx) + quadrado(dy));
    // Rounded squares can make len a hair shorter than one side; keep the quotients in [-1, 1].
    auto q = [len](float lado) { return static_cast<double>(std::clamp(lado / len, -1.0f, 1.0f)); };
    double angulo;
    if (dx < 0 && dy > 0) {
        angulo = std::acos(q(dy));
    } else if (dx < 0) {
        angulo = std::asin(q(-dy)) + PI / 2;
    } else if (dy < 0) {
        angulo = std::asin(q(dx)) + PI;
    } else {
        angulo = std::acos(q(dx)) + 3 * PI / 2;
    }
    return static_cast<float>(angulo);
}

float quadrado(float x) {
    return x * x;
}

double distancia3D(const Vec3& a, const Vec3& b) {
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
