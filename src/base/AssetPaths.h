#pragma once
#include <string>

// Every file the game reads, named once. Each path is relative to the
// game's data folder, the one that holds `assets/`: normally the working
// directory, so the paths (and the lines that name a missing file) read
// exactly as written here.
namespace asset {

constexpr const char* kIcon = "assets/grass_tex_2.jpg";
constexpr const char* kMaze = "assets/mazes/maze_02.png";
constexpr const char* kPlayerModel = "assets/models/rectangle.obj";

// Shader pairs: vertex file, fragment file.
constexpr const char* kStandardVertex = "assets/shaders/StandardShading.vert";
constexpr const char* kStandardFragment = "assets/shaders/StandardShading.frag";
constexpr const char* kTextureVertex = "assets/shaders/TransformVertexShader.vert";
constexpr const char* kTextureFragment = "assets/shaders/TextureFragmentShader.frag";
constexpr const char* kGuiVertex = "assets/shaders/GUIVertex.vert";
constexpr const char* kGuiFragment = "assets/shaders/GUIFragment.frag";
constexpr const char* kParticleVertex = "assets/shaders/ParticleVertex.vert";
constexpr const char* kParticleFragment = "assets/shaders/ParticleFragment.frag";
// The maze editor's map, compiled when the editor first opens.
constexpr const char* kEditorMapVertex = "assets/shaders/EditorMap.vert";
constexpr const char* kEditorMapFragment = "assets/shaders/EditorMap.frag";

// The maze's textures; the wall tops use the wall's.
constexpr const char* kWallTexture = "assets/sandstone_small.jpg";
constexpr const char* kGrassTexture = "assets/grass_001.png";
constexpr const char* kRedGrassTexture = "assets/grass_001_red.png";
constexpr const char* kBlueGrassTexture = "assets/grass_001_blue.png";

// The sky's faces, in the order they are added: front, left, right, back,
// bottom, top.
constexpr const char* kSkyboxImages[6] = {
    "assets/skybox_front.png", "assets/skybox_left.png", "assets/skybox_right.png",
    "assets/skybox_back.png",  "assets/skybox_bot.png",  "assets/skybox_top.png",
};

constexpr const char* kParticleImage = "assets/circle_white_grad.png";
// Overlay images: kept by name, never drawn.
constexpr const char* kOverlayCircle3 = "assets/circle_3.png";
constexpr const char* kOverlayCircle1 = "assets/circle_1.png";
constexpr const char* kFontAtlas = "assets/fonts/freesans_font.png";

// The sounds, made by tools/make_sounds.
constexpr const char* kSoundStep = "assets/sounds/step.wav";
constexpr const char* kSoundBump = "assets/sounds/bump.wav";
constexpr const char* kSoundSparkle = "assets/sounds/sparkle_loop.wav";
constexpr const char* kSoundChime = "assets/sounds/chime.wav";
constexpr const char* kSoundClick = "assets/sounds/click.wav";

// The campaign: a pack of mazes (src/app/MazePack.h) made by
// tools/make_assets (Campaign.cpp), its pack.ini and its twelve mazes. The
// game checks at start-up that each is there, and names any that is not.
constexpr const char* kCampaignFolder = "assets/packs/campaign";
constexpr const char* kCampaignFiles[] = {
    "assets/packs/campaign/pack.ini",
    "assets/packs/campaign/01-first-steps.png",
    "assets/packs/campaign/02-through-the-wall.png",
    "assets/packs/campaign/03-water.png",
    "assets/packs/campaign/04-the-long-corridor.png",
    "assets/packs/campaign/05-dead-ends.png",
    "assets/packs/campaign/06-the-open-hall.png",
    "assets/packs/campaign/07-halls-and-corridors.png",
    "assets/packs/campaign/08-two-ways-out.png",
    "assets/packs/campaign/09-flooded.png",
    "assets/packs/campaign/10-the-spiral.png",
    "assets/packs/campaign/11-far-and-wide.png",
    "assets/packs/campaign/12-the-labyrinth.png",
};

}  // namespace asset

// The folder the paths above are found in, ending in "/", or "" for the
// working directory. Set once at start-up; "" until then.
const std::string& assetRoot();
void setAssetRoot(const std::string& root);

// `path` below the data folder: the path itself while the root is "".
std::string assetPath(const char* path);

// Where the game's data folder is, for a game started as `executable`
// (the path of the running program): the working directory if it holds
// `assets/`, else the first of the executable's own folder, its parent
// (a build tree), and `<prefix>/share/tarvish` (an installed game, the
// executable in `<prefix>/bin`) that does. "" when none does: the game then
// runs from the working directory and names what it cannot find.
std::string findAssetRoot(const std::string& executable);
