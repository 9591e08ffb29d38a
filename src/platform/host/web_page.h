#pragma once
// WebPage: what the browser build asks of the page around it, and what it tells it.
// On the desktop every call is a no-op (Fatal prints only), so callers need no #if.
//
// The contract with the page (web/shell.html), both ways:
//
//   Loading     Emscripten's own Module callbacks: Module.setStatus(text) while the
//               files download ("Downloading data... (loaded/total)"), and
//               Module.monitorRunDependencies(left). The game then calls
//               Module.onFirstFrame() and dispatches the window event
//               "tilerush-first-frame" once its first frame (the main menu) is drawn:
//               the page takes its loading screen away then.
//   Fatal       a missing or damaged data file, no WebGL 2, anything that stops the
//               game: the same one-line message the desktop prints goes to the
//               console (console.error) and to the page's global function
//               tilerushFatal(message) (else Module.onFatal(message)), which shows
//               it instead of the canvas. The frame loop stops.
//   URL         ?lang=fr is the desktop's --lang fr, ?fakeAds=1 its --fake-ads
//               (web/tilerush_pre.js turns them into Module.arguments); a language
//               code the game does not know is a fatal error naming it. Without
//               ?lang the browser's own languages (navigator.languages) choose.
//   Canvas      Module.canvas; the page's CSS sizes it (filling the viewport); the
//               game draws at CSS size x devicePixelRatio and follows resizes and
//               orientation changes. The page must put viewport-fit=cover in its
//               viewport meta: the game reads env(safe-area-inset-*) itself and
//               keeps its interface inside the safe area.
//   Input       SDL's touch, mouse and key handlers on the canvas and window (the
//               first finger steers, lifting it launches the wave); touches do not
//               scroll or zoom. Escape is the game's back key; the browser's own
//               back button is left to the browser (never trapped).
//   Hidden tab  the game pauses itself on document.visibilitychange: no frame,
//               no simulation step, the audio context suspended; all resumes when
//               the tab shows again. The page need do nothing.
//   Sound       Web Audio through SDL; the first tap, click or key anywhere on the
//               page unlocks it (browsers keep audio suspended until a gesture).
//   Saves       the player's folder (/home/web_user/.local/share/tilerush) is
//               IndexedDB through Emscripten's IDBFS: loaded before the game
//               starts, written through after each save (one transaction: whole or
//               not at all). No IndexedDB (private modes, blocked storage): the game
//               plays in memory and says so once in the console.
//   Console     the game's log: information as console.info (publisher events as
//               "[info] SDK {...}" lines), warnings as console.warn, errors as
//               console.error, debug lines as console.debug.
//   Flags       Module.arguments set by the page before the engine's script are the
//               program's command line too (?autoplay=1 as --autoplay: the bot
//               plays in the canvas; the browser has no headless modes).

#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct SafeAreaInsets {
  int top = 0, right = 0, bottom = 0, left = 0;  ///< CSS pixels
};

namespace WebPage {

/// Whether the program runs in a browser.
constexpr bool InBrowser() {
#if defined(__EMSCRIPTEN__)
  return true;
#else
  return false;
#endif
}

/// "tilerush: <message>" on stderr; in the browser also shown by the page.
void Fatal(std::string_view message);
/// Tells the page that the first frame is drawn (once per run).
void FirstFrameDrawn();
/// The screen's safe area from the page's CSS; zeros on the desktop.
SafeAreaInsets SafeArea();
/// Whether WebGL draws on the CPU (asked before the game's context exists).
bool SoftwareGl();
/// Resumes the browser's audio at the first gesture on the page.
void UnlockSoundOnGesture();
/// Suspends (true) or resumes the browser's audio output.
void PauseSound(bool paused);

}  // namespace WebPage

}  // namespace engine
