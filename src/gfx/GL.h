#pragma once
// The one way the game includes OpenGL: GLEW first, then Allegro's OpenGL
// header, which would otherwise pull in the system gl.h without the
// entry points GLEW provides.
#include <GL/glew.h>
#include <allegro5/allegro.h>
#include <allegro5/allegro_opengl.h>
