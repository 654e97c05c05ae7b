/*
 * Compares each field exactly, zoom included; a field added to TickInput must be added here too,
 * or inputs differing only there compare equal.
 */
#include "app/TickInput.h"

bool TickInput::operator==(const TickInput& o) const {
  return forward == o.forward && back == o.back && left == o.left && right == o.right &&
         run == o.run && up == o.up && down == o.down && button == o.button &&
         firstPerson == o.firstPerson && freeCamera == o.freeCamera &&
         freeCameraPlayerControl == o.freeCameraPlayerControl && restart == o.restart &&
         lookX == o.lookX && lookY == o.lookY && zoom == o.zoom;
}
