// Any bytes read as one of the title screen's files, by the first byte's
// choice: the campaign's progress, a pack's pack.ini, the menu's state.
// Whatever is accepted writes back to text that reads as the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/CampaignProgress.h"
#include "app/MazePack.h"
#include "app/MenuState.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: {
      std::vector<CampaignProgress::Entry> entries;
      int bad = 0;
      if (!CampaignProgress::parse(text, entries, bad)) {
        check(bad >= 1);
        return 0;
      }
      CampaignProgress progress;
      progress.entries = entries;
      std::vector<CampaignProgress::Entry> again;
      check(CampaignProgress::parse(progress.serialize(), again, bad));
      check(again == entries);
      return 0;
    }
    case 1: {
      const MazePack pack = parseMazePack("/packs/fuzz", text);
      check(pack.mazes.size() <= kMaxPackMazes);
      check(!pack.title.empty());
      for (const PackMaze& m : pack.mazes) {
        check(m.file.find('/') == std::string::npos && m.file[0] != '.');
        check(m.parSeconds > 0.0 && m.parSeconds <= kMaxParSeconds);
      }
      return 0;
    }
    default: {
      const MenuState state = MenuState::parse(text);
      check(state.recent.size() <= MenuState::kRecent);
      const std::string written = state.serialize();
      check(MenuState::parse(written).serialize() == written);
      return 0;
    }
  }
}
