// The menus as a screen: the title screen of `tarvish --menu` over a slow
// flight above the maze, and the settings over the paused game
// (app/TitleScreen.h).
#include "app/TitleScreen.h"

#include <allegro5/allegro.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "app/Camera.h"
#include "app/Game.h"
#include "app/MenuPages.h"
#include "app/MenuPlay.h"
#include "base/Screen.h"
#include "overlay/TextLayout.h"

namespace {

EditorScreenMaker theEditorMaker = nullptr;

// The title's lines: the game's name three times as large as the text, and
// a line under it.
constexpr const char* kName = "Tarvish";
constexpr const char* kTagline = "a maze game built from a picture";

// In a low layout (a small window, large text) the name is smaller and the
// line under it left out, so that the menu keeps room for its lines.
bool roomForTagline(const OverlayLayout& layout) { return layout.height >= 360.0f; }
float titleScale(const OverlayLayout& layout) {
  if (!roomForTagline(layout)) return 1.5f;
  return layout.height < 420.0f ? 2.0f : 3.0f;
}

}  // namespace

void setEditorScreenMaker(EditorScreenMaker maker) { theEditorMaker = maker; }
EditorScreenMaker editorScreenMaker() { return theEditorMaker; }

MenuScreen::MenuScreen(Game& game, Backdrop backdrop, std::unique_ptr<MenuPage> first) : kind(backdrop) {
  pages.push_back(std::move(first));
  pages.back()->enter(game, *this);
}

float MenuScreen::listTop(const Game& game) const {
  if (kind != Backdrop::Title) return 0.0f;
  const OverlayLayout layout = textLayout(game);
  const float big = titleScale(layout);
  return 16.0f + 20.0f * big + (roomForTagline(layout) ? 34.0f : 8.0f);
}

MenuGeometry MenuScreen::geometry(const Game& game) const {
  const OverlayLayout layout = textLayout(game);
  const MenuPage& page = *pages.back();
  return menuGeometry(layout.width, layout.height - 26.0f, listTop(game), page.menu, page.heading, page.foot,
                      page.said);
}

void MenuScreen::push(Game& game, std::unique_ptr<MenuPage> page) {
  pages.push_back(std::move(page));
  pages.back()->enter(game, *this);
  game.redraw = true;
}

void MenuScreen::pop(Game& game) {
  game.redraw = true;
  if (pages.size() > 1) {
    gone.push_back(std::move(pages.back()));
    pages.pop_back();
    pages.back()->enter(game, *this);
    return;
  }
  // The last page over play: back to the paused game. The title screen's
  // main page has nowhere to go back to (its Escape ends the game).
  if (kind == Backdrop::Play) game.showScreen(nullptr);
}

void MenuScreen::act(Game& game, MenuAction action) {
  MenuPage& page = *pages.back();
  const MenuItem* item = page.menu.current();
  switch (action) {
    case MenuAction::Chosen:
      if (item != nullptr) {
        const MenuItem chosen = *item;  // the page may change its lines
        page.said.clear();
        page.choose(game, *this, chosen);
      }
      break;
    case MenuAction::Less:
    case MenuAction::More:
      if (item != nullptr) {
        const MenuItem chosen = *item;
        page.said.clear();
        page.adjust(game, *this, chosen, action == MenuAction::Less ? -1 : 1);
      }
      break;
    case MenuAction::Back:
      if (!page.back(game, *this)) pop(game);
      break;
    case MenuAction::Moved:
    case MenuAction::None:
      break;
  }
  if (action != MenuAction::None) game.redraw = true;
}

bool MenuScreen::onEvent(Game& game, const ALLEGRO_EVENT& event) {
  gone.clear();  // pages popped by the handler before this one
  MenuPage& page = *pages.back();
  switch (event.type) {
    case ALLEGRO_EVENT_KEY_DOWN:
      if (event.keyboard.keycode == ALLEGRO_KEY_ESCAPE) escapeDown = true;
      if (page.key(game, *this, event)) {
        game.redraw = true;
        return true;
      }
      // The keys that keep their meaning everywhere.
      if (event.keyboard.keycode == ALLEGRO_KEY_F11 && event.any.timestamp > game.windowState.toggleDoneAt)
        game.toggleFullscreen();
      return true;
    case ALLEGRO_EVENT_KEY_CHAR: {
      if (page.key(game, *this, event)) {
        game.redraw = true;
        return true;
      }
      page.menu.setRows(geometry(game).rows);
      act(game, page.menu.press(event.keyboard.keycode));
      return true;
    }
    case ALLEGRO_EVENT_KEY_UP:
      if (page.key(game, *this, event)) return true;
      // Escape acts on its release, as in play; only a press this screen saw.
      if (event.keyboard.keycode == ALLEGRO_KEY_ESCAPE) {
        if (escapeDown) {
          escapeDown = false;
          act(game, page.menu.release(ALLEGRO_KEY_ESCAPE));
        }
        return true;
      }
      return false;  // the game lets go of what it holds
    case ALLEGRO_EVENT_MOUSE_AXES:
    case ALLEGRO_EVENT_MOUSE_WARPED: {
      const OverlayLayout layout = textLayout(game);
      const MenuGeometry g = geometry(game);
      page.menu.setRows(g.rows);
      const bool moved = game.windowState.focused && pointerX >= 0 &&
                         (event.mouse.x != pointerX || event.mouse.y != pointerY);
      pointerX = event.mouse.x;
      pointerY = event.mouse.y;
      if (moved)
        act(game, page.menu.hover(menuRowAt(g, event.mouse.x / layout.scale, event.mouse.y / layout.scale)));
      if (event.mouse.dz != 0) act(game, page.menu.scroll(event.mouse.dz));
      return true;
    }
    case ALLEGRO_EVENT_MOUSE_BUTTON_DOWN: {
      const OverlayLayout layout = textLayout(game);
      const MenuGeometry g = geometry(game);
      page.menu.setRows(g.rows);
      if (event.mouse.button == 2) {  // the right button goes back
        act(game, MenuAction::Back);
        return true;
      }
      act(game, page.menu.click(menuRowAt(g, event.mouse.x / layout.scale, event.mouse.y / layout.scale)));
      return true;
    }
    case ALLEGRO_EVENT_MOUSE_BUTTON_UP:
      return false;
    default:
      return false;
  }
}

