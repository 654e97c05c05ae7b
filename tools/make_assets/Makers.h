#pragma once
// One maker per kind of asset, each in a file of its own. Each writes its
// files into the folder, says what failed, and returns false if anything
// did. None depends on another, so they may run in any order.

#include "AssetFolder.h"
#include "Paint.h"

namespace assets {

bool makeMaze(AssetFolder& out);       // Maze.cpp: the shipped level
bool makeCampaign(AssetFolder& out);   // Campaign.cpp: the campaign's pack of mazes
bool makeSandstone(AssetFolder& out);  // Walls.cpp: the wall texture
bool makeGrass(AssetFolder& out);      // Grass.cpp: the floors, green, red and blue
bool makeIcon(AssetFolder& out);       // Icon.cpp: the window icon
bool makeDesktopIcons(AssetFolder& out);  // DesktopIcons.cpp: the installed icons, data/icons/
bool makeSky(AssetFolder& out);        // Sky.cpp: the six faces of the sky box
bool makeCircles(AssetFolder& out);    // Circles.cpp: particle and overlay discs
bool makeModel(AssetFolder& out);      // PlayerModel.cpp: the player's model, material, texture
bool makeFont(AssetFolder& out);       // Font.cpp: the bitmap font's atlas

}  // namespace assets
