#include "editing/update_macro_names.h"

#include <algorithm>
#include <cctype>

#include "platform/text.h"

namespace kwimp::editing {
namespace {

constexpr std::string_view kPlaceholderStart = "(unsaved new macro ";

// Placeholder names are refused as the name key compares them: without regard to case.
bool LooksLikePlaceholder(std::string_view name) {
  if (name.size() <= kPlaceholderStart.size() + 1 || name.back() != ')') return false;
  if (!text::EqualNoCase(name.substr(0, kPlaceholderStart.size()), kPlaceholderStart)) return false;
  const std::string_view digits = name.substr(kPlaceholderStart.size(), name.size() - kPlaceholderStart.size() - 1);
  return std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

bool HasEmptyBranch(std::string_view name) {
  for (std::size_t start = 0;;) {
    const std::size_t slash = name.find('/', start);
    if (text::Trim(name.substr(start, slash - start)).empty()) return true;
    if (slash == std::string_view::npos) return false;
    start = slash + 1;
  }
}

}  // namespace

std::string PlaceholderName(std::int32_t id) { return std::string(kPlaceholderStart) + std::to_string(id) + ")"; }

std::string NameProblem(std::string_view name) {
  name = text::TrimRight(name);
  if (text::Trim(name).empty()) return "The macro needs a name.";
  if (name.front() == '/') return "A macro's name cannot begin with \"/\".";
  if (name.back() == '/') return "A macro's name cannot end with \"/\".";
  if (HasEmptyBranch(name)) return "A macro's name cannot hold an empty branch (\"//\").";
  if (LooksLikePlaceholder(name))
    return "Names like \"" + text::Lower(name) + "\" are kept for new macros not yet saved.";
  return {};
}

}  // namespace kwimp::editing
