#include "codes/tool_path.h"

#include <cmath>

namespace torvel {
namespace {

// The integral of sqrt(a + b u^2) du from 0 to u, for a > 0 and b > 0.
double HyperbolaIntegral(double a, double b, double u) {
  const double rootB = std::sqrt(b);
  return 0.5 * (u * std::sqrt(a + b * u * u) + a / rootB * std::asinh(u * rootB / std::sqrt(a)));
}

}  // namespace

double ToolTipPathLength(double dx, double rho0, double rho1, double dtheta) {
  const double drho = rho1 - rho0;
  const double a = dx * dx + drho * drho;  // mm^2 per unit of the move
  const double b = dtheta * dtheta;        // rad^2
  if (b == 0.0) return std::sqrt(a);
  // A radius that hardly changes: the mid radius holds to far better than
  // a part in a million, where the closed form below would cancel.
  if (std::fabs(drho) <= 1e-6 * (std::fabs(rho0) + std::fabs(rho1))) {
    const double rho = 0.5 * (rho0 + rho1);
    return std::sqrt(a + b * rho * rho);
  }
  // The speed along the move is sqrt(a + b rho(t)^2) with rho linear in t:
  // integrate over rho and divide by its change (a > 0 here, since drho is).
  return (HyperbolaIntegral(a, b, rho1) - HyperbolaIntegral(a, b, rho0)) / drho;
}

}  // namespace torvel
