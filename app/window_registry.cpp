// The loaded windows and the current modal window, kept here and nowhere else.
#include "app/window_registry.h"

namespace {

struct Registry {
  std::vector<std::unique_ptr<LoadedWindow>> windows;
  LoadedWindow* modal = nullptr;
};

Registry& State() {
  static Registry registry;
  return registry;
}

}  // namespace

LoadedWindow& AddLoadedWindow(const WindowLayout& layout, HWND parent) {
  auto window = std::make_unique<LoadedWindow>(layout);
  window->parent = parent;
  return *State().windows.emplace_back(std::move(window));
}

void RemoveLoadedWindow(LoadedWindow& window) {
  Registry& state = State();
  if (state.modal == &window) state.modal = nullptr;
  std::erase_if(state.windows, [&](const auto& w) { return w.get() == &window; });
}

LoadedWindow* FindLoaded(HWND window) {
  for (auto& w : State().windows)
    if (w->hwnd == window) return w.get();
  return nullptr;
}

LoadedWindow* FindLoaded(const WindowLayout& layout) {
  for (auto& window : State().windows)
    if (&window->layout == &layout) return window.get();
  return nullptr;
}

const std::vector<std::unique_ptr<LoadedWindow>>& LoadedWindows() { return State().windows; }
LoadedWindow* CurrentModalWindow() { return State().modal; }
void SetCurrentModalWindow(LoadedWindow* window) { State().modal = window; }
