#include "world/StartFacing.h"

namespace {

bool isFloor(const CollisionGrid& grid, int x, int y) {
  if (x < 0 || y < 0 || static_cast<size_t>(x) >= grid.size()) return false;
  const std::vector<uint8_t>& column = grid[static_cast<size_t>(x)];
  return static_cast<size_t>(y) < column.size() && column[static_cast<size_t>(y)] != 0;
}

struct Way {
  int dx, dy;
  float yaw;  // the camera's yaw looking that way: direction (sin yaw, 0, cos yaw)
};
// In the order ties are broken. The yaws are the nearest floats to 0, pi/2,
// pi and -pi/2.
constexpr Way kWays[4] = {
    {0, 1, 0.0f}, {1, 0, 1.57079637f}, {0, -1, 3.14159274f}, {-1, 0, -1.57079637f}};

}  // namespace

StartFacing startFacing(const CollisionGrid& grid, int x, int y) {
  StartFacing facing;
  if (isFloor(grid, x, y + 1)) return facing;  // the start's own way is open
  long best = 0;
  for (const Way& way : kWays) {
    long run = 0;
    for (int cx = x + way.dx, cy = y + way.dy; isFloor(grid, cx, cy); cx += way.dx, cy += way.dy) ++run;
    if (run > best) {
      best = run;
      facing.cameraYaw = way.yaw;
      facing.direction = glm::vec3(static_cast<float>(way.dx), 0.0f, static_cast<float>(way.dy));
    }
  }
  return facing;
}
