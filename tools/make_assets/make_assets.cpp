// make_assets: writes every texture, model, font atlas and maze the game
// loads, all of it computed here from fixed seeds, so the same program gives
// the same files on every run.
//
//   build/tools/make_assets [OUTPUT_ROOT]      (default ".": the repo root)
//
// Files land under OUTPUT_ROOT/assets/, and the desktop icons (which the
// game does not read; they are installed for the desktop) under
// OUTPUT_ROOT/data/icons/. The shaders in assets/shaders are written by
// hand and are not touched. Each kind of asset has its maker in
// a file of its own beside this one (see Makers.h); Paint.h holds the maths
// and the noise they share.

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_ttf.h>

#include <cstdio>
#include <string>

#include "Makers.h"

int main(int argc, char** argv) {
  const std::string root = argc > 1 ? argv[1] : ".";
  if (argc > 2 || root == "-h" || root == "--help") {
    std::printf("usage: %s [OUTPUT_ROOT]\nWrites the game's assets into OUTPUT_ROOT/assets/ and its "
                "desktop icons into OUTPUT_ROOT/data/icons/.\n", argv[0]);
    return argc > 2 ? 2 : 0;
  }
  if (!al_init() || !al_init_image_addon() || !al_init_font_addon() || !al_init_ttf_addon()) {
    std::fprintf(stderr, "make_assets: Allegro failed to start\n");
    return 1;
  }
  al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
  al_set_new_bitmap_format(ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE);
  al_set_config_value(al_get_system_config(), "image", "jpeg_quality_level", "92");
  al_set_config_value(al_get_system_config(), "image", "png_compression_level", "9");

  assets::AssetFolder out(root);
  std::printf("make_assets: writing into %s/assets\n", root.c_str());
  bool ok = true;
  ok = assets::makeMaze(out) && ok;
  ok = assets::makeCampaign(out) && ok;
  ok = assets::makeSandstone(out) && ok;
  ok = assets::makeGrass(out) && ok;
  ok = assets::makeIcon(out) && ok;
  ok = assets::makeDesktopIcons(out) && ok;
  ok = assets::makeSky(out) && ok;
  ok = assets::makeCircles(out) && ok;
  ok = assets::makeModel(out) && ok;
  ok = assets::makeFont(out) && ok;
  std::printf("make_assets: %d files written%s\n", out.filesWritten(), ok ? "" : ", with errors");
  return ok ? 0 : 1;
}
