#pragma once
// DevUi: what a developer panel (dev_panels.h) draws with, so that the panels of the
// game and the toolkit never see the overlay's library. Every call draws into the
// panel being drawn and does nothing outside an overlay frame (InFrame() is false),
// so a panel's draw function is safe to call from anywhere.
//
//   InFrame()                      whether a panel frame is being built
//   Text(text)                     one line of text
//   SameLine()                     the next item beside the last one
//   Button(label, colour)          a button; true on the frame it is pressed
//   Plot(id, values, offset, ...)  a line plot of a ring of values starting at `offset`
//   Box / Table / IdScope          scopes (RAII): a bordered row, a table, an id for
//                                  repeated labels
//
// Main thread only, like the overlay.

#include <fmt/format.h>

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>

namespace engine::devtools::ui {

/// Text colour of a dev widget, 0-1 per channel.
struct Colour {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};
inline constexpr Colour kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Colour kGreen{0.2f, 0.9f, 0.3f, 1.0f};

bool InFrame();
void Text(std::string_view text);
/// One line formatted by {fmt}.
template <typename... Args>
void Textf(fmt::format_string<Args...> format, Args&&... args) {
  if (InFrame()) Text(fmt::format(format, std::forward<Args>(args)...));
}
void SameLine();
bool Button(std::string_view label, Colour text = kWhite);
/// `values` drawn as a line from `offset` round to `offset - 1`, between `min` and `max`.
void Plot(std::string_view id, std::span<const float> values, size_t offset, float min, float max,
          float height);

/// A bordered child region one row of widgets high, named `id`.
class Box {
 public:
  explicit Box(std::string_view id);
  ~Box();
  Box(const Box&) = delete;
  Box& operator=(const Box&) = delete;

 private:
  bool open_ = false;
};

/// A table with a header row; Row() starts the next row, Cell() moves to the next column.
class Table {
 public:
  Table(std::string_view id, std::initializer_list<std::string_view> headers);
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;
  explicit operator bool() const { return open_; }
  void Row();
  void Cell();

 private:
  bool open_ = false;
};

/// Pushes `id` for the widgets made in its scope (buttons with the same label).
class IdScope {
 public:
  explicit IdScope(int id);
  ~IdScope();
  IdScope(const IdScope&) = delete;
  IdScope& operator=(const IdScope&) = delete;

 private:
  bool pushed_ = false;
};

}  // namespace engine::devtools::ui