void MenuScreen::tick(Game& game) {
  gone.clear();
  ++ticks;
  menuPlayTick(game);  // the notices count down here too
  pages.back()->tick(game, *this);
}

void MenuScreen::drawTitleBackdrop(Game& game) {
  const Scene* scene = game.sceneStack.size() > 1 ? game.sceneStack[1].get() : nullptr;
  const float cs = game.cellSize > 0.0f ? game.cellSize : Game::kCellSize;
  glm::vec3 centre(0.0f);
  float radius = 60.0f;
  if (scene != nullptr && scene->mazeWidth > 0) {
    const float w = static_cast<float>(scene->mazeWidth - 1) * cs;
    const float h = static_cast<float>(scene->mazeHeight - 1) * cs;
    // Round the middle of a maze that fits the view; round the start of a
    // large one, so the flight stays within sight of something.
    if (std::max(w, h) <= 360.0f) {
      centre = glm::vec3(w * 0.5f, 0.0f, h * 0.5f);
      radius = std::max(30.0f, std::max(w, h) * 0.42f);
    } else {
      centre = game.session.start.position;
      radius = 140.0f;
    }
  }
  // A slow circle, once round in about two minutes, high over the walls,
  // looking down at the ground a little way ahead.
  const float a = static_cast<float>(ticks) / 60.0f * 0.05f;
  const glm::vec3 eye = centre + glm::vec3(radius * std::cos(a), 38.0f + 6.0f * std::sin(a * 1.7f),
                                           radius * std::sin(a));
  const glm::vec3 target = centre + glm::vec3(radius * 0.35f * std::cos(a + 1.2f), 0.0f,
                                              radius * 0.35f * std::sin(a + 1.2f));
  const glm::mat4 projection = perspectiveMatrix(50.0f, screen::aspect(game.windowWidth, game.windowHeight));
  const glm::mat4 view = glm::lookAt(eye, target, glm::vec3(0.0f, 1.0f, 0.0f));
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  if (scene != nullptr) game.sceneStack[1]->draw(projection, view);
  // The sky as the background, round the eye (as the free camera has it).
  game.skyboxModel.mvp = (projection * view) * glm::translate(glm::mat4(1.0f), eye);
  glDepthRange(1.0, 1.0);
  glDepthFunc(GL_LEQUAL);
  game.skyboxModel.draw();
  glDepthFunc(GL_LESS);
  glDepthRange(0.0, 1.0);
  if (scene != nullptr) game.sceneStack[1]->markers.draw(projection * view);
}

void MenuScreen::draw(Game& game) {
  if (kind == Backdrop::Title)
    drawTitleBackdrop(game);
  else
    game.drawWorld();  // the paused game, as it stands
  MenuPlay& m = game.menu;
  game.setUpOverlay();
  game.gui.setMatrices(game.projection, game.view);
  const glm::mat4 mvp = game.gui.projection * game.gui.view;
  if (!m.panel.ready()) m.panel.init(game.guiProgram);
  const OverlayLayout layout = textLayout(game);
  m.panel.rect(MenuPanel::Fill::Shade, 0.0f, 0.0f, layout.width, layout.height, &mvp[0][0]);
  if (kind == Backdrop::Title) {
    const float big = titleScale(layout);
    const glm::mat4 large = mvp * glm::scale(glm::mat4(1.0f), glm::vec3(big, big, 1.0f));
    const float x = std::floor((layout.width / big - textWidth(kName)) * 0.5f);
    game.gui.text.printAt(kName, x, 16.0f / big, &large[0][0]);
    if (roomForTagline(layout))
      game.gui.text.printAt(kTagline, std::floor(layout.centerX() - textWidth(kTagline) * 0.5f),
                            16.0f + 20.0f * big + 6.0f, &mvp[0][0]);
  }
  MenuPage& page = *pages.back();
  const MenuGeometry g = geometry(game);
  page.menu.setRows(g.rows);
  drawMenu(game.gui.text, m.panel, page.menu, page.heading, page.foot, page.said, g, &mvp[0][0]);
  // The game's notices along the bottom.
  if (const std::string* line = m.notices.current()) {
    FittedText room;
    game.gui.text.printAt(fitText(line->c_str(), layout.width - 6.0f, room), 3.0f, layout.height - 24.0f,
                          &mvp[0][0]);
  }
}

std::unique_ptr<GameScreen> makeTitleScreen(Game& game) {
  if (!game.menu.fromTitle) {
    game.menu.fromTitle = true;
    loadMenuData(game);
    describeControls(game);
  }
  game.menu.hintTicks = 0;
  if (game.display != nullptr) {
    al_ungrab_mouse();
    al_show_mouse_cursor(game.display);
  }
  return std::make_unique<MenuScreen>(game, MenuScreen::Backdrop::Title, makeMainPage(game));
}

std::unique_ptr<GameScreen> makeSettingsScreen(Game& game) {
  return std::make_unique<MenuScreen>(game, MenuScreen::Backdrop::Play, makeSettingsPage());
}
