/*
 * Wraps ImGui so that panel code needs none of its headers. Free functions test InFrame before
 * touching ImGui, while each scope object remembers whether its constructor opened something, and
 * its destructor closes only that. Views bound for parameters that expect a terminated string are
 * copied into a temporary std::string first.
 */
#include "platform/devtools/dev_ui.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <string>

namespace engine::devtools::ui {

bool InFrame() {
  const ImGuiContext* context = ImGui::GetCurrentContext();
  // ImGui holds this flag true between NewFrame and EndFrame; there may be no context at all,
  // hence the null test first.
  return context && context->WithinFrameScope;
}

void Text(std::string_view text) {
  if (InFrame()) ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

void SameLine() {
  if (InFrame()) ImGui::SameLine();
}

bool Button(std::string_view label, Colour text) {
  if (!InFrame()) return false;
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(text.r, text.g, text.b, text.a));
  const bool pressed = ImGui::Button(std::string(label).c_str());
  ImGui::PopStyleColor();
  return pressed;
}

void Plot(std::string_view id, std::span<const float> values, size_t offset, float min, float max,
          float height) {
  if (!InFrame()) return;
  ImGui::PlotLines(std::string(id).c_str(), values.data(), static_cast<int>(values.size()),
                   static_cast<int>(offset), nullptr, min, max, ImVec2(0.0f, height));
}

Box::Box(std::string_view id) {
  if (!InFrame()) return;
  const float rowHeight = ImGui::GetFrameHeightWithSpacing() + ImGui::GetStyle().WindowPadding.y * 2.0f;
  ImGui::BeginChild(std::string(id).c_str(), ImVec2(0.0f, rowHeight), true);
  // Set whatever BeginChild returned, because ImGui wants EndChild even for a clipped child.
  open_ = true;
}

Box::~Box() {
  if (open_) ImGui::EndChild();
}

Table::Table(std::string_view id, std::initializer_list<std::string_view> headers) {
  if (!InFrame()) return;
  open_ = ImGui::BeginTable(std::string(id).c_str(), static_cast<int>(headers.size()),
                            ImGuiTableFlags_Borders | ImGuiTableFlags_RowBg);
  // Unlike a child window, a table that BeginTable refused must not get an EndTable.
  if (!open_) return;
  for (std::string_view header : headers) ImGui::TableSetupColumn(std::string(header).c_str());
  ImGui::TableHeadersRow();
}

Table::~Table() {
  if (open_) ImGui::EndTable();
}

void Table::Row() {
  if (!open_) return;
  ImGui::TableNextRow();
  // Enters the first column, so Cell is called only between cells, not before the first.
  ImGui::TableNextColumn();
}

void Table::Cell() {
  if (open_) ImGui::TableNextColumn();
}

IdScope::IdScope(int id) {
  if (!InFrame()) return;
  ImGui::PushID(id);
  pushed_ = true;
}

IdScope::~IdScope() {
  if (pushed_) ImGui::PopID();
}

}  // namespace engine::devtools::ui
